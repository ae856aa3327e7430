#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bump when the layout changes; a newer file is kept aside rather than half-read.
// 1 was one JSON document {"version": 1, "values": {...}}; 2 is one sealed line per value,
// after a header line {"prefs": 2}. Both are read.
constexpr int kOldFormatVersion = 1;
constexpr int kFormatVersion = 2;
constexpr const char* kHeaderKey = "prefs";
constexpr const char* kTempMarker = ".tmp-";

std::string ErrnoText(int err) { return std::strerror(err); }

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The double nearest to the shortest decimal that reads back as `f`: 0.1f is written as 0.1,
// not 0.10000000149011612, so the file stays readable when someone edits it by hand.
double ReadableDouble(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec == std::errc()) {
        *end = '\0';
        double d = std::strtod(buf, nullptr);
        if (static_cast<float>(d) == f) return d;
    }
    return static_cast<double>(f);  // always exact
}

// One entry of "values": {"type": "int" | "float" | "text", "value": ...}.
// Floats that JSON cannot spell (NaN, infinities) are written as the strings "nan", "inf", "-inf".
nlohmann::ordered_json EncodeValue(const std::variant<std::int32_t, float, std::string>& value) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        out["type"] = "int";
        out["value"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
        out["type"] = "float";
        if (std::isnan(*f))
            out["value"] = "nan";
        else if (std::isinf(*f))
            out["value"] = *f > 0 ? "inf" : "-inf";
        else
            out["value"] = ReadableDouble(*f);
    } else {
        out["type"] = "text";
        out["value"] = std::get<std::string>(value);
    }
    return out;
}

// Why the entry is unusable, or empty when `out` was filled.
std::string DecodeValue(const nlohmann::ordered_json& entry, std::variant<std::int32_t, float, std::string>& out) {
    if (!entry.is_object()) return "not an object";
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return "no type";
    if (value == entry.end()) return "no value";
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "int") {
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return "int out of range";
            out = static_cast<std::int32_t>(u);
            return {};
        }
        if (value->is_number_integer()) {
            auto i = value->get<std::int64_t>();
            if (i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max())
                return "int out of range";
            out = static_cast<std::int32_t>(i);
            return {};
        }
        return "int value is not an integer";
    }
    if (t == "float") {
        if (value->is_number()) {
            // Anything that rounds to a finite float is fine: "3.4028235e38" is FLT_MAX as
            // written, though as a double it lies a little above it.
            static const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
            double d = value->get<double>();
            if (!std::isfinite(d) || std::fabs(d) >= limit) return "float out of range";
            if (std::fabs(d) > static_cast<double>(FLT_MAX))
                out = d > 0 ? FLT_MAX : -FLT_MAX;
            else
                out = static_cast<float>(d);
            return {};
        }
        if (value->is_string()) {
            const std::string& s = value->get_ref<const std::string&>();
            if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "inf") out = std::numeric_limits<float>::infinity();
            else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
            else return "float value is not a number";
            return {};
        }
        return "float value is not a number";
    }
    if (t == "text") {
        if (!value->is_string()) return "text value is not a string";
        out = value->get<std::string>();
        return {};
    }
    return "unknown type \"" + t + "\"";
}

bool SameValue(const std::variant<std::int32_t, float, std::string>& a,
               const std::variant<std::int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a))  // bitwise: NaN equals itself, -0 differs from 0
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

Prefs::Prefs(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) return;
    filePath_ = (fs::path(dataDir_) / kFileName).string();
    Load();
}

// Deliberately no Save here: the engine saves at scene changes and at quit, and a store torn
// down in the middle of a failure should not write half-updated progress.
Prefs::~Prefs() = default;

void Prefs::Load() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) Log::Errorf("prefs: cannot create the data folder ", dataDir_, ": ", ec.message());

    // A temporary file left by a save that never finished (the game was killed mid-write).
    // The last completed save is still in place, so the leftover is useless.
    const std::string tempPrefix = std::string(kFileName) + kTempMarker;
    for (fs::directory_iterator it(dataDir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(tempPrefix, 0) == 0) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }

    struct stat st;
    if (::stat(filePath_.c_str(), &st) != 0) {
        int err = errno;
        if (err != ENOENT)
            Log::Errorf("prefs: cannot read ", filePath_, ": ", ErrnoText(err), "; using defaults");
        return;  // first run: nothing saved yet
    }

    // Reports a whole-file failure: moves the file out of the way so the next Save cannot
    // destroy what is in it, and leaves the store at defaults.
    auto damaged = [&](const std::string& reason, const std::string* bytes) {
        int err = 0;
        auto kept = KeepAside(filePath_, bytes, err);
        if (kept && bytes) ::unlink(filePath_.c_str());
        if (kept) {
            Log::Errorf("prefs: ", filePath_, " is damaged (", reason, "); kept it as ",
                        FileNameOf(*kept), " and started from defaults");
        } else {
            Log::Errorf("prefs: ", filePath_, " is damaged (", reason,
                        ") and could not be kept aside (", ErrnoText(err),
                        "); started from defaults");
        }
    };

    if (!S_ISREG(st.st_mode)) {
        damaged("not a regular file", nullptr);
        return;
    }
    std::string bytes;
    {
        std::ifstream in(filePath_, std::ios::binary);
        std::ostringstream buf;
        if (in) buf << in.rdbuf();
        if (!in || in.bad()) {
            damaged("unreadable", nullptr);
            return;
        }
        bytes = std::move(buf).str();
    }

    Decoded decoded = Decode(bytes);
    if (!decoded.wholeFileProblem.empty()) {
        damaged(decoded.wholeFileProblem, &bytes);
        return;
    }
    values_ = std::move(decoded.values);
    if (decoded.problems.empty()) {
        // A file of the older whole-document layout is rewritten as lines at the next save.
        return;
    }

    // One bad entry or line costs that value only; the rest of the player's progress loads.
    const auto& bad = decoded.problems;
    std::string list;
    for (size_t i = 0; i < bad.size() && i < 10; ++i) list += (i ? "; " : "") + bad[i];
    if (bad.size() > 10) list += "; and " + std::to_string(bad.size() - 10) + " more";
    // Keep the original as it was, then rewrite prefs.json without what was lost, so that it
    // is not reported (and copied) again at every start.
    int err = 0;
    auto kept = KeepAside(filePath_, &bytes, err);
    Log::Errorf("prefs: ", filePath_, " has ", bad.size(), " unusable entr", bad.size() == 1 ? "y" : "ies", " (",
                list, "); ", values_.size(), " values read, the lost ones read as absent. ",
                kept ? "Original kept as " + FileNameOf(*kept) : "Could not keep the original (" + ErrnoText(err) + ")");
    if (kept) {
        dirty_ = true;
        Save();
    }
}

