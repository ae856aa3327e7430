#include "game/build/BuildDataModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::PlayerPrefs;

constexpr const char* kTempMarker = ".tmp-";  // the temporary files WriteFileAtomically leaves after a crash

std::string ErrnoText(int err) { return std::strerror(err); }

// Temporary files of a save that a crash interrupted.
void RemoveStaleTemps(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + kTempMarker;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// Moves a damaged copy out of the way for a human to look at (see engine::KeepAside). Returns
// the file name used, or nothing (and `why`).
std::optional<std::string> SetAside(const std::string& path, std::string& why) {
    int err = 0;
    auto kept = engine::KeepAside(path, nullptr, err);
    if (!kept) {
        why = err == EEXIST ? "too many kept copies" : ErrnoText(err);
        return std::nullopt;
    }
    return fs::path(*kept).filename().string();
}

// The player's copy as found on disk.
struct StoredCopy {
    enum class State { Missing, Read, Damaged } state = State::Missing;
    BuildSceneData data;            // Read
    std::vector<std::string> lost;  // Read: lines that did not read
    std::string bytes;              // Read: the file as it was
    std::string problem;            // Damaged: what is wrong with it
    OrderedJson document;           // Damaged but JSON: where built flags may still be read
    bool exists = false;            // something is at the path
};

// The layout of the player's copy: see BuildDataModel::EncodeCopy.
constexpr const char* kCopyHeader = "build";
constexpr int kCopyFormat = 2;
constexpr const char* kPlaceNames[] = {"hellUpgrades", "heavenUpgrades"};
// Far beyond any place's length; a line claiming more is not believed (it would make the
// reader fill a gap of that size).
constexpr std::uint64_t kMaxItemIndex = 4096;

BuildUpgradeGroups& PlaceOf(BuildSceneData& data, size_t place) {
    return place == 0 ? data.hellUpgrades : data.heavenUpgrades;
}
const BuildUpgradeGroups& PlaceOf(const BuildSceneData& data, size_t place) {
    return place == 0 ? data.hellUpgrades : data.heavenUpgrades;
}

bool IsLineLayout(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        if (engine::LooksSealed(text.substr(at, end - at))) return true;
        at = end + 1;
    }
    return false;
}

StoredCopy ReadStored(const std::string& path, const BuildSceneData* shipped) {
    // Messages of the reader name the file the way the player's data folder holds it.
    const std::string label = std::string(BuildDataModel::kFolderName) + "/" + BuildDataModel::kFileName;
    StoredCopy copy;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        if (err == ENOENT) return copy;
        copy.exists = ::lstat(path.c_str(), &st) == 0;
        copy.state = StoredCopy::State::Damaged;
        copy.problem = "unreadable: " + ErrnoText(err);
        return copy;
    }
    copy.exists = true;
    copy.state = StoredCopy::State::Damaged;
    if (!S_ISREG(st.st_mode)) {
        copy.problem = "not a regular file";
        return copy;
    }
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buf;
        if (in) buf << in.rdbuf();
        if (!in || in.bad()) {
            copy.problem = "unreadable";
            return copy;
        }
        bytes = std::move(buf).str();
    }
    BuildDataModel::DecodedCopy decoded = BuildDataModel::DecodeCopy(bytes, shipped, label);
    if (!decoded.problem.empty()) {
        copy.problem = std::move(decoded.problem);
        copy.document = std::move(decoded.oldDocument);
        return copy;
    }
    copy.state = StoredCopy::State::Read;
    copy.data = std::move(decoded.data);
    copy.lost = std::move(decoded.lost);
    copy.bytes = std::move(bytes);
    return copy;
}

// The shipped build data; nothing (and a log line) when it is missing or damaged.
std::optional<BuildSceneData> ReadShipped() {
    auto text = engine::Engine::Get().resources().LoadText(BuildDataModel::kResourcePath);
    if (!text) {
        // Content roots without build data (tools, most tests) leave the places empty.
        Log::Warningf("build data: the shipped build data \"", BuildDataModel::kResourcePath,
                      "\" is missing; Heaven and Hell have nothing to build");
        return std::nullopt;
    }
    try {
        return BuildSceneData::Parse(*text, BuildDataModel::kResourcePath);
    } catch (const DataFileError& e) {
        Log::Errorf("build data: the shipped build data is damaged (", e.what(),
                    "); Heaven and Hell have nothing to build");
        return std::nullopt;
    }
}

