/*
 * Tests how resources are found by name: text files below a root folder, and assets and prefab
 * builders registered in memory under a path. The text tests lay out a temporary folder, ask
 * Resources for names without an extension and compare the result, where nullopt means not found.
 * Names pass the same safety rule in the text lookup and in the registry. Text results are cached,
 * hits and misses alike, so a test that changes the disk after a lookup has to call ClearCache to
 * see the change.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetRegistry;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

// Owns a temporary folder for one test and deletes it at the end; copying is off because two
// owners would delete the same folder.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name over the six X's, so the string must be writable.
        std::string pattern = "/tmp/destiny-resources-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error_code a failed cleanup is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

    // Writes `relative` (creating its folders) with `text`.
    void Write(const std::string& relative, const std::string& text) const {
        fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the next lookup.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

// --- names ---------------------------------------------------------------------------------

TEST(ResourceNames, OnlyNamesInsideTheRootAreSafe) {
    struct Case {
        std::string name;
        bool safe;
    };
    // ".." is refused only as a whole step between slashes. Also refused are the empty name, a
    // leading slash, a drive prefix, backslashes and control characters, including 0x7f. The name
    // with a zero byte gives its length, 10, because the string would otherwise end at "Sprite/a",
    // which is a valid name.
    const Case cases[] = {
        {"ConfigFolder/EndData", true},
        {"ConfigFolder/Character Data", true},
        {"Sprite/天使", true},
        {"UI/Panel/MainPanel", true},
        {"level.1.json", true},
        {"a..b/c..", true},  // dots inside a name are not a parent step
        {"...", true},
        {"x/..y", true},
        {"", false},
        {"..", false},
        {"../ConfigFolder/EndData", false},
        {"ConfigFolder/../../etc/passwd", false},
        {"ConfigFolder/..", false},
        {"/etc/passwd", false},
        {"/", false},
        {"C:/Windows/win.ini", false},
        {"c:win.ini", false},
        {"Sprite\\天使", false},
        {"Sprite/a\tb", false},
        {"Sprite/a\nb", false},
        {std::string("Sprite/a\0b", 10), false},
        {"Sprite/\x1f", false},
        {"Sprite/\x7f", false},
    };
    for (auto& c : cases) EXPECT_EQ(Resources::IsSafeName(c.name), c.safe) << '"' << c.name << '"';
}

// --- text resources ------------------------------------------------------------------------

TEST(ResourcesText, FindsJsonThenTxtThenTheExactName) {
    // Each name has fewer candidates than the one before: A exists in three forms, B lacks the
    // .json and C has only the exact name, so each result shows which form won.
    TempDir root;
    root.Write("A.json", "a json");
    root.Write("A.txt", "a txt");
    root.Write("A", "a exact");
    root.Write("B.txt", "b txt");
    root.Write("B", "b exact");
    root.Write("C", "c exact");
    root.Write("D.json", "d json");
    root.Write("Empty.json", "");
    root.Write("ConfigFolder/Character Data.json", "characters");
    root.Write("Sprite/天使.txt", "angel");
    root.Write("Dir.json/inside", "x");  // a folder that looks like a file is not one
    root.Write("Dir.txt", "dir txt");

    // nullopt and an empty text are different results: "Empty" is found and has no content,
    // "Missing" is not found.
    struct Case {
        std::string path;
        std::optional<std::string> text;
    };
    // "D.json" is found through the exact name, after "D.json.json" and "D.json.txt" fail. "Dir"
    // passes over the folder "Dir.json" and goes on to "Dir.txt".
    const Case cases[] = {
        {"A", "a json"},
        {"B", "b txt"},
        {"C", "c exact"},
        {"D", "d json"},
        {"D.json", "d json"},
        {"Empty", ""},
        {"ConfigFolder/Character Data", "characters"},
        {"Sprite/天使", "angel"},
        {"Dir", "dir txt"},
        {"ConfigFolder", std::nullopt},
        {"Missing", std::nullopt},
        {"ConfigFolder/Missing", std::nullopt},
    };
    Resources resources(root.path().string());
    for (auto& c : cases) EXPECT_EQ(resources.LoadText(c.path), c.text) << '"' << c.path << '"';
}

TEST(ResourcesText, UnsafeNamesNeverReachTheDisk) {
    TempDir dir;
    // The root lies one level below the temporary folder, so "../secret" with .json added would
    // lead to a file that exists. The nullopt must come from the name check, not from a missing
    // file.
    const fs::path root = dir.path() / "root";
    dir.Write("secret.json", "outside the root");
    dir.Write("root/a\\b.json", "backslash");  // legal on Linux, still never looked up
    dir.Write("root/tab\tname.json", "control");
    Resources resources(root.string());

    // The third name is absolute; joining an absolute path to the root with `/` would drop the
    // root altogether.
    const std::string names[] = {
        "../secret",
        "ConfigFolder/../../secret",
        (dir.path() / "secret").string(),
        "a\\b",
        "tab\tname",
    };
    for (auto& name : names)
        EXPECT_EQ(resources.LoadText(name), std::nullopt) << '"' << name << '"';
}

TEST(ResourcesText, EachPathIsReadFromDiskOnce) {
    TempDir root;
    root.Write("ConfigFolder/EndData.json", "first");
    Resources resources(root.path().string());

    // These two lookups fill the cache with one hit and one miss.
    EXPECT_EQ(resources.LoadText("ConfigFolder/EndData"), "first");
    EXPECT_EQ(resources.LoadText("Later"), std::nullopt);

    // Reverses the situation on disk. Until the cache is cleared, both answers must stay as they
    // were.
    fs::remove(root.path() / "ConfigFolder/EndData.json");
    root.Write("Later.json", "now here");
    EXPECT_EQ(resources.LoadText("ConfigFolder/EndData"), "first");
    EXPECT_EQ(resources.LoadText("Later"), std::nullopt) << "misses are cached too";

    // Now both names are looked up again and both answers change.
    resources.ClearCache();
    EXPECT_EQ(resources.LoadText("ConfigFolder/EndData"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Later"), "now here");
}

TEST(ResourcesText, NoRootMeansNoTexts) {
    TempDir dir;
    dir.Write("EndData.json", "in the working folder");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    Resources resources("");
    // The working folder holds a matching file, so a lookup that fell back to a relative path
    // would find it. The result is stored and checked only after the process's working folder has
    // been put back.
    auto text = resources.LoadText("EndData");
    fs::current_path(previous);
    EXPECT_EQ(text, std::nullopt);
}

// --- registries ----------------------------------------------------------------------------

struct Asset {
    // The number only tells the test's assets apart.
    int id;
};

TEST(AssetRegistry, FindsByPathAndListsPathsSorted) {
    AssetRegistry<Asset> registry("asset");
    const std::vector<std::string> paths = {"UI/Panel/MainPanel", "ElseFolder/Door", "Sprite/天使",
                                            "ElseFolder/Coin", "A"};
    std::vector<std::shared_ptr<Asset>> assets;
    for (size_t i = 0; i < paths.size(); ++i) {
        assets.push_back(std::make_shared<Asset>(Asset{static_cast<int>(i)}));
        registry.Register(paths[i], assets.back());
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        // Compares pointers, so Find has to return the registered object itself and not an equal
        // copy.
        EXPECT_EQ(registry.Find(paths[i]), assets[i]) << paths[i];
        EXPECT_TRUE(registry.Contains(paths[i]));
    }
    EXPECT_EQ(registry.Find("ElseFolder/Missing"), nullptr);
    EXPECT_EQ(registry.Find("ElseFolder/door"), nullptr) << "paths are case-sensitive";
    // "ElseFolder" is only the beginning of registered paths, not an entry.
    EXPECT_FALSE(registry.Contains("ElseFolder"));

    // The paths were registered out of order, so Paths has to sort them, in the byte order of
    // std::string.
    auto sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(registry.Paths(), sorted);
}

TEST(AssetRegistry, RegisteringAPathAgainReplacesAndWarns) {
    AssetRegistry<Asset> registry("asset");
    auto first = std::make_shared<Asset>(Asset{1});
    auto second = std::make_shared<Asset>(Asset{2});
    registry.Register("ElseFolder/Door", first);
    // Starts listening after the first registration, so the single line expected below can only
    // come from the replacement.
    LogCapture cap;
    registry.Register("ElseFolder/Door", second);

    EXPECT_EQ(registry.Find("ElseFolder/Door"), second);
    EXPECT_EQ(registry.Paths().size(), 1u);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(cap.Contains("ElseFolder/Door"));
}

TEST(AssetRegistry, UnsafeNamesAndNullAssetsAreRefused) {
    AssetRegistry<Asset> registry("asset");
    // One name for each kind of refusal, in the same order of ideas as the name test above.
    const std::string unsafe[] = {"", "../Door", "/Door", "C:Door", "Else\\Door", "Door\n"};
    LogCapture cap;
    for (auto& name : unsafe) {
        registry.Register(name, std::make_shared<Asset>(Asset{1}));
        EXPECT_FALSE(registry.Contains(name)) << '"' << name << '"';
        EXPECT_EQ(registry.Find(name), nullptr) << '"' << name << '"';
    }
    registry.Register("ElseFolder/Door", nullptr);
    EXPECT_FALSE(registry.Contains("ElseFolder/Door"));

    EXPECT_TRUE(registry.Paths().empty());
    // Exactly one error for each refused registration: six names plus the null asset makes 7. The
    // lookups of unsafe names in the loop must not log errors of their own.
    EXPECT_EQ(cap.Errors().size(), std::size(unsafe) + 1);
}

// An asset made on another thread is found at once by name, and the first Find waits for it.
TEST(AssetRegistry, AnAssetMadeLaterIsWaitedForAndAFailedOneRethrows) {
    AssetRegistry<Asset> registry("asset");
    // The promises stand for work still running elsewhere; the registry gets only the shared
    // futures.
    std::promise<std::shared_ptr<Asset>> made, failed;
    registry.RegisterLater("Audio/bgm", made.get_future().share());
    registry.RegisterLater("Audio/broken", failed.get_future().share());
    // The thread has not started yet, so Contains must answer without waiting for the asset.
    EXPECT_TRUE(registry.Contains("Audio/bgm"));
    std::thread maker([&] {
        // The pause makes it likely that Find is already waiting when the asset arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        made.set_value(std::make_shared<Asset>(Asset{7}));
        failed.set_exception(std::make_exception_ptr(std::runtime_error("synthesis failed")));
    });
    auto found = registry.Find("Audio/bgm");
    // Joined before the fatal check below, because leaving the test with a joinable thread would
    // end the process.
    maker.join();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 7);
    EXPECT_EQ(registry.Find("Audio/bgm"), found) << "settled once, the same asset every time";
    // The exception stored in the promise comes out of Find, so a failed asset is not mistaken for
    // a missing one.
    EXPECT_THROW(registry.Find("Audio/broken"), std::runtime_error);
}

TEST(ResourcesPrefabs, RegisteredBuilderIsFoundUnderItsPath) {
    Resources resources("");
    int built = 0;
    // The builder only counts its calls; the null object is enough because nothing here uses the
    // result.
    resources.RegisterPrefab("ElseFolder/Door", [&]() -> engine::GameObject* {
        ++built;
        return nullptr;
    });
    auto prefab = resources.FindPrefab("ElseFolder/Door");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->path, "ElseFolder/Door");
    prefab->build();
    // Exactly one call, the explicit one above: neither registering nor finding a prefab builds
    // it.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(resources.FindPrefab("../ElseFolder/Door"), nullptr);
}

}  // namespace
