// The build data: the player's copy made from the shipped data, the price refresh of older
// copies, the build panel's three choosers, builds that survive a restart, the red dots, and
// copies or shipped data that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/AppState.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using game::BuildDataModel;
using game::BuildSceneData;
using game::BuildUpgradeGroups;
using game::LoadBuildSceneType;

// Heaven: group 0 has an item that is not for sale (-1) behind a cheap first one and a
// level-7 item last, group 1's first item needs level 9, group 3 has a level-6 item. Hell's
// keys stand out of numeric order.
constexpr const char* kShipped = R"({
  "hellUpgrades": {
    "5": [{"upgradeID": 1, "upgradeName": ["火坑"], "upgradeLevel": 1, "upgradeCost": 10, "isUnlock": false}],
    "2": [{"upgradeID": 2, "upgradeName": ["骨桥"], "upgradeLevel": 1, "upgradeCost": 20, "isUnlock": false}]
  },
  "heavenUpgrades": {
    "0": [{"upgradeID": 1, "upgradeName": ["云阶"], "upgradeLevel": 1, "upgradeCost": 10},
          {"upgradeID": 2, "upgradeName": ["天柱"], "upgradeLevel": 1, "upgradeCost": -1},
          {"upgradeID": 3, "upgradeName": ["门楣"], "upgradeLevel": 1, "upgradeCost": 5},
          {"upgradeID": 9, "upgradeName": ["光环"], "upgradeLevel": 7, "upgradeCost": 40}],
    "1": [{"upgradeID": 4, "upgradeName": ["花园"], "upgradeLevel": 9, "upgradeCost": 20},
          {"upgradeID": 5, "upgradeName": ["喷泉"], "upgradeLevel": 1, "upgradeCost": 30}],
    "2": [{"upgradeID": 6, "upgradeName": ["彩虹", "星灯"], "upgradeLevel": 1, "upgradeCost": 10}],
    "3": [{"upgradeID": 7, "upgradeName": ["宫殿"], "upgradeLevel": 1, "upgradeCost": 10},
          {"upgradeID": 8, "upgradeName": ["金顶"], "upgradeLevel": 6, "upgradeCost": 50}]
  }
})";

class BuildDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::path(dataDir_) / "resources";
        fs::create_directories(root_ / "ConfigFolder");
        WriteShipped(kShipped);
        Restart();
    }
    engine::EngineConfig ConfigWithRoot() {
        auto config = Config();
        config.resourcesDir = root_.string();
        return config;
    }
    // A new start of the app over the same data folder (the preferences are saved on the way).
    void Restart() {
        game::ResetAppState();
        StartEngine(ConfigWithRoot());
    }
    void WriteShipped(const std::string& text) {
        std::ofstream(root_ / "ConfigFolder" / "Build Scene Data.json", std::ios::trunc) << text;
    }
    fs::path CopyPath() const { return fs::path(dataDir_) / "ConfigFolder" / "Build Scene Data.json"; }
    void WriteCopy(const std::string& text) {
        fs::create_directories(CopyPath().parent_path());
        std::ofstream(CopyPath(), std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // What the copy holds, read as a start would: every line must read.
    BuildSceneData CopyOnDisk() const {
        auto decoded = BuildDataModel::DecodeCopy(ReadText(CopyPath()), nullptr, "copy");
        EXPECT_TRUE(decoded.problem.empty()) << decoded.problem;
        EXPECT_TRUE(decoded.lost.empty()) << decoded.lost.front();
        return decoded.data;
    }
    std::vector<fs::path> FilesInCopyFolder(const std::string& marker) const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(CopyPath().parent_path(), ec))
            if (entry.path().filename().string().find(marker) != std::string::npos) out.push_back(entry.path());
        return out;
    }
    BuildDataModel& Model() { return *game::ModelManager::GetModel<BuildDataModel>(); }
    static int Version() { return PlayerPrefs::GetInt("CreateBuildSceneData", -1); }

    // The built flags of a place, group by group in order.
    static std::vector<std::vector<bool>> Flags(const BuildUpgradeGroups& groups) {
        std::vector<std::vector<bool>> out;
        for (const auto& [key, items] : groups) {
            auto& flags = out.emplace_back();
            for (const auto& item : items) flags.push_back(item.isUnlock);
        }
        return out;
    }
    static std::vector<int> Keys(const BuildUpgradeGroups& groups) {
        std::vector<int> out;
        for (const auto& [key, items] : groups) out.push_back(key);
        return out;
    }

    fs::path root_;
};