// ---- merging -------------------------------------------------------------------------------

// The player's groups laid out as the shipped ones: every shipped group and item is there, in
// the shipped order, with the player's record where the player has one (and, with `refresh`,
// the shipped price and level). Groups and items only the player has are kept after them.
// Returns how many shipped items the player's copy did not have.
int CompleteFrom(BuildUpgradeGroups& stored, const BuildUpgradeGroups& shipped, bool refresh) {
    int added = 0;
    BuildUpgradeGroups out;
    for (const auto& [key, freshItems] : shipped) {
        auto it = stored.find(key);
        if (it == stored.end()) {
            out.insert_or_assign(key, freshItems);
            added += static_cast<int>(freshItems.size());
            continue;
        }
        std::vector<BuildSceneUpgradeData> items = std::move(it->second);
        for (size_t i = 0; i < freshItems.size(); ++i) {
            if (i >= items.size()) {
                items.push_back(freshItems[i]);
                ++added;
            } else if (refresh) {
                items[i].upgradeCost = freshItems[i].upgradeCost;
                items[i].upgradeLevel = freshItems[i].upgradeLevel;
            }
        }
        out.insert_or_assign(key, std::move(items));
    }
    for (auto& [key, items] : stored)
        if (!shipped.contains(key)) out.insert_or_assign(key, std::move(items));
    stored = std::move(out);
    return added;
}

// Built flags that can still be read from a damaged copy, laid onto the shipped items at the
// same place, group and position. Returns how many were kept and (in `lost`) how many had no
// shipped item to go to.
int KeepBuiltFlags(const OrderedJson& document, BuildSceneData& rebuilt, int& lost) {
    int kept = 0;
    lost = 0;
    if (!document.is_object()) return 0;
    const std::tuple<const char*, BuildUpgradeGroups*> places[] = {{"hellUpgrades", &rebuilt.hellUpgrades},
                                                                   {"heavenUpgrades", &rebuilt.heavenUpgrades}};
    for (auto [name, groups] : places) {
        auto place = document.find(name);
        if (place == document.end() || !place->is_object()) continue;
        for (auto group = place->begin(); group != place->end(); ++group) {
            const std::string& text = group.key();
            std::int32_t key = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
            if (ec != std::errc() || end != text.data() + text.size() || !group.value().is_array()) continue;
            auto target = groups->find(key);
            for (size_t i = 0; i < group.value().size(); ++i) {
                const OrderedJson& item = group.value()[i];
                if (!item.is_object()) continue;
                auto flag = item.find("isUnlock");
                if (flag == item.end() || !flag->is_boolean() || !flag->get<bool>()) continue;
                if (target == groups->end() || i >= target->second.size()) {
                    ++lost;
                    continue;
                }
                target->second[i].isUnlock = true;
                ++kept;
            }
        }
    }
    return kept;
}

}  // namespace

// ---- the player's copy as text -------------------------------------------------------------

std::string BuildDataModel::EncodeCopy(const BuildSceneData& data) {
    OrderedJson header = OrderedJson::object();
    header[kCopyHeader] = kCopyFormat;
    std::string text = engine::SealLine(header) + "\n";
    for (size_t place = 0; place < std::size(kPlaceNames); ++place)
        for (const auto& [key, items] : PlaceOf(data, place))
            for (size_t i = 0; i < items.size(); ++i) {
                OrderedJson line = OrderedJson::object();
                line["place"] = kPlaceNames[place];
                line["group"] = key;
                line["index"] = i;
                line["item"] = items[i].ToJson();
                text += engine::SealLine(line);
                text += '\n';
            }
    return text;
}

