/*
 * Carries the target scene name and the current level controller across scene changes. The
 * curtained Loading only stores the name and starts the curtain; once the clouds have closed,
 * SceneLoadingPanel calls ToLoadingScene, which lets the old level leave before LoadingScene is
 * requested. A level announces itself in LevelBase::Awake.
 */
#include "game/frame/SceneLevelManager.h"

#include "engine/runtime/Engine.h"
#include "game/frame/LevelBase.h"
#include "game/frame/SceneLoadingPanel.h"
#include "game/frame/UIManager.h"
#include "engine/core/ProcessState.h"

namespace game {

void LevelBase::Awake() { SceneLevelManager::AddSceneController(this); }

void SceneLevelManager::Loading(const std::string& sceneName) {
    _sceneName = sceneName;
    UIManager::Instance()._sceneLoadingPanel->OpenPanel();
}

void SceneLevelManager::Loading(const std::string& sceneName, bool /*v*/) {
    _sceneName = sceneName;
    CleanSceneData();
    engine::Engine::Get().LoadScene("LoadingScene");
    CleanGC();
}

void SceneLevelManager::ToLoadingScene() {
    CleanSceneData();
    engine::Engine::Get().LoadScene("LoadingScene");
    CleanGC();
}

void SceneLevelManager::LoadingStartScene() {
    CleanSceneData();
    engine::Engine::Get().LoadScene("StartScene");
    CleanGC();
}

// Runs before LoadScene so that the level can still do its leaving work. The reference is then
// dropped, so a second call before another level registers does not repeat OnLeave.
void SceneLevelManager::CleanSceneData() {
    if (LevelBase* level = _levelBase.get()) {
        level->OnLeave();
        CleanGC();
    }
    _levelBase.Reset();
}

void SceneLevelManager::CleanGC() { engine::Engine::Get().CollectGarbage(); }

void SceneLevelManager::AddSceneController(LevelBase* level) { _levelBase = level; }

void SceneLevelManager::Reset() {
    _sceneName.clear();
    _levelBase.Reset();
}
const engine::ForgetAtReset forgetSceneLevel{&SceneLevelManager::Reset};

}  // namespace game
