/*
 * Starts the background load of the scene that SceneLevelManager names, then fills a slider from
 * its progress, frame by frame. Start zeroes the bar and launches the coroutine, which stores the
 * operation that Update reads; until then Update returns at once. A full bar releases the scene,
 * and completion closes the loading panel.
 */
#include "game/frame/AsyncLoadingScene.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/SceneLoadingPanel.h"
#include "game/frame/UIManager.h"
#include "game/services/QZAdsManager.h"

namespace game {

void AsyncLoadingScene::Start() {
    _loadingSlider->SetValue(0);
    _priority = 0;
    StartCoroutine(LoadScene());
}

engine::Routine AsyncLoadingScene::LoadScene() {
    _operation = engine::Engine::Get().LoadSceneAsync(SceneLevelManager::SceneName());
    _operation->allowSceneActivation = false;
    _operation->OnCompleted([this](engine::AsyncOperation& op) { OnLoadFinished(op); });
    co_return;
}

void AsyncLoadingScene::Update() {
    if (!_operation) return;
    float progress = _operation->progress();
    float target = progress < 0.9f ? progress : 1.0f;  // a held-back load stops at 0.9
    // Real time: the loading screen goes on while the exit dialog pauses the game.
    _priority = engine::math::MoveTowards(_priority, target, 10.0f * engine::Time::unscaledDeltaTime());
    _loadingSlider->SetValue(_priority);
    // An empty bar takes about 0.1 s to get here (1 / 10 units a second); releasing the scene
    // sooner would cut the fill short.
    if (_priority == 1.0f && !_operation->allowSceneActivation) _operation->allowSceneActivation = true;
}

void AsyncLoadingScene::OnLoadFinished(engine::AsyncOperation& operation) {
    operation.allowSceneActivation = true;
    UIManager::Instance()._sceneLoadingPanel->CloasPanel();
}

}  // namespace game