BuildDataModel::DecodedCopy BuildDataModel::DecodeCopy(std::string_view text, const BuildSceneData* shipped,
                                                       const std::string& label) {
    DecodedCopy out;
    if (!IsLineLayout(text)) {
        // The older layout: one document, readable only as a whole.
        try {
            out.oldDocument = ParseJsonText(text, label);
            out.data = BuildSceneData::FromJson(out.oldDocument, label);
            out.oldDocument = nullptr;
        } catch (const DataFileError& e) {
            out.problem = e.what();
            out.data = {};
        }
        return out;
    }

    // Items found, by place, group (in the order first met) and position.
    OrderedMap<std::int32_t, std::map<size_t, BuildSceneUpgradeData>> found[std::size(kPlaceNames)];
    int lineNumber = 0, readLines = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string where = "line " + std::to_string(lineNumber);
        std::string why;
        auto object = engine::OpenSealedLine(line, why);
        if (!object) {
            out.lost.push_back(where + ": " + why);
            continue;
        }
        ++readLines;
        if (auto header = object->find(kCopyHeader); header != object->end()) {
            if (!header->is_number_integer() || header->get<std::int64_t>() != kCopyFormat) {
                out = {};
                out.problem = "\"" + label + "\" is of an unknown version " + engine::DumpJson(*header).substr(0, 40);
                return out;
            }
            continue;
        }
        auto place = object->find("place");
        auto group = object->find("group");
        auto index = object->find("index");
        auto item = object->find("item");
        size_t placeIndex = std::size(kPlaceNames);
        if (place != object->end() && place->is_string())
            for (size_t i = 0; i < std::size(kPlaceNames); ++i)
                if (place->get_ref<const std::string&>() == kPlaceNames[i]) placeIndex = i;
        const bool groupOk = group != object->end() && group->is_number_integer() &&
                             group->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                             group->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        const bool indexOk = index != object->end() && index->is_number_unsigned() &&
                             index->get<std::uint64_t>() < kMaxItemIndex;
        if (placeIndex == std::size(kPlaceNames) || !groupOk || !indexOk || item == object->end()) {
            out.lost.push_back(where + ": not a build item line");
            continue;
        }
        try {
            found[placeIndex][static_cast<std::int32_t>(group->get<std::int64_t>())][index->get<std::uint64_t>()] =
                BuildSceneUpgradeData::FromJson(*item, label);
        } catch (const DataFileError& e) {
            out.lost.push_back(where + ": " + e.what());
        }
    }
    if (readLines == 0) {
        out.problem = "\"" + label + "\" has no readable line";
        return out;
    }

    // Lay the items out by position; a hole is the shipped item of that place, or nothing.
    for (size_t place = 0; place < std::size(kPlaceNames); ++place) {
        const BuildUpgradeGroups* fresh = shipped ? &PlaceOf(*shipped, place) : nullptr;
        for (auto& [key, byIndex] : found[place]) {
            const std::vector<BuildSceneUpgradeData>* freshItems = nullptr;
            if (fresh)
                if (auto it = fresh->find(key); it != fresh->end()) freshItems = &it->second;
            std::vector<BuildSceneUpgradeData> items;
            const size_t count = byIndex.rbegin()->first + 1;
            for (size_t i = 0; i < count; ++i) {
                if (auto it = byIndex.find(i); it != byIndex.end())
                    items.push_back(std::move(it->second));
                else if (freshItems && i < freshItems->size())
                    items.push_back((*freshItems)[i]);
            }
            PlaceOf(out.data, place).insert_or_assign(key, std::move(items));
        }
    }
    return out;
}

// ---- the model -----------------------------------------------------------------------------

std::string BuildDataModel::FilePath() {
    const std::string& dataDir = engine::Engine::Get().config().dataDir;
    if (dataDir.empty()) return {};
    return dataDir + "/" + kFolderName + "/" + kFileName;
}

