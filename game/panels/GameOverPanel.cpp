/*
 * Shows the number of the failed level and, when the button is pressed, reports the failure,
 * closes the panels and reloads the active scene.
 */
#include "game/panels/GameOverPanel.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/player/GameDataModel.h"
#include "game/services/PublisherSdk.h"

namespace game {

void GameOverPanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    resetSceneButton->AddListener([this] { Level_Reset(); });
}

void GameOverPanel::Show() {
    UIBase::Show();
    PanelAnimate(ani.get(), "Show");
    if (levelText) levelText->text = "关卡 " + std::to_string(GameDataModel::LevelNnmber());
}

void GameOverPanel::Hide() {
    UIBase::Hide();
    PanelAnimateOut(ani.get());
}

void GameOverPanel::Level_Reset() {
    // The failure is reported on the press, so showing the panel sends nothing by itself.
    Services::Analytics().ProgressionEvent(ProgressionStatus::Fail, AnalyticsLevelId(GameDataModel::LevelNnmber()));
    UIManager& ui = UIManager::Instance();
    ui.CloseUI(PanelName::GameOverPanel);
    ui.CloseUI(PanelName::SlotMachinePanel);
    // Straight back into the same scene, without the loading screen.
    engine::Engine& engine = engine::Engine::Get();
    // Taking the name from the active scene restarts whichever level was being played, with no
    // lookup of the level number.
    engine.LoadScene(engine.activeScene().name());
    PanelHaptic(engine::HapticType::Selection);
}


}  // namespace game
