// The shipped level scene: what stands in "Player Game Scene" once it has loaded, ready for
// the first touch: the level from the current level file, the player dressed in the current
// role with the role's starting score, and the camera rig on its start shot.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/render/Animator.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/MainGameSceneScript.h"
#include "game/panels/HearSlider.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class LevelSceneContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartShippedGame();
    }
    void Enter(int level) {
        game::GameDataModel::SetSceneIndex(level);
        eng().LoadScene("Player Game Scene");
        Frames(2);
    }
};

TEST_F(LevelSceneContentTest, ThePlayerStandsInTheRoleWithTheRigOnItsStartShot) {
    Enter(3);
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    auto* controller = player->GetComponent<game::PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->movement.get(), player->GetComponent<engine::CharacterMotion>());
    for (auto* ref : {&controller->cameraFollowPoint, &controller->roadOrigin, &controller->mistTransform,
                      &controller->CM_Vcam1_Follow, &controller->lightT})
        EXPECT_TRUE(*ref);

    // The rig: the main and the start camera on, the end and the fall camera off; the start
    // shot drives the camera until the run starts.
    ASSERT_TRUE(controller->CM_Vcam1 && controller->CM_Vcam2 && controller->CM_Vcam3 && controller->CM_Vcam4);
    EXPECT_TRUE(controller->CM_Vcam1->activeSelf());
    EXPECT_FALSE(controller->CM_Vcam2->activeSelf());
    EXPECT_TRUE(controller->CM_Vcam3->activeSelf());
    EXPECT_FALSE(controller->CM_Vcam4->activeSelf());
    auto* brain = eng().GetModule<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(&brain->activeVirtualCamera()->gameObject(), controller->CM_Vcam3.get());

    // Dressed in the current role, scaled up for the road, starting at the role's score.
    auto* data = game::ModelManager::GetModel<game::GameDataModel>();
    game::PlayerRoleData role = data->playerRoleModel.GetRoleDtat();
    ASSERT_TRUE(controller->playerTrans);
    EXPECT_EQ(controller->playerTrans->gameObject().name(), "Player Game Object");
    EXPECT_EQ(controller->playerTrans->parent(), &player->transform());
    EXPECT_FLOAT_EQ(controller->playerTrans->localScale().x, 2.8f);
    EXPECT_TRUE(controller->ani);
    EXPECT_EQ(game::ModelManager::GetModel<game::PlayerModel>()->GetFraction(), role.startNumber);

    // The heart meter opened before the runner woke; it shows the role's band, not the last run's.
    auto& ui = game::UIManager::Instance();
    ASSERT_TRUE(ui.dicUI.count(game::PanelName::HeadStatePanel));
    auto* meter = dynamic_cast<game::HearSlider*>(ui.dicUI[game::PanelName::HeadStatePanel].get());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->showStateText->text, std::string(game::PlayerModel::GetBand(role.startNumber).title));
    EXPECT_FLOAT_EQ(meter->sliderValue, static_cast<float>(100 - role.startNumber));

    // All five panels of the level screen are up, and nothing went wrong on the way.
    for (auto name : {game::PanelName::HeadStatePanel, game::PanelName::RoleDescriptionPanel, game::PanelName::PlayerCoinPanel,
                      game::PanelName::MainPanel, game::PanelName::MainScenePanel})
        EXPECT_TRUE(ui.tempUI.count(name)) << game::PanelNameText(name);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(LevelSceneContentTest, TheCurrentLevelFileIsBuiltAndCounted) {
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        Enter(level);
        game::MainGameSceneScript* script = nullptr;
        for (const auto& object : eng().objects())
            if (auto* s = object->GetComponent<game::MainGameSceneScript>(); s && !object->destroyPending()) script = s;
        ASSERT_TRUE(script && script->gsdManager && script->gsdManager->sdBase);
        auto* data = game::ModelManager::GetModel<game::GameDataModel>();
        EXPECT_EQ(script->gsdManager->fileName(), data->GetSceneName());

        auto level_data = game::AllGameSceneData::GetData(data->GetSceneName());
        int doors = -1, roads = -1, wings = -1, ends = -1, endWings = -1;
        for (const auto& [group, count] : script->gsdManager->BuiltCounts()) {
            if (group == "Door") doors = count;
            if (group == "Roads") roads = count;
            if (group == "Wings") wings = count;
            if (group == "End") ends = count;
            if (group == "EndWings") endWings = count;
            EXPECT_NE(group, "GameOverTrigger");
        }
        EXPECT_EQ(doors, static_cast<int>(level_data->doorBaseDatas.size()));
        EXPECT_EQ(roads, static_cast<int>(level_data->roadDatas.size()));
        EXPECT_EQ(wings, static_cast<int>(level_data->wingDatas.size()));
        EXPECT_EQ(ends, 1);
        EXPECT_GT(endWings, 0);
    }
}

}  // namespace