void BuildDataModel::Load() {
    buildSceneData = {};
    canSave_ = true;
    std::optional<BuildSceneData> shipped = ReadShipped();
    const std::string path = FilePath();
    if (path.empty()) {
        if (shipped) buildSceneData = std::move(*shipped);
        Log::Info("build data: the app keeps no files; builds last until it quits");
        return;
    }
    RemoveStaleTemps(path);
    const int version = PlayerPrefs::GetInt(kVersionKey, 0);
    StoredCopy stored = ReadStored(path, shipped ? &*shipped : nullptr);

    if (stored.state == StoredCopy::State::Missing && version == 0) {
        // The first start: the player's copy is the shipped data as it stands.
        if (!shipped) return;  // tried again on the next start
        buildSceneData = std::move(*shipped);
        if (SaveData()) PlayerPrefs::SetInt(kVersionKey, kRefreshedVersion);
        return;
    }

    if (stored.state == StoredCopy::State::Read) {
        buildSceneData = std::move(stored.data);
        // Lines that did not read cost their items' built flags; the rest is the player's.
        // The file as it was is kept for a human, and the copy is rewritten whole.
        bool rewrite = false;  // only once the file as it was is safe beside it
        if (!stored.lost.empty()) {
            std::string list;
            for (size_t i = 0; i < stored.lost.size() && i < 10; ++i) list += (i ? "; " : "") + stored.lost[i];
            if (stored.lost.size() > 10) list += "; and " + std::to_string(stored.lost.size() - 10) + " more";
            int err = 0;
            auto kept = engine::KeepAside(path, &stored.bytes, err);
            rewrite = kept.has_value();
            Log::Errorf("build data: the player's copy ", path, " is damaged in ", stored.lost.size(), " line",
                        stored.lost.size() == 1 ? "" : "s", " (", list, "); every other item was read. ",
                        kept ? "Kept the file as it was as " + fs::path(*kept).filename().string()
                             : "Could not keep the file as it was (" + ErrnoText(err) + ")");
        }
        // A copy without a version is one whose version was lost with the preferences (or a
        // kill between writing the copy and storing the version): its built items are the
        // player's and stay; its prices are refreshed as for a copy of the first version.
        if (version == 0)
            Log::Warningf("build data: ", path, " has no recorded version; keeping its built items");
        if (!shipped) {
            if (rewrite) SaveData();
            return;
        }
        const bool refresh = version < kRefreshedVersion;
        const int added = CompleteFrom(buildSceneData.heavenUpgrades, shipped->heavenUpgrades, refresh) +
                          CompleteFrom(buildSceneData.hellUpgrades, shipped->hellUpgrades, refresh);
        if (added > 0)
            Log::Warningf("build data: ", path, " lacked ", added,
                          " items of the shipped build data; they were added, not built");
        if ((refresh || added > 0 || rewrite) && SaveData()) PlayerPrefs::SetInt(kVersionKey, kRefreshedVersion);
        return;
    }

    // Missing although a copy was made once, or damaged.
    const std::string problem =
        stored.state == StoredCopy::State::Missing ? "missing" : "damaged (" + stored.problem + ")";
    if (!shipped) {
        // Nothing to rebuild from: the copy stays as it is for a later start to read.
        canSave_ = stored.state == StoredCopy::State::Missing;
        Log::Errorf("build data: the player's copy ", path, " is ", problem,
                    " and cannot be rebuilt without the shipped build data; it was left as it is");
        return;
    }
    buildSceneData = std::move(*shipped);
    int lost = 0;
    const int kept = KeepBuiltFlags(stored.document, buildSceneData, lost);
    std::string aside;
    if (stored.exists) {
        std::string why;
        auto name = SetAside(path, why);
        aside = name ? "kept it as " + *name : "could not keep it aside (" + why + ")";
    }
    Log::Errorf("build data: the player's copy ", path, " is ", problem, "; ", aside, aside.empty() ? "" : ", ",
                "rebuilt it from the shipped build data and kept ", kept, " built item", kept == 1 ? "" : "s",
                lost > 0 ? " (" + std::to_string(lost) + " more had no place in the shipped data)" : std::string());
    if (SaveData()) PlayerPrefs::SetInt(kVersionKey, kRefreshedVersion);
}

bool BuildDataModel::SaveData() {
    const std::string path = FilePath();
    if (path.empty()) return false;
    if (!canSave_) {
        Log::Errorf("build data: not saved: ", path, " could not be read and is kept as it was");
        return false;
    }
    const std::string text = EncodeCopy(buildSceneData);
    std::string error = engine::WriteFileAtomically(path, text);
    if (!error.empty()) {
        Log::Errorf("build data: could not save ", path, " (", error, "); the previous save is kept");
        return false;
    }
    return true;
}

BuildUpgradeGroups* BuildDataModel::LoadBuildSceneData() {
    switch (_loadBuildSceneType) {
        case LoadBuildSceneType::Heaven: return &buildSceneData.heavenUpgrades;
        case LoadBuildSceneType::Hell: return &buildSceneData.hellUpgrades;
    }
    return nullptr;
}