TEST_F(BuildDataTest, AFirstStartMakesTheCopyFromTheShippedDataAndEndsAtVersionThree) {
    game::ResetAppState();
    StartWithShippedResources();
    EXPECT_EQ(PlayerPrefs::GetInt("CreateBuildSceneData", 0), 0);
    BuildDataModel& model = Model();
    const BuildSceneData shipped = BuildSceneData::Parse(
        *eng().resources().LoadText("ConfigFolder/Build Scene Data"), "shipped");
    EXPECT_EQ(Version(), 3);
    ASSERT_TRUE(fs::exists(CopyPath()));
    EXPECT_EQ(CopyOnDisk(), shipped);
    EXPECT_EQ(model.buildSceneData, shipped);
    EXPECT_TRUE(FilesInCopyFolder(".tmp-").empty()) << "no temporary file is left behind";
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();

    // Written one JSON object per line: a header, then the items of Hell, then of Heaven, each
    // with its members in the order they are read in, and every line carrying its check.
    std::istringstream lines(ReadText(CopyPath()));
    std::vector<std::string> places, members, keys;
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const auto object = game::OrderedJson::parse(line);
        if (count++ == 0) {
            EXPECT_EQ(object.value("build", 0), 2) << line;
            continue;
        }
        if (places.empty() || places.back() != object["place"]) places.push_back(object["place"]);
        if (keys.empty())
            for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        if (members.empty())
            for (auto it = object["item"].begin(); it != object["item"].end(); ++it) members.push_back(it.key());
    }
    EXPECT_EQ(places, (std::vector<std::string>{"hellUpgrades", "heavenUpgrades"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"place", "group", "index", "item", "crc"}));
    EXPECT_EQ(members, (std::vector<std::string>{"upgradeID", "upgradeName", "upgradeLevel", "upgradeCost", "isUnlock"}));
}

