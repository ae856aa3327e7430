#include "game/build/BuildDataModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/core/AtomicFile.h"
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
    BuildSceneData data;      // Read
    std::string problem;      // Damaged: what is wrong with it
    OrderedJson document;     // Damaged but JSON: where built flags may still be read
    bool exists = false;      // something is at the path
};

StoredCopy ReadStored(const std::string& path) {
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
    try {
        copy.document = ParseJsonText(bytes, label);
    } catch (const DataFileError& e) {
        copy.problem = e.what();
        return copy;
    }
    try {
        copy.data = BuildSceneData::FromJson(copy.document, label);
    } catch (const DataFileError& e) {
        copy.problem = e.what();
        return copy;
    }
    copy.state = StoredCopy::State::Read;
    copy.document = nullptr;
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
    StoredCopy stored = ReadStored(path);

    if (stored.state == StoredCopy::State::Missing && version == 0) {
        // The first start: the player's copy is the shipped data as it stands.
        if (!shipped) return;  // tried again on the next start
        buildSceneData = std::move(*shipped);
        if (SaveData()) PlayerPrefs::SetInt(kVersionKey, kRefreshedVersion);
        return;
    }

    if (stored.state == StoredCopy::State::Read) {
        buildSceneData = std::move(stored.data);
        // A copy without a version is one whose version was lost with the preferences (or a
        // kill between writing the copy and storing the version): its built items are the
        // player's and stay; its prices are refreshed as for a copy of the first version.
        if (version == 0)
            Log::Warningf("build data: ", path, " has no recorded version; keeping its built items");
        if (!shipped) return;
        const bool refresh = version < kRefreshedVersion;
        const int added = CompleteFrom(buildSceneData.heavenUpgrades, shipped->heavenUpgrades, refresh) +
                          CompleteFrom(buildSceneData.hellUpgrades, shipped->hellUpgrades, refresh);
        if (added > 0)
            Log::Warningf("build data: ", path, " lacked ", added,
                          " items of the shipped build data; they were added, not built");
        if ((refresh || added > 0) && SaveData()) PlayerPrefs::SetInt(kVersionKey, kRefreshedVersion);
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
    const std::string text =
        buildSceneData.ToJson().dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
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