bool BuildDataModel::isA_Look() { return PlayerPrefs::GetInt(kHeavenLookKey, 0) == 1; }
void BuildDataModel::SetIsA_Look(bool value) { PlayerPrefs::SetInt(kHeavenLookKey, value ? 1 : 0); }
bool BuildDataModel::isD_Look() { return PlayerPrefs::GetInt(kHellLookKey, 0) == 1; }
void BuildDataModel::SetIsD_Look(bool value) { PlayerPrefs::SetInt(kHellLookKey, value ? 1 : 0); }

void BuildDataModel::GetOneKey(int& key, int& index, int levelNnmber) {
    if (BuildUpgradeGroups* groups = LoadBuildSceneData()) {
        for (const auto& [groupKey, items] : *groups) {
            key = buildKey_1 = groupKey;
            bool passOver = false;
            for (size_t i = 0; i < items.size() && !passOver; ++i) {
                const BuildSceneUpgradeData& item = items[i];
                if (item.isUnlock || item.upgradeLevel > levelNnmber) continue;
                if (item.upgradeCost == -1) {
                    passOver = true;  // not for sale: the next group is asked
                    continue;
                }
                index = static_cast<int>(i);
                return;
            }
        }
    }
    key = index = buildKey_1 = -1;
}

bool BuildDataModel::GetTowKey(int& key, int& index, int levelNnmber) {
    if (BuildUpgradeGroups* groups = LoadBuildSceneData()) {
        for (const auto& [groupKey, items] : *groups) {
            key = buildKey_2 = groupKey;
            if (groupKey == buildKey_1) continue;
            for (size_t i = 0; i < items.size(); ++i) {
                const BuildSceneUpgradeData& item = items[i];
                if (item.isUnlock || item.upgradeLevel > levelNnmber) continue;
                index = static_cast<int>(i);
                return item.upgradeCost != -1;
            }
        }
    }
    key = index = buildKey_2 = -1;
    return false;
}

void BuildDataModel::GetLockKey(int& key, int& index, int levelNnmber) {
    if (BuildUpgradeGroups* groups = LoadBuildSceneData()) {
        for (const auto& [groupKey, items] : *groups) {
            key = groupKey;
            if (groupKey == buildKey_1 || groupKey == buildKey_2) continue;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].upgradeLevel <= levelNnmber) continue;
                index = static_cast<int>(i);
                return;
            }
        }
    }
    key = index = -1;
}

void BuildDataModel::BuildUnlock(int key, int index) {
    BuildUpgradeGroups* groups = LoadBuildSceneData();
    const char* place = _loadBuildSceneType == LoadBuildSceneType::Heaven ? "Heaven" : "Hell";
    auto group = groups ? groups->find(key) : BuildUpgradeGroups::iterator{};
    if (!groups || group == groups->end())
        throw std::out_of_range(std::string("build data: ") + place + " has no group " + std::to_string(key));
    if (index < 0 || static_cast<size_t>(index) >= group->second.size())
        throw std::out_of_range(std::string("build data: group ") + std::to_string(key) + " of " + place +
                                " has no item " + std::to_string(index));
    group->second[static_cast<size_t>(index)].isUnlock = true;
}

bool BuildDataModel::IsShowRedDot(const BuildUpgradeGroups& groups, bool angel) {
    try {
        gameData = ModelManager::GetModel<GameDataModel>();
        if (!gameData) return false;
        const int coins = angel ? gameData->AngelCoin() : gameData->DevilCoin();
        const int level = GameDataModel::LevelNnmber();
        for (const auto& [key, items] : groups)
            for (const BuildSceneUpgradeData& item : items)
                if (item.upgradeCost <= coins && item.upgradeLevel <= level && !item.isUnlock) return true;
    } catch (...) {
    }
    return false;
}

bool BuildDataModel::IsShowAngelRedDot() { return IsShowRedDot(buildSceneData.heavenUpgrades, true); }
bool BuildDataModel::IsShowDevilRedDot() { return IsShowRedDot(buildSceneData.hellUpgrades, false); }

}  // namespace game