Prefs::Decoded Prefs::Decode(std::string_view bytes) {
    Decoded out;
    // Sealed lines: the layout Save writes. Anything else is the older single document.
    bool lines = false;
    for (size_t at = 0; at < bytes.size() && !lines;) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        lines = LooksSealed(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (lines) {
        DecodeLines(bytes, out);
        return out;
    }

    nlohmann::ordered_json doc;
    try {
        doc = ParseJson(bytes);
    } catch (const JsonTextError& e) {
        out.wholeFileProblem = std::string("not JSON: ") + e.what();
        return out;
    }
    if (!doc.is_object()) {
        out.wholeFileProblem = "the top level is not an object";
        return out;
    }
    if (auto version = doc.find("version"); version != doc.end()) {
        if (!version->is_number_integer() || version->get<std::int64_t>() != kOldFormatVersion) {
            out.wholeFileProblem = "unknown version " + DumpJson(*version).substr(0, 40);
            return out;
        }
    }
    auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        out.wholeFileProblem = "no \"values\" object";
        return out;
    }
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        Value value;
        std::string why = DecodeValue(it.value(), value);
        if (why.empty())
            out.values[it.key()] = std::move(value);
        else
            out.problems.push_back("\"" + it.key() + "\": " + why);
    }
    return out;
}

void Prefs::DecodeLines(std::string_view bytes, Decoded& out) {
    int lineNumber = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string where = "line " + std::to_string(lineNumber);
        std::string why;
        auto object = OpenSealedLine(line, why);
        if (!object) {
            out.problems.push_back(where + ": " + why);
            continue;
        }
        if (auto header = object->find(kHeaderKey); header != object->end()) {
            if (!header->is_number_integer() || header->get<std::int64_t>() != kFormatVersion) {
                // A newer layout: better kept whole than half-read and overwritten.
                out.values.clear();
                out.problems.clear();
                out.wholeFileProblem = "unknown version " + DumpJson(*header).substr(0, 40);
                return;
            }
            continue;
        }
        auto key = object->find("key");
        if (key == object->end() || !key->is_string()) {
            out.problems.push_back(where + ": no key");
            continue;
        }
        Value value;
        why = DecodeValue(*object, value);
        if (!why.empty()) {
            out.problems.push_back(where + ": \"" + key->get<std::string>() + "\": " + why);
            continue;
        }
        out.values[key->get<std::string>()] = std::move(value);
    }
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Prefs::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, value)) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Prefs::SetInt(const std::string& key, int value) {
    Put(key, static_cast<std::int32_t>(value));
}
void Prefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Prefs::Save() {
    if (filePath_.empty() || !dirty_) return;
    // One sealed line per value: damage to the file costs the lines it hits and no more.
    nlohmann::ordered_json header = nlohmann::ordered_json::object();
    header[kHeaderKey] = kFormatVersion;
    std::string text = SealLine(header) + "\n";
    for (auto& [key, value] : values_) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["key"] = key;
        const nlohmann::ordered_json encoded = EncodeValue(value);
        for (auto it = encoded.begin(); it != encoded.end(); ++it) line[it.key()] = it.value();
        text += SealLine(line);
        text += '\n';
    }
    if (WriteFile(text)) dirty_ = false;
}

bool Prefs::WriteFile(const std::string& text) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::create_directories(dataDir_, ec);  // the folder may have been removed since start-up
    const std::string temp = filePath_ + kTempMarker + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    if (int err = WriteNewFile(temp, text)) {
        Log::Errorf("prefs: could not save ", filePath_, " (writing ", FileNameOf(temp), ": ",
                    ErrnoText(err), "); the previous save is kept");
        return false;
    }
    if (::rename(temp.c_str(), filePath_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        Log::Errorf("prefs: could not save ", filePath_, " (rename: ", ErrnoText(err),
                    "); the previous save is kept");
        return false;
    }
    SyncFolder(dataDir_);
    return true;
}

// --- PlayerPrefs ---------------------------------------------------------------------------

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Engine::Get().prefs().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Engine::Get().prefs().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Engine::Get().prefs().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Engine::Get().prefs().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Engine::Get().prefs().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Engine::Get().prefs().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Get().prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Get().prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Get().prefs().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Get().prefs().Save(); }

}  // namespace engine
