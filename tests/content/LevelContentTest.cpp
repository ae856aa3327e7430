// The shipped levels against the shipped models: every level file parses, builds into the level
// scene through the loader without an error or a missing picture, names only models that exist,
// and is a playable road (door pairs with a good and a bad side, a marked end turn, a run of a
// sensible length).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneDataManager.h"
#include "game/objects/DoorBase.h"
#include "game/objects/TerminalPoint.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using game::GameSceneData;
using game::GameSceneDataManager;

namespace {

constexpr float kRunnerSpeed = 12;  // units a second on the road, the runner's default

class LevelContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        content::RegisterContent(eng());
        game::AllGameSceneData::Clear();
    }
    void TearDown() override {
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }

    static std::vector<std::string> Levels() {
        game::GameDataModel model;
        std::vector<std::string> names(model.sceneNames.begin(), model.sceneNames.end());
        names.push_back(GameSceneDataManager::kVideo3Level);
        return names;
    }
    bool Has(const std::string& prefab) { return eng().resources().prefabs.Find(prefab) != nullptr; }

    static size_t Built(const engine::Transform& frame, const char* group) {
        const engine::Transform* g = frame.Find(group);
        return g ? static_cast<size_t>(g->childCount()) : 0;
    }
};

TEST_F(LevelContentTest, EveryLevelBuildsWithEveryObjectInItsGroup) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        std::shared_ptr<const GameSceneData> data;
        ASSERT_NO_THROW(data = game::AllGameSceneData::GetData(level));
        log_->Clear();
        GameSceneDataManager manager;
        ASSERT_NO_THROW(manager.Read(level, 0));
        EXPECT_TRUE(log_->Errors().empty());
        EXPECT_FALSE(log_->Contains("no picture"));
        const engine::Transform& frame = *manager.sdBase;
        for (const GameSceneDataManager::Step& step : GameSceneDataManager::Steps()) {
            if (step.group.empty()) continue;
            EXPECT_NE(frame.Find(step.group), nullptr) << "frame group " << step.group;
        }
        EXPECT_EQ(Built(frame, "Roads"), data->roadDatas.size());
        EXPECT_EQ(Built(frame, "Door"), data->doorBaseDatas.size());
        EXPECT_EQ(Built(frame, "DevilRole"), data->devilRoleDatas.size());
        EXPECT_EQ(Built(frame, "Pool"), data->poolDatas.size());
        EXPECT_EQ(Built(frame, "Bridge"), data->bridgeDatas.size());
        EXPECT_EQ(Built(frame, "JumpTrigger"), data->jumpTriggerDatas.size());
        // Each turn brings its trigger and the origin of the road after it.
        EXPECT_EQ(Built(frame, "TurnTrigger"), 2 * data->turnTriggerDatas.size());
        EXPECT_EQ(Built(frame, "Wings"), data->wingDatas.size());
        ASSERT_NE(manager.terminalPoint(), nullptr);
        // The end wings were drawn from the shipped sets.
        EXPECT_GT(manager.wings.size(), data->wingDatas.size());
        // The game-over volume sits under the road.
        EXPECT_LT(frame.Find("GameOverTrigger")->position().y, -1.0f);
    }
}

// What the authoring tool saves from a freshly built level is the level as shipped: every
// record the loader builds is read back from the scene, none lost, none changed.
TEST_F(LevelContentTest, EveryLevelCapturedAfterItsBuildIsItsFile) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        GameSceneDataManager manager;
        ASSERT_NO_THROW(manager.Read(level, 0));
        testing_support::ExpectJsonNear(manager.Capture().ToJson(), manager.gsData->ToJson());
    }
}

TEST_F(LevelContentTest, EveryNameALevelUsesExists) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        auto data = game::AllGameSceneData::GetData(level);
        for (const auto& road : data->roadDatas) {
            EXPECT_TRUE(Has("Roads/" + road.name)) << road.name;
            EXPECT_FALSE(road.roatMaterial.empty()) << road.name;
            for (const auto& material : road.roatMaterial)
                EXPECT_NE(eng().resources().materials.Find("Materials/" + material), nullptr) << material;
        }
        for (const auto& floor : data->floorDatas) EXPECT_TRUE(Has("Floors/" + floor.name)) << floor.name;
        for (const auto& door : data->doorBaseDatas) {
            for (const auto& reward : door.rewardsDatas) EXPECT_TRUE(Has("ElseFolder/" + reward.name)) << reward.name;
            for (const auto& d : door.doorDatas)
                EXPECT_NE(eng().resources().sprites.Find("Sprite/" + d.spriteName), nullptr) << d.spriteName;
        }
    }
    // The models the loader names itself, whichever level it builds.
    for (const GameSceneDataManager::Step& step : GameSceneDataManager::Steps()) {
        std::stringstream choices(step.model);
        for (std::string model; std::getline(choices, model, '|');) {
            model.erase(0, model.find_first_not_of(' '));
            model.erase(model.find_last_not_of(' ') + 1);
            if (model.empty() || model.find('<') != std::string::npos) continue;  // named by the level or the skin
            EXPECT_TRUE(Has(step.folder + "/" + model)) << step.folder << "/" << model;
        }
    }
}

