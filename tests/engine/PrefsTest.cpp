/*
 * Tests the preferences store from the outside: values are set on one Prefs, saved to a JSON file
 * in a throwaway folder and read back through a second Prefs on the same folder, since loading
 * happens in the constructor. The damage tests put altered bytes in the file first, then construct
 * a store and look at its values, the captured log and the files left in the folder. A LogCapture
 * therefore has to exist before the Prefs whose load it should hear. The failed-write cases change
 * process-wide state, such as the file size limit, which must be undone before the test ends.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Prefs;

// Owns a fresh folder for the length of one test and deletes it with its contents. Declare it
// before any store that uses the folder, so that it is destroyed last.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable buffer and
        // must end with them.
        std::string pattern = "/tmp/destiny-prefs-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken write permission away, and entries cannot be removed from a folder
        // without it, so the owner's rights come back first. The error_code overloads keep the
        // destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, while the other owner still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    fs::path file() const { return path_ / Prefs::kFileName; }

private:
    fs::path path_;
};

// Replaces the file's content. The stream closes on return, so a store constructed on the next
// line reads the complete bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so callers that need the file to exist
// must check for that separately.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets tests compare the result with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// rfind with position 0 can match only at the start of the name, which makes it a prefix test:
// "prefs.json" itself is left out, and anything that begins with "prefs.json.damaged-" is taken.
std::vector<fs::path> KeptDamagedFiles(const fs::path& dir) {
    std::vector<fs::path> kept;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0)
            kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    return kept;
}

using Value = std::variant<int, float, std::string>;

// The alternative held by `value` is the type under test, so the literal matters: 1 makes an int
// entry and 1.0f a float entry.
struct Entry {
    std::string key;
    Value value;
};

// Picks the setter from the alternative held: get_if gives null for the ones not held, which
// leaves text for the last branch.
void Put(Prefs& prefs, const Entry& e) {
    if (auto* i = std::get_if<int>(&e.value)) prefs.SetInt(e.key, *i);
    else if (auto* f = std::get_if<float>(&e.value)) prefs.SetFloat(e.key, *f);
    else prefs.SetString(e.key, std::get<std::string>(e.value));
}

// Reads `e.key` back with every getter: the matching one must give the value bit for bit, the
// others their default.
void ExpectHolds(const Prefs& prefs, const Entry& e) {
    // Names the key in any failure below, since callers run this in a loop over many entries.
    SCOPED_TRACE("key \"" + e.key + "\"");
    // The defaults are values that no test stores. A getter that converted a value of another
    // type, or missed the key, would otherwise pass by returning the expected number by chance.
    constexpr int kIntDefault = -12345;
    constexpr float kFloatDefault = -0.125f;
    const std::string kTextDefault = "<default>";
    EXPECT_TRUE(prefs.HasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(prefs.GetInt(e.key, kIntDefault), *i);
    } else {
        EXPECT_EQ(prefs.GetInt(e.key, kIntDefault), kIntDefault);
    }
    if (auto* f = std::get_if<float>(&e.value)) {
        // Compared as bits because == is wrong at two ends: NaN never equals itself, and -0.0f
        // equals 0.0f although their bits are 0x80000000 and 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat(e.key, kFloatDefault)),
                  std::bit_cast<std::uint32_t>(*f))
            << prefs.GetFloat(e.key, kFloatDefault) << " vs " << *f;
    } else {
        EXPECT_EQ(prefs.GetFloat(e.key, kFloatDefault), kFloatDefault);
    }
    if (auto* s = std::get_if<std::string>(&e.value)) {
        EXPECT_EQ(prefs.GetString(e.key, kTextDefault), *s);
    } else {
        EXPECT_EQ(prefs.GetString(e.key, kTextDefault), kTextDefault);
    }
}

// --- values and round trips ----------------------------------------------------------------

TEST(PrefsValues, EveryTypeRoundTripsThroughTheFile) {
    // The edge cases are those a text format loses easily: the ends of the int range, the smallest
    // denormal, the sign of zero, and NaN and the infinities, for which JSON has no number. Keys
    // and texts cover non-ASCII, escapes and the empty string.
    const std::vector<Entry> entries = {
        {"LEVEL", 7},
        {"IntOne", 1},
        {"FloatOne", 1.0f},  // must not come back as an int
        {"IntMin", INT_MIN},
        {"IntMax", INT_MAX},
        {"Volume", 0.1f},  // not exact in binary: needs full precision in the file
        {"Big", FLT_MAX},
        {"Lowest", -FLT_MAX},
        {"Smallest", std::numeric_limits<float>::denorm_min()},
        {"NegativeZero", -0.0f},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"MinusInfinity", -std::numeric_limits<float>::infinity()},
        {"关卡", 3},
        {"角色名字", std::string("天使与恶魔")},
        {"Escapes", std::string("quote \" backslash \\ newline \n tab \t end")},
        {"EmptyText", std::string()},
        {"", std::string("empty key")},
    };
    TempDir dir;
    {
        Prefs prefs(dir.str());
        for (auto& e : entries) Put(prefs, e);
        // Checked in memory before saving, so a fault in a setter shows up here and one in the
        // file format only after the reload.
        for (auto& e : entries) ExpectHolds(prefs, e);
        prefs.Save();
    }
    Prefs reloaded(dir.str());
    for (auto& e : entries) ExpectHolds(reloaded, e);

    // An absent key gives the caller's default from each getter.
    EXPECT_FALSE(reloaded.HasKey("Absent"));
    EXPECT_EQ(reloaded.GetInt("Absent", 5), 5);
    EXPECT_EQ(reloaded.GetFloat("Absent", 2.5f), 2.5f);
    EXPECT_EQ(reloaded.GetString("Absent", "none"), "none");
}

TEST(PrefsValues, SettingAnotherTypeReplacesTheValue) {
    TempDir dir;
    {
        Prefs prefs(dir.str());
        prefs.SetInt("k", 3);
        // One key holds one value whatever its type: after this the int is gone, and ExpectHolds
        // confirms that GetInt falls back to its default.
        prefs.SetString("k", "three");
        ExpectHolds(prefs, {"k", std::string("three")});
        prefs.SetFloat("k", 3.5f);
        ExpectHolds(prefs, {"k", 3.5f});
        prefs.Save();
    }
    // Only the last of the three values may be in the file.
    ExpectHolds(Prefs(dir.str()), {"k", 3.5f});
}

TEST(PrefsValues, DeletedKeysStayDeletedAfterSaving) {
    TempDir dir;
    {
        Prefs prefs(dir.str());
        prefs.SetInt("a", 1);
        prefs.SetFloat("b", 2);
        prefs.SetString("c", "3");
        prefs.DeleteKey("b");
        // Deleting a key that was never set is allowed and leaves the others alone.
        prefs.DeleteKey("never set");
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetFloat("b", 9), 9);
        prefs.Save();
    }
    {
        // A deletion alone is a change worth saving.
        Prefs prefs(dir.str());
        // This store starts from the file, so the deletion below is its only difference from what
        // is on disk.
        EXPECT_TRUE(prefs.HasKey("c"));
        prefs.DeleteKey("c");
        prefs.Save();
    }
    {
        Prefs prefs(dir.str());
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_FALSE(prefs.HasKey("c"));
        // DeleteAll has to count as a change as well; if it did not, the save below would be
        // skipped and "a" would return in the next store.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("a"));
        prefs.Save();
    }
    EXPECT_FALSE(Prefs(dir.str()).HasKey("a"));
}

// --- when and where it writes --------------------------------------------------------------

TEST(PrefsSave, WritesOnlyWhenSomethingChanged) {
    // Uses the file's existence as the sign of a write: delete it, call Save, and see whether it
    // is back.
    TempDir dir;
    Prefs prefs(dir.str());
    prefs.Save();
    EXPECT_FALSE(fs::exists(dir.file())) << "nothing changed, nothing to write";

    prefs.SetInt("LEVEL", 2);
    prefs.Save();
    ASSERT_TRUE(fs::exists(dir.file()));

    // With the file gone, a save that writes anything would bring it back.
    fs::remove(dir.file());
    // The earlier save cleared the pending change, so there is nothing to write here.
    prefs.Save();
    prefs.SetInt("LEVEL", 2);  // the same value is no change
    prefs.Save();
    EXPECT_FALSE(fs::exists(dir.file()));

    prefs.SetInt("LEVEL", 3);
    prefs.Save();
    EXPECT_EQ(Prefs(dir.str()).GetInt("LEVEL"), 3);
}

TEST(PrefsSave, DestroyingTheStoreDoesNotSave) {
    TempDir dir;
    { Prefs(dir.str()).SetInt("LEVEL", 2); }
    // The store above died with an unsaved change. Only an explicit Save writes, so neither the
    // file nor the key may exist.
    EXPECT_FALSE(fs::exists(dir.file()));
    EXPECT_FALSE(Prefs(dir.str()).HasKey("LEVEL"));
}

TEST(PrefsSave, CreatesAMissingDataFolder) {
    TempDir dir;
    // Two levels are missing, the second with a non-ASCII name, so creating just the last folder
    // would not be enough.
    const fs::path nested = dir.path() / "a" / "数据";
    {
        Prefs prefs(nested.string());
        // The folder is there as soon as the store is constructed, before any save.
        EXPECT_TRUE(fs::is_directory(nested));
        prefs.SetInt("LEVEL", 4);
        prefs.Save();
    }
    EXPECT_EQ(Prefs(nested.string()).GetInt("LEVEL"), 4);
}

TEST(PrefsSave, MemoryOnlyStoreWritesNothing) {
    TempDir dir;
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the temporary folder is deleted and other tests run.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());  // a stray relative write would land here
    {
        Prefs prefs("");
        prefs.SetInt("LEVEL", 4);
        prefs.SetString("name", "x");
        EXPECT_EQ(prefs.GetInt("LEVEL"), 4);
        prefs.Save();
    }
    fs::current_path(previous);
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(PrefsSave, LeavesOnlyThePrefsFile) {
    TempDir dir;
    // What a save killed between writing and renaming leaves behind.
    WriteBytes(dir.path() / "prefs.json.tmp-4242-0", "{\"version\":1,\"val");
    // Somewhere between this load and the last save the stale temporary file has to be removed;
    // the exact file list below fails if it stays.
    Prefs prefs(dir.str());
    // Several saves in a row show that no save leaves its own temporary file behind. The last
    // value written is 2.
    for (int i = 0; i < 3; ++i) {
        prefs.SetInt("LEVEL", i);
        prefs.Save();
    }
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(Prefs(dir.str()).GetInt("LEVEL"), 2);
}

// A way to make the write of the temporary file fail. `apply` returns false when the failure
// cannot be provoked here (permissions do not stop root).
struct WriteFailure {
    const char* name;
    std::function<bool(const fs::path& dir)> apply;
    // Reverses `apply`. The test calls it only when `apply` returned true.
    std::function<void(const fs::path& dir)> undo;
};

// Carries the original limit from `apply` to `undo`, which are separate lambdas without captures.
// One slot is enough because only one failure is active at a time.
struct rlimit savedFileLimit;

const WriteFailure kWriteFailures[] = {
    {"FileSizeLimit",
     [](const fs::path&) {
         // Limits the size of any file this process writes; applies to root too.
         std::signal(SIGXFSZ, SIG_IGN);
         // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
         // ignored, the write fails with an error instead, which is what the store has to handle.
         getrlimit(RLIMIT_FSIZE, &savedFileLimit);
         struct rlimit tiny = savedFileLimit;
         // Only the soft limit is lowered. An ordinary process may raise it again up to the
         // untouched hard limit, so `undo` works without root.
         tiny.rlim_cur = 16;
         return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
     },
     [](const fs::path&) {
         // The limit goes back before the signal's default action, so no write can meet the small
         // limit while the signal is deadly again.
         setrlimit(RLIMIT_FSIZE, &savedFileLimit);
         std::signal(SIGXFSZ, SIG_DFL);
     }},
    {"ReadOnlyFolder",
     [](const fs::path& dir) {
         if (::geteuid() == 0) return false;
         // Creating or renaming a file needs write permission on the folder, not on the file, so
         // this stops the temporary file from being made while "prefs.json" stays readable.
         fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write |
                                  fs::perms::others_write,
                         fs::perm_options::remove);
         return true;
     },
     [](const fs::path& dir) {
         // mkdtemp creates folders for the owner alone, so the owner's write bit is the only one
         // that has to come back.
         fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
     }},
};

// GoogleTest finds this by argument-dependent lookup and shows the name instead of dumping the
// struct's raw bytes.
void PrintTo(const WriteFailure& f, std::ostream* os) { *os << f.name; }

class PrefsFailedWrite : public ::testing::TestWithParam<WriteFailure> {};

// Saves a first version, makes the next save fail, and checks that the file on disk is byte for
// byte the old one and that the change is still waiting in memory. The same store then saves
// successfully once the obstacle is gone.
TEST_P(PrefsFailedWrite, KeepsThePreviousFileAndTriesAgainLater) {
    const WriteFailure& failure = GetParam();
    TempDir dir;
    Prefs prefs(dir.str());
    prefs.SetInt("LEVEL", 1);
    prefs.SetString("padding", std::string(200, 'x'));  // well past any size limit
    prefs.Save();
    const std::string before = ReadBytes(dir.file());
    // ReadBytes gives an empty string for a missing file, which would make the comparison below
    // pass without proving anything.
    ASSERT_FALSE(before.empty());

    prefs.SetInt("LEVEL", 2);
    {
        LogCapture cap;
        // Restores the process when the scope is left early, by a skip or an exception. A 16-byte
        // file limit that outlived this test would break the tests after it.
        struct Undo {
            const WriteFailure& f;
            const fs::path& dir;
            bool armed = false;
            ~Undo() {
                if (armed) f.undo(dir);
            }
        } undo{failure, dir.path()};
        // Armed only when `apply` reports success, so a failure that never took hold is not
        // undone.
        undo.armed = failure.apply(dir.path());
        if (!undo.armed) GTEST_SKIP() << failure.name << " cannot be provoked as root";
        prefs.Save();
        // Undone by hand before the checks, so they run under normal conditions, then disarmed so
        // that the destructor does not do it a second time.
        undo.f.undo(dir.path());
        undo.armed = false;
        EXPECT_FALSE(cap.Errors().empty()) << "a failed save must be logged";
    }
    EXPECT_EQ(ReadBytes(dir.file()), before);
    // The failed attempt must clean up its temporary file too.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(Prefs(dir.str()).GetInt("LEVEL"), 1);

    // The change is still pending: the next save writes it.
    prefs.Save();
    EXPECT_EQ(Prefs(dir.str()).GetInt("LEVEL"), 2);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Injected, PrefsFailedWrite, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// --- damaged files -------------------------------------------------------------------------

struct DamagedFile {
    const char* name;
    std::string bytes;
};

// Each content makes the file unusable as a whole, even where an entry in it is well formed:
// NewerVersion holds a valid LEVEL that must not be loaded. GarbageBytes gives its length, 13,
// because it begins with a zero byte and would otherwise become an empty string.
const DamagedFile kDamagedFiles[] = {
    {"GarbageBytes", std::string("\x00\xff\xfe\x12garbage\x00\x01", 13)},
    {"EmptyFile", ""},
    {"TruncatedJson", R"({"version": 1, "values": {"LEVEL": {"type": "int", "val)"},
    {"TopLevelArray", R"([{"LEVEL": 3}])"},
    {"NoValues", R"({"version": 1})"},
    {"ValuesIsAList", R"({"version": 1, "values": [3]})"},
    {"NewerVersion", R"({"version": 2, "values": {"LEVEL": {"type": "int", "value": 3}}})"},
    {"InvalidUtf8",
     "{\"version\": 1, \"values\": {\"\xff\xfe\": {\"type\": \"int\", \"value\": 3}}}"},
};

void PrintTo(const DamagedFile& f, std::ostream* os) { *os << f.name; }

class PrefsDamagedFile : public ::testing::TestWithParam<DamagedFile> {};

// Goes through three starts on one folder: the first meets the damage and moves the file aside,
// the second is quiet and saves a new value, the third reads that value. The kept copy must stay
// unchanged throughout.
TEST_P(PrefsDamagedFile, IsKeptAsideLoggedAndDefaultsAreUsed) {
    const DamagedFile& damaged = GetParam();
    TempDir dir;
    WriteBytes(dir.file(), damaged.bytes);
    {
        LogCapture cap;
        Prefs prefs(dir.str());
        // A fatal check, because the lines below index the first error.
        ASSERT_EQ(cap.Errors().size(), 1u);
        EXPECT_NE(cap.Errors()[0].find("prefs.json"), std::string::npos) << cap.Errors()[0];
        EXPECT_FALSE(prefs.HasKey("LEVEL"));
        EXPECT_EQ(prefs.GetInt("LEVEL", 1), 1);

        auto kept = KeptDamagedFiles(dir.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged.bytes);
        EXPECT_NE(cap.Errors()[0].find(kept[0].filename().string()), std::string::npos)
            << "the log must say where the file went: " << cap.Errors()[0];
    }
    {
        // Reported once: the next start finds nothing damaged, even with no save in between.
        LogCapture cap;
        Prefs prefs(dir.str());
        EXPECT_TRUE(cap.Errors().empty());
        // Still one kept file: a start without damage adds none.
        EXPECT_EQ(KeptDamagedFiles(dir.path()).size(), 1u);
        prefs.SetInt("LEVEL", 5);
        prefs.Save();
    }
    LogCapture cap;
    Prefs prefs(dir.str());
    EXPECT_TRUE(cap.Errors().empty());
    EXPECT_EQ(prefs.GetInt("LEVEL"), 5);
    auto kept = KeptDamagedFiles(dir.path());
    // The save in between wrote a new "prefs.json" and must not have touched the copy.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), damaged.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamagedFile, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDamaged, LaterDamageNeverReplacesAnEarlierKeptFile) {
    // Loads follow each other within the same second, so the kept names collide.
    const std::vector<std::string> contents = {"first damage", "second damage", "third damage"};
    TempDir dir;
    // Puts a damaged file under the same name three times; each load has to move it to a name that
    // is not yet taken.
    for (auto& bytes : contents) {
        WriteBytes(dir.file(), bytes);
        LogCapture cap;
        Prefs prefs(dir.str());
        EXPECT_EQ(cap.Errors().size(), 1u);
    }
    // A multiset compares contents without relying on which name each one got, and still notices
    // one that is missing or kept twice.
    std::multiset<std::string> kept;
    for (auto& path : KeptDamagedFiles(dir.path())) kept.insert(ReadBytes(path));
    EXPECT_EQ(kept, std::multiset<std::string>(contents.begin(), contents.end()));
}

TEST(PrefsDamaged, BadEntriesAreDroppedAndTheRestLoads) {
    const std::vector<Entry> good = {
        {"LEVEL", 12},
        {"Volume", 0.75f},
        {"角色", std::string("恶魔")},
    };
    struct Bad {
        const char* key;
        const char* entry;
    };
    // The numbers sit just outside what the type holds: 2147483648 is INT_MAX + 1 and -2147483649
    // is INT_MIN - 1. 1e300 fits a double but not a float, whose largest value is about 3.4e38.
    const Bad bad[] = {
        {"intAsText", R"({"type": "int", "value": "12"})"},
        {"intTooBig", R"({"type": "int", "value": 2147483648})"},
        {"intTooSmall", R"({"type": "int", "value": -2147483649})"},
        {"intFraction", R"({"type": "int", "value": 1.5})"},
        {"floatAsText", R"({"type": "float", "value": "fast"})"},
        {"floatTooBig", R"({"type": "float", "value": 1e300})"},
        {"textAsNumber", R"({"type": "text", "value": 3})"},
        {"unknownType", R"({"type": "bool", "value": true})"},
        {"noValue", R"({"type": "int"})"},
        {"notAnObject", R"(7)"},
    };
    std::string file = "{\"version\": 1, \"values\": {";
    file += R"("LEVEL": {"type": "int", "value": 12}, )";
    file += R"("Volume": {"type": "float", "value": 0.75}, )";
    file += R"("角色": {"type": "text", "value": "恶魔"})";
    // Appends each bad entry after the good ones with its own leading comma, as in `,
    // "notAnObject": 7`, so the file as a whole stays valid JSON and only single entries are
    // wrong.
    for (auto& b : bad) file += std::string(", \"") + b.key + "\": " + b.entry;
    file += "}}";

    TempDir dir;
    WriteBytes(dir.file(), file);
    {
        LogCapture cap;
        Prefs prefs(dir.str());
        for (auto& e : good) ExpectHolds(prefs, e);
        for (auto& b : bad) {
            EXPECT_FALSE(prefs.HasKey(b.key)) << b.key;
            // Searched with its quotes, so that one key cannot be found inside a longer name.
            EXPECT_TRUE(cap.Contains(std::string("\"") + b.key + "\""))
                << b.key << " is not named in the log";
        }
        EXPECT_FALSE(cap.Errors().empty());
        prefs.Save();  // nothing set, yet the bad entries must go
    }
    // The save dropped the bad entries, so the original must survive somewhere.
    auto kept = KeptDamagedFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), file);

    LogCapture cap;
    Prefs prefs(dir.str());
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(cap.Errors().empty()) << "reported again: " << cap.Errors().front();
    for (auto& e : good) ExpectHolds(prefs, e);
    EXPECT_EQ(KeptDamagedFiles(dir.path()).size(), 1u);
}

TEST(PrefsValues, HandEditedWholeFloatReadsAsFloat) {
    TempDir dir;
    // The value has no fraction and the file has no version. The "type" field decides, so 2 loads
    // as 2.0f, GetInt still gives its default, and the missing version is not an error.
    WriteBytes(dir.file(), R"({"values": {"Speed": {"type": "float", "value": 2}}})");
    LogCapture cap;
    Prefs prefs(dir.str());
    EXPECT_TRUE(cap.Errors().empty());
    ExpectHolds(prefs, {"Speed", 2.0f});
}

// --- the facade game code uses ---------------------------------------------------------

TEST(PlayerPrefs, ReachesTheRunningEnginesStore) {
    TempDir dir;
    engine::EngineConfig config;
    config.dataDir = dir.str();
    // The facade's functions take no engine argument and reach the store of the engine that is
    // running, so this object must be alive during the calls below.
    engine::Engine e(config);
    engine::PlayerPrefs::SetInt("LEVEL", 4);
    engine::PlayerPrefs::SetString("名字", "天使");
    EXPECT_EQ(e.prefs().GetInt("LEVEL"), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LEVEL", 1), 4);
    // The facade keeps the type rule too: an int read as a float gives the default, not 4.0.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("LEVEL", 1.5f), 1.5f);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("名字"));
    engine::PlayerPrefs::Save();
    // Read through a separate store while the engine still runs, so the value can only come from
    // the saved file.
    EXPECT_EQ(Prefs(dir.str()).GetString("名字"), "天使");
}

}  // namespace

// --- damage anywhere in the line layout ------------------------------------------------

// A byte changed or the tail cut anywhere costs the values on the lines it hit; every other
// value reads back, and a start with such a file keeps it aside, says what was lost and
// rewrites the file whole.
TEST(PrefsDamaged, DamageAnywhereCostsOnlyTheValuesOnTheLinesItHit) {
    // No key here may be the beginning of another one, because keyOnLine below compares without
    // the closing quote.
    const std::vector<Entry> entries = {
        {"LEVEL", 12},           {"SceneIndex", 4},        {"AngelCoin", 350},   {"DevilCoin", 0},
        {"ProgressNumber", 62.5f}, {"SelectItems_Index", 2}, {"UnlockItem_1", 1}, {"UnlockItem_2", 1},
        {"lastTimeEnterGameToday", std::string("2026-12-24")}, {"角色", std::string("恶魔")},
    };
    TempDir dir;
    {
        Prefs prefs(dir.str());
        for (auto& e : entries) Put(prefs, e);
        prefs.Save();
    }
    const std::string text = ReadBytes(dir.file());
    // Line n spans [starts[n], starts[n + 1]); which key stands on each line.
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    ASSERT_EQ(starts.size(), entries.size() + 2) << "a header line, one line per value, the end";
    auto lineOf = [&](size_t at) {
        return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    };
    // The text `{"key":"` is 8 characters long, followed by the key itself. A line that matches no
    // entry gives an empty name, which `check` then counts as lost.
    auto keyOnLine = [&](size_t line) {
        for (auto& e : entries)
            if (text.compare(starts[line], 8 + e.key.size(), "{\"key\":\"" + e.key) == 0) return e.key;
        return std::string();
    };

    // Decodes damaged text and requires that keys are missing only on lines firstLine to lastLine,
    // both included. It looks only at whether a key is present; the values are compared further
    // down, through a real start.
    auto check = [&](const std::string& damaged, size_t firstLine, size_t lastLine, const std::string& what) {
        SCOPED_TRACE(what);
        Prefs::Decoded decoded = Prefs::Decode(damaged);
        EXPECT_TRUE(decoded.wholeFileProblem.empty()) << decoded.wholeFileProblem;
        size_t lost = 0;
        // Visits the value lines alone, 1 to 10 here, leaving out the header and the end.
        for (size_t line = 1; line + 1 < starts.size(); ++line) {
            const std::string key = keyOnLine(line);
            if (decoded.values.count(key)) continue;
            ++lost;
            EXPECT_TRUE(line >= firstLine && line <= lastLine) << "\"" << key << "\" on line " << line << " was lost";
        }
        EXPECT_LE(lost, lastLine - firstLine + 1);
    };
    for (size_t at = 0; at < text.size(); ++at) {
        std::string changed = text;
        // Flips one bit, so the byte is sure to differ: a quote, 0x22, becomes the digit 2, 0x32.
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        const size_t line = lineOf(at);
        // Changing a line break joins two lines, so both may be lost. A hit on the header gives
        // the range 0 to 0, which means that no value may go missing.
        check(changed, line, text[at] == '\n' ? line + 1 : line, "byte " + std::to_string(at) + " changed");
        EXPECT_FALSE(Prefs::Decode(changed).problems.empty()) << "byte " << at << ": the loss is reported";
    }
    // Cuts begin after the header. Whatever follows the cut may be lost, so the range runs past
    // the last line, while the lines before the cut must survive.
    for (size_t at = starts[1]; at < text.size(); ++at)
        check(text.substr(0, at), lineOf(at), starts.size(), "cut at " + std::to_string(at));

    // Through a start: "AngelCoin" (line 1 in key order) is lost, the rest is kept.
    std::string damaged = text;
    // Offset 12 is the fifth letter of the key after the 8 leading characters: the "l" of
    // "AngelCoin" turns into "m". The line is still well-formed JSON, so syntax alone cannot
    // reveal the damage.
    damaged[starts[1] + 12] ^= 0x01;
    WriteBytes(dir.file(), damaged);
    {
        LogCapture cap;
        Prefs prefs(dir.str());
        ASSERT_EQ(cap.Errors().size(), 1u);
        EXPECT_NE(cap.Errors()[0].find("prefs.json"), std::string::npos) << cap.Errors()[0];
        EXPECT_NE(cap.Errors()[0].find("line 2"), std::string::npos) << cap.Errors()[0];
        EXPECT_FALSE(prefs.HasKey("AngelCoin"));
        for (auto& e : entries)
            if (e.key != "AngelCoin") ExpectHolds(prefs, e);
        auto kept = KeptDamagedFiles(dir.path());
        // A file that is only partly damaged is kept aside as well, with its damaged bytes.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged);
    }
    // No Save was called in the block above, so a quiet second start shows that loading itself
    // rewrote the file.
    LogCapture cap;
    Prefs prefs(dir.str());
    EXPECT_TRUE(cap.Errors().empty()) << "rewritten at once, so reported once: " << cap.Errors().front();
    for (auto& e : entries)
        if (e.key != "AngelCoin") ExpectHolds(prefs, e);
}

// A preferences file nested 50,000 deep, a version that is a huge structure, or a number too
// large for a double: each is a damaged file like any other, and the game starts on defaults.
TEST(PrefsDamaged, DeepNestingAndHugeNumbersAreDamagedFiles) {
    // The objects are opened but never closed, which gives about 250,000 characters. A parser that
    // recursed once per level could run out of stack here.
    std::string deepVersion = "{\"version\": ";
    for (int i = 0; i < 50000; ++i) deepVersion += "{\"a\":";
    // The second case closes its 50,000 brackets properly, so depth is its only oddity. 1e400 is
    // beyond the largest double, about 1.8e308.
    const std::string cases[] = {
        deepVersion,
        "{\"version\": " + std::string(50000, '[') + std::string(50000, ']') + ", \"values\": {}}",
        R"({"version": 1, "values": {"LEVEL": {"type": "int", "value": 1e400}}})",
        R"({"version": 1e400})",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 60));
        // A new folder for each case, so that exactly one kept file is expected every time.
        TempDir dir;
        WriteBytes(dir.file(), bytes);
        LogCapture cap;
        Prefs prefs(dir.str());
        ASSERT_EQ(cap.Errors().size(), 1u);
        EXPECT_NE(cap.Errors()[0].find("is damaged"), std::string::npos) << cap.Errors()[0].substr(0, 300);
        // The first two cases are far longer than this limit, so a message that included the
        // content would fail.
        EXPECT_LT(cap.Errors()[0].size(), 1000u) << "the message does not quote the whole file";
        EXPECT_EQ(KeptDamagedFiles(dir.path()).size(), 1u);
        EXPECT_EQ(prefs.GetInt("LEVEL", 1), 1);
    }
}
