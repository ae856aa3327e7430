/*
 * Ties a GameSceneDataManager to the life of the scene's component. Awake builds the level from
 * the scene name and selected skin in the shared GameDataModel, then opens the panels and starts
 * listening for skin changes; each such message sends the current selection to CreateWings, and
 * OnDisable ends the listening and closes the panels.
 */
#include "game/level/MainGameSceneScript.h"

#include "engine/runtime/Engine.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/player/GameDataModel.h"

namespace game {

void MainGameSceneScript::Awake() {
    gameData = ModelManager::GetModel<GameDataModel>();
    gsdManager = std::make_shared<GameSceneDataManager>();
    // A level that cannot be built ends creation here: no panels, no skin listener.
    gsdManager->Read(gameData->GetSceneName(), gameData->angelAndDevilData.selectItemIndex);
    gameData->Load();
    UIManager& ui = UIManager::Instance();
    ui.OpenUI(PanelName::HeadStatePanel);
    ui.OpenUI(PanelName::RoleDescriptionPanel);
    ui.OpenUI(PanelName::PlayerCoinPanel);
    ui.OpenUI(PanelName::MainPanel);
    ui.OpenUI(PanelName::MainScenePanel);
    // Registered last, so the listener can only run once gsdManager exists and its level has been
    // built.
    MsgManager::Add(MsgManagerType::RefreshWingsItem, this, &MainGameSceneScript::RefreshWingItem);
}

void MainGameSceneScript::OnEnable() {
    gameData = ModelManager::GetModel<GameDataModel>();
    gameData->Load();
}

void MainGameSceneScript::OnDisable() {
    // Leaving the scene is never held up: a step that fails skips the rest, silently.
    try {
        // Comes first, so a panel that fails to close can't keep the listener registered.
        MsgManager::Remove(MsgManagerType::RefreshWingsItem, this, &MainGameSceneScript::RefreshWingItem);
        UIManager& ui = UIManager::Instance();
        ui.CloseUI(PanelName::MainPanel);
        ui.CloseUI(PanelName::HeadStatePanel);
        ui.CloseUI(PanelName::PlayerCoinPanel);
        ui.CloseUI(PanelName::MainScenePanel);
        ui.CloseUI(PanelName::RoleDescriptionPanel);
        engine::Engine::Get().CollectGarbage();
    } catch (...) {
    }
}

void MainGameSceneScript::RefreshWingItem(const std::any&) {
    gameData = ModelManager::GetModel<GameDataModel>();
    // The message's own argument is ignored; the skin comes from the model, which must hold the
    // new selection before the message is sent.
    gsdManager->CreateWings(gameData->angelAndDevilData.selectItemIndex);
}

}  // namespace game
