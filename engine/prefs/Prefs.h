#pragma once
// The preference store: int, float and text values by key, kept in the data folder.
//
// On disk it is "<dataDir>/prefs.json", one sealed JSON line per value (engine/core/JsonText.h)
// tagged with its type so that int 1 and float 1.0 stay apart: a byte changed or a tail cut
// loses the values on the lines it hit, and the rest reads. The older single-document layout
// still reads. The file is read once, in the constructor, and written only by Save
// (atomically: temporary file, fsync, rename). A damaged file is moved aside, never overwritten.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
public:
    // `dataDir` empty keeps everything in memory (nothing is written).
    explicit Prefs(std::string dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A getter returns `defaultValue` when the key is absent or holds another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // A setter replaces whatever the key held, whatever its type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to disk atomically if anything changed since the last save.
    // A failed write is logged, leaves the previous file as it was and keeps the changes
    // pending, so the next Save tries again.
    void Save();

    // "<dataDir>/prefs.json", or empty when the store lives in memory only.
    const std::string& filePath() const { return filePath_; }
    // True when there are changes that Save has not written yet.
    bool hasUnsavedChanges() const { return dirty_; }

    static constexpr const char* kFileName = "prefs.json";

    using Value = std::variant<std::int32_t, float, std::string>;
    // What a file's bytes hold: the values that read, a line for each that did not, or (when
    // nothing in it can be trusted) why the whole file is unusable.
    struct Decoded {
        std::map<std::string, Value> values;
        std::vector<std::string> problems;
        std::string wholeFileProblem;
    };
    static Decoded Decode(std::string_view bytes);

private:
    static void DecodeLines(std::string_view bytes, Decoded& out);
    void Load();
    void Put(const std::string& key, Value value);
    bool WriteFile(const std::string& text);

    std::string dataDir_;
    std::string filePath_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// The engine's store, in the spelling game code uses.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