// The shipped places must make a game: something to build on the forced first visit, prices
// a few levels' pay, levels that only rise along a group, and nothing built before the player.
TEST_F(BuildDataTest, TheShippedPlacesAreAProgressionThePlayerCanStartOn) {
    game::ResetAppState();
    StartWithShippedResources();
    BuildDataModel& model = Model();
    for (auto type : {LoadBuildSceneType::Heaven, LoadBuildSceneType::Hell}) {
        SCOPED_TRACE(type == LoadBuildSceneType::Heaven ? "Heaven" : "Hell");
        model.SetLoadBuildSceneType(type);
        const BuildUpgradeGroups& groups = *model.LoadBuildSceneData();
        ASSERT_GE(groups.size(), 3u);
        int expectedKey = 0;
        for (const auto& [key, items] : groups) {
            EXPECT_EQ(key, expectedKey++) << "a key is the index of its object under the scene root";
            ASSERT_FALSE(items.empty());
            int previousLevel = 0;
            std::vector<std::string> names;
            for (const auto& item : items) {
                EXPECT_FALSE(item.isUnlock);
                EXPECT_GE(item.upgradeCost, 20);
                EXPECT_LE(item.upgradeCost, 500);
                EXPECT_GE(item.upgradeLevel, previousLevel);
                previousLevel = item.upgradeLevel;
                ASSERT_FALSE(item.upgradeName.empty());
                names.insert(names.end(), item.upgradeName.begin(), item.upgradeName.end());
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "part names in a group are unique";
        }
        // Nothing before the choice menu opens its buttons (level 4); on that level the
        // starting 100 coins buy something, and two build buttons and a locked one show.
        int key = 0, index = 0;
        model.GetOneKey(key, index, 3);
        EXPECT_EQ(key, -1);
        model.GetOneKey(key, index, 4);
        ASSERT_NE(key, -1);
        EXPECT_LE(groups.at(key)[static_cast<size_t>(index)].upgradeCost, 100);
        EXPECT_TRUE(model.GetTowKey(key, index, 4));
        model.GetLockKey(key, index, 4);
        EXPECT_NE(key, -1);
    }
}

TEST_F(BuildDataTest, AnOlderCopyTakesTheShippedPricesAndLevelsAndKeepsEverythingElse) {
    // The player's copy: other prices and levels, its own names and ids, two items built.
    const std::string copy = R"({
      "hellUpgrades": {"5": [{"upgradeID": 71, "upgradeName": ["旧火坑"], "upgradeLevel": 3, "upgradeCost": 99, "isUnlock": true}],
                       "2": [{"upgradeID": 72, "upgradeName": ["骨桥"], "upgradeLevel": 3, "upgradeCost": 99, "isUnlock": false}]},
      "heavenUpgrades": {
        "0": [{"upgradeID": 81, "upgradeName": ["旧云阶"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false},
              {"upgradeID": 82, "upgradeName": ["天柱"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": true},
              {"upgradeID": 83, "upgradeName": ["门楣"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false},
              {"upgradeID": 89, "upgradeName": ["光环"], "upgradeLevel": 9, "upgradeCost": 70, "isUnlock": false}],
        "1": [{"upgradeID": 84, "upgradeName": ["花园"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false},
              {"upgradeID": 85, "upgradeName": ["喷泉"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false}],
        "2": [{"upgradeID": 86, "upgradeName": ["彩虹"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false}],
        "3": [{"upgradeID": 87, "upgradeName": ["宫殿"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false},
              {"upgradeID": 88, "upgradeName": ["金顶"], "upgradeLevel": 7, "upgradeCost": 70, "isUnlock": false}]
      }
    })";
    const struct {
        int version;
        bool refreshed;
    } cases[] = {{1, true}, {2, true}, {0, true} /* version lost with the preferences */, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        WriteCopy(copy);
        PlayerPrefs::SetInt("CreateBuildSceneData", c.version);
        Restart();
        log_->Clear();
        const BuildSceneData before = BuildSceneData::Parse(copy, "copy");
        const BuildSceneData shipped = BuildSceneData::Parse(kShipped, "shipped");
        const BuildSceneData& loaded = Model().buildSceneData;

        EXPECT_EQ(Version(), 3);
        EXPECT_EQ(Flags(loaded.heavenUpgrades), Flags(before.heavenUpgrades));
        EXPECT_EQ(Flags(loaded.hellUpgrades), Flags(before.hellUpgrades));
        const auto& item = loaded.heavenUpgrades.at(0)[0];
        EXPECT_EQ(item.upgradeID, 81);
        EXPECT_EQ(item.upgradeName, std::vector<std::string>{"旧云阶"});
        EXPECT_EQ(loaded.hellUpgrades.at(5)[0].upgradeName, std::vector<std::string>{"旧火坑"});
        for (auto place : {&BuildSceneData::heavenUpgrades, &BuildSceneData::hellUpgrades})
            for (const auto& [key, items] : loaded.*place)
                for (size_t i = 0; i < items.size(); ++i) {
                    const auto& want = c.refreshed ? (shipped.*place).at(key)[i] : (before.*place).at(key)[i];
                    EXPECT_EQ(items[i].upgradeCost, want.upgradeCost) << key << "/" << i;
                    EXPECT_EQ(items[i].upgradeLevel, want.upgradeLevel) << key << "/" << i;
                }
        EXPECT_EQ(CopyOnDisk(), loaded) << "the merged data is what the file holds";
        EXPECT_TRUE(log_->Errors().empty());
    }
}

TEST_F(BuildDataTest, TheChoosersSkipWhatEarlierOnesChoseAndAGroupBehindAnItemNotForSale) {
    BuildDataModel& model = Model();
    model.SetLoadBuildSceneType(LoadBuildSceneType::Heaven);
    model.BuildUnlock(0, 0);
    model.BuildUnlock(3, 0);
    int key = 7, index = 7;
    struct Choice {
        int key, index;
        bool operator==(const Choice&) const = default;
    };
    auto one = [&](int level) { model.GetOneKey(key, index, level); return Choice{key, index}; };
    auto two = [&](int level, bool forSale) {
        EXPECT_EQ(model.GetTowKey(key, index, level), forSale);
        return Choice{key, index};
    };
    auto lock = [&](int level) { model.GetLockKey(key, index, level); return Choice{key, index}; };

    // Group 0's first open item is not for sale, so the first choice passes over group 0 and
    // takes group 1's second item (its first needs level 9); the second choice may still
    // offer group 0's -1 item; the locked button names group 3's level-6 item.
    EXPECT_EQ(one(5), (Choice{1, 1}));
    EXPECT_EQ(two(5, false), (Choice{0, 1}));
    EXPECT_EQ(lock(5), (Choice{3, 1})) << "groups 0 and 1 are taken; group 2 has nothing above the level";
    EXPECT_EQ(model.buildKey_1, 1);
    EXPECT_EQ(model.buildKey_2, 0);

    model.BuildUnlock(1, 1);
    EXPECT_EQ(one(5), (Choice{2, 0}));
    EXPECT_EQ(two(5, false), (Choice{0, 1}));
    EXPECT_EQ(lock(5), (Choice{1, 0})) << "group 1 is free again and waits for level 9";

    // At level 6 group 3 opens; the first choice keeps to file order.
    model.BuildUnlock(2, 0);
    EXPECT_EQ(one(6), (Choice{3, 1}));
    EXPECT_EQ(two(6, false), (Choice{0, 1}));

    // Everything built: nothing to offer; the locked button still names an item above the
    // level, built or not, and nothing once the level is above them all.
    model.BuildUnlock(0, 1);
    model.BuildUnlock(0, 2);
    model.BuildUnlock(0, 3);
    model.BuildUnlock(1, 0);
    model.BuildUnlock(3, 1);
    EXPECT_EQ(one(6), (Choice{-1, -1}));
    EXPECT_EQ(model.buildKey_1, -1);
    EXPECT_EQ(two(6, false), (Choice{-1, -1}));
    EXPECT_EQ(model.buildKey_2, -1);
    EXPECT_EQ(lock(6), (Choice{0, 3}));
    EXPECT_EQ(lock(7), (Choice{1, 0}));
    EXPECT_EQ(lock(9), (Choice{-1, -1}));

    // Each place answers for itself, its groups in file order (5 before 2).
    model.SetLoadBuildSceneType(LoadBuildSceneType::Hell);
    EXPECT_EQ(one(1), (Choice{5, 0}));
    EXPECT_EQ(two(1, true), (Choice{2, 0}));
    EXPECT_EQ(lock(1), (Choice{-1, -1}));
}

TEST_F(BuildDataTest, ABuildIsKeptAcrossARestartAndABadPositionChangesNothing) {
    {
        BuildDataModel& model = Model();
        model.SetLoadBuildSceneType(LoadBuildSceneType::Hell);
        model.BuildUnlock(2, 0);
        model.SetLoadBuildSceneType(LoadBuildSceneType::Heaven);
        model.BuildUnlock(1, 1);
        const BuildSceneData before = model.buildSceneData;
        EXPECT_THROW(model.BuildUnlock(4, 0), std::out_of_range);
        EXPECT_THROW(model.BuildUnlock(1, 2), std::out_of_range);
        EXPECT_THROW(model.BuildUnlock(1, -1), std::out_of_range);
        EXPECT_EQ(model.buildSceneData, before);
        EXPECT_TRUE(model.SaveData());
        EXPECT_TRUE(FilesInCopyFolder(".tmp-").empty());
    }
    Restart();
    const BuildSceneData& loaded = Model().buildSceneData;
    EXPECT_EQ(Flags(loaded.hellUpgrades), (std::vector<std::vector<bool>>{{false}, {true}}));
    EXPECT_EQ(Flags(loaded.heavenUpgrades),
              (std::vector<std::vector<bool>>{{false, false, false, false}, {false, true}, {false}, {false, false}}));
    EXPECT_EQ(Keys(loaded.hellUpgrades), (std::vector<int>{5, 2})) << "file order survives the round trip";
    EXPECT_EQ(Version(), 3);
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(BuildDataTest, ARedDotNeedsAnUnbuiltItemOfAReachedLevelThatTheCoinsOfItsKindCover) {
    // One Heaven item and one Hell item, each 50 coins from level 4.
    WriteShipped(R"({"hellUpgrades": {"0": [{"upgradeLevel": 4, "upgradeCost": 50}]},
                     "heavenUpgrades": {"0": [{"upgradeLevel": 4, "upgradeCost": 50}]}})");
    const struct {
        const char* what;
        int angel, devil, level;
        bool built, heaven, hell;
    } cases[] = {
        {"both covered", 50, 50, 4, false, true, true},
        {"one coin short", 49, 50, 4, false, false, true},
        {"devil coins do not pay for Heaven", 0, 500, 4, false, false, true},
        {"level not reached", 500, 500, 3, false, false, false},
        {"already built", 500, 500, 9, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(CopyPath().parent_path());
        PlayerPrefs::DeleteAll();
        Restart();
        BuildDataModel& model = Model();
        auto& coins = *game::ModelManager::GetModel<game::GameDataModel>();
        coins.SetAngelCoin(c.angel);
        coins.SetDevilCoin(c.devil);
        game::GameDataModel::SetLevelNnmber(c.level);
        if (c.built) {
            model.buildSceneData.heavenUpgrades.at(0)[0].isUnlock = true;
            model.buildSceneData.hellUpgrades.at(0)[0].isUnlock = true;
        }
        EXPECT_EQ(model.IsShowAngelRedDot(), c.heaven);
        EXPECT_EQ(model.IsShowDevilRedDot(), c.hell);
    }
}

TEST_F(BuildDataTest, ADamagedCopyIsSetAsideAndRebuiltWithTheBuiltItemsThatStillRead) {
    const std::string truncated = std::string(kShipped).substr(0, 300);
    // Readable flags around a price of the wrong kind, and a Hell flag that is not a flag.
    const std::string wrongKind = R"({
      "hellUpgrades": {"5": [{"isUnlock": "yes"}], "2": [{"isUnlock": true}]},
      "heavenUpgrades": {"0": [{"upgradeCost": "cheap", "isUnlock": true}, {"isUnlock": false}, {"isUnlock": true}],
                         "3": [{"isUnlock": true}, {"isUnlock": true}, {"isUnlock": true}],
                         "9": [{"isUnlock": true}]}
    })";
    // Valid, but Hell, two Heaven groups and most of a third are gone; a group only the
    // player has goes after the shipped ones.
    const std::string lacksGroups = R"({"heavenUpgrades": {"7": [{"upgradeCost": 1, "isUnlock": true}],
        "0": [{"upgradeID": 1, "upgradeName": ["云阶"], "upgradeLevel": 1, "upgradeCost": 10, "isUnlock": true}],
        "1": [{"upgradeID": 4, "upgradeName": ["花园"], "upgradeLevel": 9, "upgradeCost": 20, "isUnlock": false},
              {"upgradeID": 5, "upgradeName": ["喷泉"], "upgradeLevel": 1, "upgradeCost": 30, "isUnlock": true}]}})";
    using Flags2 = std::vector<std::vector<bool>>;
    const Flags2 none = {{false, false, false, false}, {false, false}, {false}, {false, false}};
    const std::vector<int> shippedKeys = {0, 1, 2, 3};
    const struct {
        const char* what;
        std::function<void()> damage;
        bool setAside, isError;
        std::vector<int> heavenKeys;
        Flags2 heaven;
        Flags2 hell;
    } cases[] = {
        {"not JSON", [&] { WriteCopy(truncated); }, true, true, shippedKeys, none, {{false}, {false}}},
        {"a value of the wrong kind", [&] { WriteCopy(wrongKind); }, true, true, shippedKeys,
         {{true, false, true, false}, {false, false}, {false}, {true, true}}, {{false}, {true}}},
        {"groups missing", [&] { WriteCopy(lacksGroups); }, false, false, {0, 1, 2, 3, 7},
         {{true, false, false, false}, {false, true}, {false}, {false, false}, {true}}, {{false}, {false}}},
        {"a number too large for a double",
         [&] { WriteCopy(R"({"heavenUpgrades": {"0": [{"isUnlock": true, "upgradeCost": 1e400}]}})"); }, true, true,
         shippedKeys, none, {{false}, {false}}},
        {"nested 50,000 deep",
         [&] { WriteCopy(R"({"heavenUpgrades": {"0": [{"isUnlock": true, "upgradeName": )" + std::string(50000, '[')); },
         true, true, shippedKeys, none, {{false}, {false}}},
        {"missing", [] {}, false, true, shippedKeys, none, {{false}, {false}}},
        {"a folder in its place", [&] { fs::create_directories(CopyPath() / "x"); }, true, true, shippedKeys, none,
         {{false}, {false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(CopyPath().parent_path());
        fs::create_directories(CopyPath().parent_path());
        c.damage();
        const std::string original = fs::is_regular_file(CopyPath()) ? ReadText(CopyPath()) : "";
        PlayerPrefs::SetInt("CreateBuildSceneData", 3);
        Restart();
        log_->Clear();
        const BuildSceneData& loaded = Model().buildSceneData;

        EXPECT_EQ(Flags(loaded.heavenUpgrades), c.heaven);
        EXPECT_EQ(Flags(loaded.hellUpgrades), c.hell);
        EXPECT_EQ(Keys(loaded.heavenUpgrades), c.heavenKeys) << "in the shipped order";
        EXPECT_EQ(loaded.heavenUpgrades.at(2)[0].upgradeName, (std::vector<std::string>{"彩虹", "星灯"}));
        ASSERT_TRUE(fs::is_regular_file(CopyPath()));
        EXPECT_EQ(CopyOnDisk(), loaded);
        EXPECT_EQ(Version(), 3);

        auto aside = FilesInCopyFolder(".damaged-");
        ASSERT_EQ(aside.size(), c.setAside ? 1u : 0u);
        if (c.setAside && !original.empty()) {
            EXPECT_EQ(ReadText(aside[0]), original) << "kept byte for byte";
        }
        auto errors = log_->Errors();
        ASSERT_EQ(errors.size(), c.isError ? 1u : 0u);
        if (c.isError) {
            EXPECT_NE(errors[0].find(CopyPath().string()), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("rebuilt it from the shipped build data"), std::string::npos) << errors[0];
            if (c.setAside) {
                EXPECT_NE(errors[0].find("kept it as Build Scene Data.json.damaged-"), std::string::npos);
            }
        } else {
            EXPECT_TRUE(log_->Contains("lacked 8 items")) << "both Hell items and six of Heaven's";
        }

        // Mended for good: the next start reads the rebuilt copy without a word.
        const BuildSceneData mended = loaded;
        Restart();
        log_->Clear();
        EXPECT_EQ(Model().buildSceneData, mended);
        EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
    }
}

// The player's copy is one checked line per item: a byte changed or the tail cut anywhere
// costs the built flags of the lines it touched and nothing else.
TEST_F(BuildDataTest, DamageAnywhereInTheCopyCostsOnlyTheItemsOnTheLinesItHit) {
    BuildSceneData built = BuildSceneData::Parse(kShipped, "shipped");
    for (auto* place : {&built.heavenUpgrades, &built.hellUpgrades})
        for (auto& [key, items] : *place)
            for (auto& item : items) item.isUnlock = true;
    const BuildSceneData shipped = BuildSceneData::Parse(kShipped, "shipped");
    const std::string text = BuildDataModel::EncodeCopy(built);

    // Line n (from 0) spans [starts[n], starts[n + 1]); line 0 is the header, then Hell's items
    // and Heaven's in order.
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    auto lineOf = [&](size_t at) { return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1; };
    // Line 1 + n holds item n, in the copy's order: Hell's groups, then Heaven's.
    struct Where {
        bool heaven;
        int key;
        size_t index;
    };
    std::vector<Where> items;
    for (bool heaven : {false, true})
        for (const auto& [key, list] : heaven ? built.heavenUpgrades : built.hellUpgrades)
            for (size_t i = 0; i < list.size(); ++i) items.push_back({heaven, key, i});
    ASSERT_EQ(items.size() + 2, starts.size()) << "a header, one line per item, and the end";

    auto check = [&](const std::string& damaged, size_t firstLine, size_t lastLine, const std::string& what) {
        SCOPED_TRACE(what);
        auto decoded = BuildDataModel::DecodeCopy(damaged, &shipped, "copy");
        if (!decoded.problem.empty()) {
            // Only a copy cut inside its header has nothing left to read.
            EXPECT_LT(damaged.size(), starts[1]) << decoded.problem;
            return;
        }
        size_t lost = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            const Where& w = items[n];
            const auto& groups = w.heaven ? decoded.data.heavenUpgrades : decoded.data.hellUpgrades;
            auto group = groups.find(w.key);
            const bool kept = group != groups.end() && w.index < group->second.size() &&
                              group->second[w.index] == (w.heaven ? built.heavenUpgrades : built.hellUpgrades).at(w.key)[w.index];
            if (kept) continue;
            ++lost;
            EXPECT_TRUE(n + 1 >= firstLine && n + 1 <= lastLine) << "the item on line " << n + 1 << " was lost";
        }
        EXPECT_LE(lost, lastLine - firstLine + 1);
        // A changed byte always breaks its line's check; a cut at a line's end leaves a
        // shorter copy, which a start completes from the shipped data (and says so).
        if (damaged.size() == text.size()) {
            EXPECT_FALSE(decoded.lost.empty()) << "the loss is reported";
        }
    };
    for (size_t at = 0; at < text.size(); ++at) {
        std::string flipped = text;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        // A changed line end joins two lines.
        const size_t line = lineOf(at);
        check(flipped, line, text[at] == '\n' ? line + 1 : line, "byte " + std::to_string(at) + " changed");
    }
    for (size_t at = 0; at + 1 < text.size(); at += 7)
        check(text.substr(0, at), lineOf(at), starts.size(), "cut at " + std::to_string(at));

    // Through a start: what was lost is said, the file kept as it was, the rest read and the
    // copy rewritten whole.
    std::string damaged = text;
    damaged[starts[3] + 5] ^= 0x01;
    WriteCopy(damaged);
    PlayerPrefs::SetInt("CreateBuildSceneData", 3);
    Restart();
    log_->Clear();
    int unbuilt = 0;
    for (const auto* place : {&Model().buildSceneData.hellUpgrades, &Model().buildSceneData.heavenUpgrades})
        for (const auto& [key, list] : *place)
            for (const auto& item : list) unbuilt += item.isUnlock ? 0 : 1;
    EXPECT_EQ(unbuilt, 1) << "the one item of line 3";
    EXPECT_FALSE(Model().buildSceneData.heavenUpgrades.at(items[2].key)[items[2].index].isUnlock);
    auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(CopyPath().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 4"), std::string::npos) << errors[0];
    auto aside = FilesInCopyFolder(".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), damaged);
    EXPECT_EQ(CopyOnDisk(), Model().buildSceneData);
    Restart();
    log_->Clear();
    Model();
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildDataTest, WithoutUsableShippedDataTheModelIsEmptyAndThePlayersCopyIsLeftAlone) {
    auto expectEmpty = [&](BuildDataModel& model) {
        EXPECT_TRUE(model.buildSceneData.heavenUpgrades.empty());
        EXPECT_TRUE(model.buildSceneData.hellUpgrades.empty());
        int key = 0, index = 0;
        model.GetOneKey(key, index, 99);
        EXPECT_EQ(key, -1);
        EXPECT_FALSE(model.GetTowKey(key, index, 99));
        model.GetLockKey(key, index, 0);
        EXPECT_EQ(key, -1);
        EXPECT_FALSE(model.IsShowAngelRedDot());
        EXPECT_FALSE(model.IsShowDevilRedDot());
    };

    // Missing: a warning, as for every content root without build data; nothing is written.
    fs::remove(root_ / "ConfigFolder" / "Build Scene Data.json");
    Restart();
    expectEmpty(Model());
    EXPECT_TRUE(log_->Errors().empty());
    EXPECT_TRUE(log_->Contains("ConfigFolder/Build Scene Data"));
    EXPECT_FALSE(fs::exists(CopyPath()));
    EXPECT_EQ(PlayerPrefs::GetInt("CreateBuildSceneData", 0), 0) << "the first start is tried again";

    // Damaged: an error naming the resource.
    WriteShipped(R"({"heavenUpgrades": {"0": [{"upgradeCost": true}]}})");
    Restart();
    expectEmpty(Model());
    ASSERT_EQ(log_->Errors().size(), 1u);
    EXPECT_NE(log_->Errors()[0].find("\"upgradeCost\""), std::string::npos) << log_->Errors()[0];
    EXPECT_FALSE(fs::exists(CopyPath()));

    // A good copy is used as it stands.
    const std::string copy = R"({"hellUpgrades": {}, "heavenUpgrades": {"0": [{"upgradeCost": 10, "isUnlock": true}]}})";
    WriteCopy(copy);
    PlayerPrefs::SetInt("CreateBuildSceneData", 1);
    Restart();
    EXPECT_TRUE(Model().buildSceneData.heavenUpgrades.at(0)[0].isUnlock);
    EXPECT_EQ(ReadText(CopyPath()), copy);
    EXPECT_EQ(Version(), 1) << "the refresh waits for shipped data to refresh from";

    // A damaged copy with nothing to rebuild it from stays untouched, even by a save.
    WriteCopy("{\"heavenUpgrades\": {\"0\": [{\"isUnlock\": tru");
    fs::remove(root_ / "ConfigFolder" / "Build Scene Data.json");
    Restart();
    log_->Clear();
    BuildDataModel& model = Model();
    expectEmpty(model);
    EXPECT_FALSE(model.SaveData());
    EXPECT_EQ(ReadText(CopyPath()), "{\"heavenUpgrades\": {\"0\": [{\"isUnlock\": tru");
    EXPECT_TRUE(FilesInCopyFolder(".damaged-").empty());
    EXPECT_EQ(log_->Errors().size(), 2u) << "the load and the refused save";
}

}  // namespace
