#pragma once
// The level scene's script: builds the current level when the scene is created, opens the
// level screen's panels, rebuilds the wings when the player picks another skin, and closes the
// panels again when the scene is left.
#include <any>
#include <memory>

#include "engine/core/Component.h"
#include "game/level/GameSceneDataManager.h"

namespace game {

class GameDataModel;

class MainGameSceneScript : public engine::Component {
public:
    COMPONENT_CLONE(MainGameSceneScript)
    MainGameSceneScript() = default;
    // A copy builds its own level when it wakes; it shares no loader.
    MainGameSceneScript(const MainGameSceneScript& other) : engine::Component(other) {}

    GameDataModel* gameData = nullptr;
    std::shared_ptr<GameSceneDataManager> gsdManager;  // read by the player controller (MoveClouds)

    // Listener of RefreshWingsItem: the wings again, in the selected skin.
    void RefreshWingItem(const std::any& obj);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
