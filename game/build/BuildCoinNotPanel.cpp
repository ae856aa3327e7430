/*
 * Init wires the buttons, and each Show picks the texts and pictures anew, so one panel serves
 * both coins. Either button closes it through UIManager by panel name, and one then loads a scene.
 * Show and Hide also switch the native ad frame.
 */
#include "game/build/BuildCoinNotPanel.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

// The native ad frame lives in the ads manager's own layout; without one there is no frame.
QZAdsManager* AdsWithNativeFrame() {
    // Asked first, so Instance() is not reached while there is no ads manager.
    if (!QZAdsManager::HasInstance()) return nullptr;
    QZAdsManager& ads = QZAdsManager::Instance();
    return ads.originAdsRect ? &ads : nullptr;
}

}  // namespace

void BuildCoinNotPanel::Init() {
    UIBase::Init();
    // Used without a check, unlike closeButton, so a layout must have this button.
    goGameSceneButton->AddListener([this] { GoGameSceneButton(); });
    if (closeButton) closeButton->AddListener([this] { CloseButton(); });
}

void BuildCoinNotPanel::Show() {
    UIBase::Show();
    // The active scene's name decides: any scene but kHeavenScene gets the devil coin's texts and
    // picture.
    const bool heaven = engine::Engine::Get().activeScene().name() == BuildScenePanel::kHeavenScene;
    title->text = heaven ? "天使币不足" : "恶魔币不足";
    wenan->text = heaven ? "帮助更多好人上天堂可以获得天使币" : "惩罚更多坏人下地狱可以获得恶魔币";
    A_Image->SetActive(heaven);
    D_Image->SetActive(!heaven);
    if (QZAdsManager* ads = AdsWithNativeFrame()) ads->showOriginAds();
}

void BuildCoinNotPanel::Hide() {
    UIBase::Hide();
    // The pointer is only a test here; hideOriginAds is called on the class.
    if (AdsWithNativeFrame()) QZAdsManager::hideOriginAds();
}

void BuildCoinNotPanel::CloseButton() {
    UIManager::Instance().CloseUI(PanelName::BuildCoinNotPanel);
    VibrateClassScript::Selection();
}

void BuildCoinNotPanel::GoGameSceneButton() {
    UIManager::Instance().CloseUI(PanelName::BuildCoinNotPanel);
    // The scene's name is asked for at the press, not when the pop-up opens.
    SceneLevelManager::Loading(GameDataModel::LoadSceneName());
    VibrateClassScript::Selection();
}

}  // namespace game
