/*
 * Starts the app: registers the models, starts the ad SDK and requests the level scene. The
 * mediation callback, the two coroutines and the return from the background can all lead to that
 * request. They share the isWait flags and isLoadScene, which lets just one request through.
 */
#include "game/frame/GameManager.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/player/GameDataModel.h"
#include "game/services/MediationAdManager.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"
#include "game/services/RemoteConfig.h"

namespace game {

void GameManager::Awake() {
    // Keeps this object through scene changes, as the mediation callback holds a bare this.
    engine::DontDestroyOnLoad(&gameObject());
    // Registration has to come before GetModel looks a model up.
    ModelManager::Register();
    gameData = ModelManager::GetModel<GameDataModel>();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

void GameManager::Start() {
    QZAdsManager::OnLoading();
    mediationAdManager->InitMediationSdk([this] { InitAllSdk(); });
    StartCoroutine(WaitLoadScene());
    StartCoroutine(WaitLoadScene10Time());
}

void GameManager::InitAllSdk() {
    Services::Analytics().Initialize();
    isWaitAttributionSdk = false;
    LoadScene();
}

void GameManager::InitAttributionSdk() {
    isWaitAttributionSdk = false;
    LoadScene();
}

std::vector<std::pair<std::string, std::string>> GameManager::GetRemoteConfigDefaults() {
    // Default-constructed configs are serialized, so the defaults are simply the initial field
    // values of those types.
    return {{RemoteConfigData_AD::kKey, RemoteConfigData_AD{}.ToJson()},
            {Inter_First_Show::kKey, Inter_First_Show{}.ToJson()}};
}

void GameManager::LoadScene() {
    if (isWaitLoadScene || isWaitSocialSdk || isWaitAttributionSdk || isLoadScene) return;
    // Set before the load is requested, so any later call returns above.
    isLoadScene = true;
    SceneLevelManager::Loading("Player Game Scene");
}

engine::Routine GameManager::WaitLoadScene() {
    co_await engine::NextFrame();
    isWaitLoadScene = false;
    LoadScene();
}

engine::Routine GameManager::WaitLoadScene10Time() {
    isWaitSocialSdk = false;
    isWaitAttributionSdk = false;
    isWaitLoadScene = false;
    // The same latch as in LoadScene, so an SDK callback that arrives afterwards requests nothing.
    if (!isLoadScene) {
        isLoadScene = true;
        SceneLevelManager::Loading("Player Game Scene");
    }
    co_await engine::NextFrame();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) return;  // only the return from the background matters
    isWaitAttributionSdk = false;
    LoadScene();
}

}  // namespace game
