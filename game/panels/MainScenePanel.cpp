/*
 * Runs the side menu as a small state machine stepped by Update. Show resets the flags and starts
 * the slide-in; a button press or a touch outside the UI goes through ClosePanel, which turns the
 * same slide round toward the outside. The button handlers leave their work in implementAction,
 * and Update runs it when the slide-out arrives, then closes the panel. moveNumber is the one
 * position behind all three buttons: the skin button takes it negated, the two place buttons take
 * it as it is.
 */
#include "game/panels/MainScenePanel.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

// SetGate depends on exact child names, so a missing or renamed child ends in an exception that
// names the button rather than in a null dereference.
engine::GameObject& Child(engine::Button& button, const char* name) {
    engine::Transform* child = button.transform().Find(name);
    if (!child)
        throw std::runtime_error("MainScenePanel: button " + button.gameObject().name() + " has no child \"" + name + "\"");
    return child->gameObject();
}

void SelectionHaptic() {
    if (VibrateClassScript* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
}

// The mini-video holder lives in the ads manager's own layout; a layout without one shows no
// mini video rather than failing the menu.
QZAdsManager* AdsWithMiniVideo() {
    if (!QZAdsManager::HasInstance()) return nullptr;
    QZAdsManager& ads = QZAdsManager::Instance();
    return ads.qzPushItem ? &ads : nullptr;
}

}  // namespace

void MainScenePanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    buildData = ModelManager::GetModel<BuildDataModel>();
    selectA_DButton->AddListener([this] { AelectA_DButton(); });
    goAngelSceneButton->AddListener([this] { GoAngelSceneButton(); });
    goDevilSceneButton->AddListener([this] { GoDevilSceneButton(); });
    selectA_DButtonTrans = selectA_DButton->GetComponent<engine::RectTransform>();
    goAngelSceneButtonTrans = goAngelSceneButton->GetComponent<engine::RectTransform>();
    goDevilSceneButtonTrans = goDevilSceneButton->GetComponent<engine::RectTransform>();
}

void MainScenePanel::Show() {
    UIBase::Show();
    _canvasGroup->interactable = true;
    occlusionRayImage->SetActive(false);

    isImageMove = true;
    isCloseUI = false;
    isKeyDown = false;
    moveNumber = kOutNumber;
    toMoveNumber = kInNumber;
    implementAction = nullptr;
    // Puts the buttons at their outside places before the first Update: skin at 98.15, places at
    // -98.15. That equals Update's (-moveNumber, moveNumber) with moveNumber at kOutNumber, so the
    // slide starts without a jump.
    SetHorizontalPositions(kInNumber, kOutNumber);

    // Level 3 still leaves both buttons locked; level 4 opens them.
    const bool open = GameDataModel::LevelNnmber() > kLockedUpToLevel;
    SetGate(*goAngelSceneButton, open);
    SetGate(*goDevilSceneButton, open);

    AngelRedDot->SetActive(buildData->IsShowAngelRedDot());
    DevilRedDot->SetActive(buildData->IsShowDevilRedDot());

    if (QZAdsManager* ads = AdsWithMiniVideo()) ads->showQzPushItem();
}

void MainScenePanel::Hide() {
    UIBase::Hide();
    if (QZAdsManager* ads = AdsWithMiniVideo()) ads->hideQzPushItem();
}

void MainScenePanel::SetGate(engine::Button& button, bool open) {
    button.interactable = open;
    engine::CanvasGroup* base = Child(button, "Base Image").GetComponent<engine::CanvasGroup>();
    if (!base) throw std::runtime_error("MainScenePanel: \"Base Image\" of " + button.gameObject().name() + " has no canvas group");
    base->alpha = open ? 1.0f : 0.8f;
    Child(button, "Unlock Image").SetActive(open);
    Child(button, "Lock Image").SetActive(!open);
}

void MainScenePanel::SetHorizontalPositions(float skinX, float placeX) {
    auto place = [](engine::RectTransform& rect, float x) {
        rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
    };
    place(*selectA_DButtonTrans, skinX);
    place(*goAngelSceneButtonTrans, placeX);
    place(*goDevilSceneButtonTrans, placeX);
}

void MainScenePanel::Update() {
    if (isImageMove) {
        // The full way from -98.15 to 98.15 is 196.3 units, about 0.065 s at this speed.
        // MoveTowards ends on the target value itself, which is what lets the exact float
        // comparison below detect the arrival.
        moveNumber = engine::math::MoveTowards(moveNumber, toMoveNumber, kSlideSpeed * engine::Time::deltaTime());
        SetHorizontalPositions(-moveNumber, moveNumber);
        if (moveNumber == toMoveNumber) {
            isImageMove = false;
            if (isCloseUI) {
                isCloseUI = false;
                // The panel closes even when the action fails: a menu left behind its own
                // blocker would hold the whole screen.
                if (std::function<void()> action = std::move(implementAction)) {
                    // A moved-from std::function has an unspecified value, so the member is
                    // emptied explicitly; the local keeps the action alive while it runs.
                    implementAction = nullptr;
                    engine::Engine::Get().Invoke(this, "MainScenePanel action", action);
                }
                UIManager::Instance().CloseUI(PanelName::MainScenePanel);
                // The panel has just been closed, so this frame must not go on to read touches for
                // it.
                return;
            }
        }
    }
    if (isKeyDown) return;
    if (ManagementTool::IsScreenTouched()) {
        isKeyDown = true;
        ClosePanel();
    }
}

// May come in the middle of the slide-in: moveNumber is left alone, so the buttons turn back from
// where they are. If implementAction is empty, as after a plain touch, the slide-out ends in a
// close and nothing else.
void MainScenePanel::ClosePanel() {
    occlusionRayImage->SetActive(true);
    _canvasGroup->interactable = false;
    isImageMove = true;
    isCloseUI = true;
    toMoveNumber = kOutNumber;
}

void MainScenePanel::AelectA_DButton() {
    ClosePanel();
    implementAction = [] { UIManager::Instance().OpenUI(PanelName::AngelAndDevilPanel); };
    QZAdsManager::showInterstitial(QZAdsManager::game_in);
    SelectionHaptic();
}

void MainScenePanel::GoAngelSceneButton() { GoBuildScene(kHeavenScene); }
void MainScenePanel::GoDevilSceneButton() { GoBuildScene(kHellScene); }

void MainScenePanel::GoBuildScene(const char* sceneName) {
    ClosePanel();
    // The closure owns a copy of the name because it runs later, at the end of the slide.
    implementAction = [name = std::string(sceneName)] { SceneLevelManager::Loading(name); };
    // The ads manager outlives the scene change, so the interstitial comes up in the new scene.
    QZAdsManager::Instance().ExcuteAfter(2, [] { QZAdsManager::showInterstitial(QZAdsManager::game_in); });
    SelectionHaptic();
}

}  // namespace game
