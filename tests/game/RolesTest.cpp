// Roles: the walk of the role id through the table and its wrap, loading the table, and the
// table the game ships with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerRoleModel.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;
using game::LevelTargetType;
using game::PlayerRoleData;
using game::PlayerRoleModel;

// Checks how the stored role id selects a role, how the table is read and written, and what the
// shipped table contains. The id lives in PlayerPrefs under RoleDatasIndex and links the parts:
// SetRoleDatasIndex writes it, GetRoleDtat looks it up in its model's table and may reset it to 0,
// and LoadNextSceneData moves it on. Small tables are built in memory, damaged ones are written to
// a resource folder of the test, and the last fixture loads the shipped content.
PlayerRoleModel TableWithIds(std::initializer_list<int> ids) {
    PlayerRoleModel model;
    for (int id : ids)
        model.playerRoleDatas.emplace_back(id, "role" + std::to_string(id), 30, "", "", 50, LevelTargetType::Heaven, id);
    return model;
}

class RolesTest : public testing_support::EngineTest {};

TEST_F(RolesTest, TheStoredIdPicksTheRoleWithThatIdAndStartsOverWhenNoneMatches) {
    const struct {
        std::initializer_list<int> ids;
        int stored;
        int role;         // position of the role returned
        int storedAfter;
    } table[] = {
        {{0, 1, 2}, 0, 0, 0},
        {{0, 1, 2}, 1, 1, 1},
        {{0, 1, 2}, 2, 2, 2},
        {{0, 1, 2}, 3, 0, 0},   // past the last role
        {{0, 1, 2}, -4, 0, 0},
        {{5, 6, 7}, 5, 0, 0},   // a match on the first role also starts the count over
        {{5, 6, 7}, 6, 1, 6},
        {{3, 9, 9}, 9, 1, 9},   // the first match wins
        {{4}, 4, 0, 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        PlayerRoleModel model = TableWithIds(c.ids);
        PlayerRoleModel::SetRoleDatasIndex(c.stored);
        EXPECT_EQ(model.GetRoleDtat(), model.playerRoleDatas[static_cast<size_t>(c.role)]);
        // The fallback of -99 occurs in no row, so a key that was never stored cannot pass for a
        // correct result.
        EXPECT_EQ(PlayerPrefs::GetInt("RoleDatasIndex", -99), c.storedAfter);
    }
}

TEST_F(RolesTest, WinningMovesToTheNextRoleAndAfterTheLastBackToTheFirst) {
    // This table is separate from the one inside the game model; the two meet only in the stored
    // id. Starting at 1, the ids run 1, 2, then 3, which matches no role, so the lookup falls back
    // to role 0 and stores 0 again.
    PlayerRoleModel roles = TableWithIds({0, 1, 2});
    auto& game = *game::ModelManager::GetModel<game::GameDataModel>();
    PlayerRoleModel::SetRoleDatasIndex(1);
    std::vector<int> played;
    for (int level = 0; level < 6; ++level) {
        played.push_back(roles.GetRoleDtat().roleModelID);
        game.LoadNextSceneData();
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

TEST_F(RolesTest, AnEmptyTableFailsWhenARoleIsAskedFor) {
    PlayerRoleModel none;
    try {
        none.GetRoleDtat();
        // Reached only if nothing was thrown; the catch below expects the message to name the
        // table.
        ADD_FAILURE() << "a role from an empty table";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Character Data"), std::string::npos) << e.what();
    }
}

// A resource root of the test's own, for tables that are missing or damaged.
class RoleTableFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::path(dataDir_) / "resources";
        std::filesystem::create_directories(root_ / "ConfigFolder");
        auto config = Config();
        config.resourcesDir = root_.string();
        StartEngine(config);
    }
    void WriteTable(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the cache is cleared; without clearing, a later load could be answered from the
        // cache.
        std::ofstream(root_ / "ConfigFolder" / "Character Data.json") << text;
        eng().resources().ClearCache();
    }
    std::filesystem::path root_;
};

TEST_F(RoleTableFileTest, ATableThatCannotBeReadKeepsTheRolesThereWere) {
    PlayerRoleModel model;
    model.Load();  // missing: a warning, no roles, no error
    EXPECT_TRUE(model.playerRoleDatas.empty());
    EXPECT_TRUE(log_->Errors().empty());
    EXPECT_TRUE(log_->Contains("Character Data"));

    WriteTable(R"([{"roleModelID": 0, "roleName": "甲", "roleSexIsM": true, "levelTargetType": 1},
                   {"roleModelID": 1, "roleName": "乙", "roleAge": null}])");
    model.Load();
    ASSERT_EQ(model.playerRoleDatas.size(), 2u);
    EXPECT_TRUE(model.playerRoleDatas[0].roleSexIsM);
    EXPECT_EQ(model.playerRoleDatas[0].levelTargetType, LevelTargetType::Hell);
    // Absent values take defaults: the second record's null age reads as 0, and without a
    // levelTargetType it becomes Heaven.
    EXPECT_EQ(model.playerRoleDatas[1].roleAge, 0);
    EXPECT_EQ(model.playerRoleDatas[1].levelTargetType, LevelTargetType::Heaven);

    // Damaged: logged with the file, the record and the key; the two roles stay.
    WriteTable(R"([{"roleModelID": 0}, {"roleModelID": 1, "roleSexIsM": "yes"}])");
    model.Load();
    EXPECT_EQ(model.playerRoleDatas.size(), 2u);
    auto errors = log_->Errors();
    // The missing and the good table logged no error, so this is the first one. The index [1]
    // counts from 0 and points at the second record.
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : {"ConfigFolder/Character Data", "PlayerRoleData", "\"roleSexIsM\"", "[1]"})
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];

    WriteTable(R"({"roleModelID": 0})");
    model.Load();
    EXPECT_EQ(log_->Errors().size(), 2u) << "an object where the list belongs";
    EXPECT_EQ(model.playerRoleDatas.size(), 2u);
}