TEST_F(LevelContentTest, DoorPairsOfferOneGoodAndOneBadDeed) {
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        auto data = game::AllGameSceneData::GetData(level);
        EXPECT_GE(data->doorBaseDatas.size(), 4u);
        EXPECT_LE(data->doorBaseDatas.size(), 8u);
        for (const auto& door : data->doorBaseDatas) {
            ASSERT_EQ(door.doorDatas.size(), 2u) << door.titleText;
            const auto& a = door.doorDatas[0];
            const auto& b = door.doorDatas[1];
            EXPECT_FALSE(a.titleText.empty());
            EXPECT_FALSE(b.titleText.empty());
            EXPECT_NE(a.titleText, b.titleText);
            // One side good, the other bad, by a step large enough to move the meter.
            EXPECT_LT(a.score * b.score, 0) << a.titleText << " / " << b.titleText;
            EXPECT_GE(std::abs(a.score), 5);
            EXPECT_GE(std::abs(b.score), 5);
        }
    }
}

TEST_F(LevelContentTest, LevelsAreCompleteRoadsOfAPlayableLength) {
    int withTurns = 0;
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        auto data = game::AllGameSceneData::GetData(level);
        ASSERT_FALSE(data->roadDatas.empty());
        // The run follows the road pieces in order and ends at the end object.
        float length = 0;
        const auto at = [](const game::TransformData& t) { return t.position.GetVector3(); };
        for (size_t i = 1; i < data->roadDatas.size(); ++i)
            length += glm::length(at(data->roadDatas[i].transformData) - at(data->roadDatas[i - 1].transformData));
        length += glm::length(at(data->endGameObject) - at(data->roadDatas.back().transformData));
        EXPECT_GE(length / kRunnerSpeed, 35.0f);
        EXPECT_LE(length / kRunnerSpeed, 60.0f);

        std::set<int> wings, figures, takeOffs;
        for (const auto& w : data->wingDatas) wings.insert(static_cast<int>(w.wingType));
        for (const auto& f : data->devilRoleDatas) figures.insert(static_cast<int>(f.roleType));
        for (const auto& j : data->jumpTriggerDatas) takeOffs.insert(static_cast<int>(j.moveState));
        EXPECT_EQ(wings.size(), 4u);
        EXPECT_EQ(figures.size(), 3u);
        EXPECT_TRUE(takeOffs.count(static_cast<int>(game::MoveState::Jump)));
        EXPECT_TRUE(takeOffs.count(static_cast<int>(game::MoveState::AngelSky)));
        EXPECT_TRUE(takeOffs.count(static_cast<int>(game::MoveState::Fall)));
        EXPECT_FALSE(data->poolDatas.empty());
        EXPECT_FALSE(data->bridgeDatas.empty());

        // Only the last turn leads to the end.
        const auto& turns = data->turnTriggerDatas;
        if (!turns.empty()) {
            ++withTurns;
            for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i].isEndTurnACorner, i + 1 == turns.size()) << i;
        }
    }
    EXPECT_GE(withTurns, 5);
}

TEST_F(LevelContentTest, EndDataHoldsFourSetsOfWings) {
    auto text = eng().resources().LoadText("ConfigFolder/EndData");
    ASSERT_TRUE(text.has_value());
    game::EndGameData end = game::EndGameData::Load();
    ASSERT_GE(end.endDatas.size(), 4u);
    for (const auto& [name, set] : end.endDatas) EXPECT_FALSE(set.wingDatas.empty()) << name;
}

// The level that swaps in the second drifting cloud has enough clouds for it to show.
TEST_F(LevelContentTest, TheSecondCloudLevelHasMoreThanThreeClouds) {
    auto data = game::AllGameSceneData::GetData(GameSceneDataManager::kVideo3Level);
    EXPECT_GE(data->moveCloudDatas.size(), 4u);
}

}  // namespace