TEST_F(RoleTableFileTest, ARoleIsWrittenWithTheTablesKeysInOrder) {
    PlayerRoleData role(3, "张三", 40, "故事", "一句话", 35, LevelTargetType::Hell, 3);
    role.roleSexIsM = true;
    // The role is wrapped in an array because the loader expects a list of records, even for one.
    const std::string text = game::OrderedJson::array({role.ToJson()}).dump(2);
    WriteTable(text);
    PlayerRoleModel model;
    model.Load();
    ASSERT_EQ(model.playerRoleDatas.size(), 1u);
    EXPECT_EQ(model.playerRoleDatas[0], role);
    const game::OrderedJson written = role.ToJson();
    std::vector<std::string> keys;
    // Walking the object gives the keys in their stored order, so the comparison covers order as
    // well as presence.
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"roleModelID", "roleName", "roleAge", "roleSexIsM", "roleRef",
                                              "roleRef_Chinese", "startNumber", "levelTargetType", "_ID"}));
}

// The game's own table, from the content folder.
class ShippedRolesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
    }
};

TEST_F(ShippedRolesTest, EveryRoleIsPlayableAndTheTableIsVaried) {
    auto& game = *game::ModelManager::GetModel<game::GameDataModel>();
    const auto& roles = game.playerRoleModel.playerRoleDatas;
    EXPECT_TRUE(log_->Errors().empty());
    ASSERT_GE(roles.size(), 12u);

    std::set<int> models, starts;
    bool men = false, women = false, heaven = false, hell = false;
    for (size_t i = 0; i < roles.size(); ++i) {
        const auto& r = roles[i];
        SCOPED_TRACE(r.roleName);
        // Ids count up from 0 in table order, so winning walks through every role.
        EXPECT_EQ(r.roleModelID, static_cast<int>(i));
        // insert reports false for an id already seen. Together with the range checks below, this
        // makes the _ID values a rearrangement of 0 to size - 1.
        EXPECT_TRUE(models.insert(r._ID).second) << "one model per role";
        EXPECT_GE(r._ID, 0);
        EXPECT_LT(r._ID, static_cast<int>(roles.size()));
        EXPECT_FALSE(r.roleName.empty());
        EXPECT_FALSE(r.roleRef.empty());
        EXPECT_GE(r.roleAge, 16);
        EXPECT_LE(r.roleAge, 100);
        EXPECT_GE(r.startNumber, 10);
        EXPECT_LE(r.startNumber, 90);
        starts.insert(r.startNumber);
        (r.roleSexIsM ? men : women) = true;
        (r.levelTargetType == LevelTargetType::Heaven ? heaven : hell) = true;
    }
    EXPECT_TRUE(men && women);
    EXPECT_TRUE(heaven && hell);
    // The starts must lie on both sides of 50. The set is sorted, so its first and last entries
    // are the smallest and largest.
    EXPECT_LT(*starts.begin(), 50);
    EXPECT_GE(*starts.rbegin(), 50);

    // From a fresh start, winning level after level meets every role once, then the first again.
    std::vector<int> met;
    // The condition is <= to play one level more than there are roles: with 12 roles, 13 ids are
    // collected, and the last must be 0 again. It is removed before the distinct ids are counted.
    for (size_t level = 0; level <= roles.size(); ++level) {
        met.push_back(game.playerRoleModel.GetRoleDtat().roleModelID);
        game.LoadNextSceneData();
    }
    EXPECT_EQ(met.back(), 0);
    met.pop_back();
    EXPECT_EQ(std::set<int>(met.begin(), met.end()).size(), roles.size());
}

}  // namespace
