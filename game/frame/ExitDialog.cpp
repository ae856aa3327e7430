/*
 * Runs the exit dialog from the Escape key to quitting or resuming, and insets a UI rectangle to
 * the safe area. Show stops game time and hides the current push item; Close undoes both, and both
 * dialog buttons go through it. The saved speed is static, so it is shared by all ExitView
 * objects.
 */
#include "game/frame/ExitDialog.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/NativeAds.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

// Statics outlive a scene, so a reset puts them back to a closed dialog and normal speed.
const engine::ForgetAtReset forgetExitView{[] {
    ExitView::IsShowing = false;
    ExitView::tmpTimeScale = 1;
}};

void ExitView::Start() {
    exitBtn->AddListener([this] { OnExitBtnClick(); });
    cancelBtn->AddListener([this] { OnCanelBtnClick(); });
    if (closeBtn) closeBtn->AddListener([this] { OnCanelBtnClick(); });
    Hide();
}

void ExitView::Show() {
    IsShowing = true;
    // A second press must neither save the paused speed nor count the dialog twice over the
    // mini video (one close would then never bring it back).
    bool opening = !isShowing;
    // Read before PanelBase::Show, while isShowing still tells whether the panel was already up.
    if (opening) {
        tmpTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
    PanelBase::Show();
    if (opening) QZPushItem::HideCurrentQZPushItem();
}

void ExitView::Close() {
    IsShowing = false;
    engine::Time::SetTimeScale(tmpTimeScale);
    Hide();
    QZPushItem::ShowCurrentQZPushItem();
    QZAdsManager::hideOriginAds();
}

// Closes first, so the time scale and the push item are restored before the app is asked to quit.
void ExitView::OnExitBtnClick() {
    Close();
    SdkTools::QuitApp();
}

void ExitView::OnCanelBtnClick() { Close(); }

void ExitDetector::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::PlayerPrefs::Save();
        if (SdkPay::CanShowExitDialog()) {
            SdkPay::ShowExitDialog();
        } else {
            if (exitPopup) {
                exitPopup->gameObject().SetActive(true);
                exitPopup->Show();
            }
            QZAdsManager::showInterstitial(QZAdsManager::exit_game);
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) QZAdsManager::isInternetReady = !QZAdsManager::isInternetReady;
}

void MySafeArea::ApplyVerticalSafeArea() {
    engine::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) throw std::runtime_error("MySafeArea needs the UI's canvas scaler");
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("MySafeArea sits on a UI rectangle");
    float H = static_cast<float>(engine::Screen::height());
    engine::ScreenRect S = engine::Screen::safeArea();
    // Pixels become reference units by way of the screen height. With H 2400, a safe area from y
    // 60 with height 2220, and R 1920, the bottom inset is 60 / 2400 * 1920 = 48 and the top one
    // is 120 / 2400 * 1920 = 96.
    float R = scaler->referenceResolution.y;
    bottomUnits = S.y / H * R;
    topUnits = (H - (S.y + S.height)) / H * R;
    rect->SetOffsetMin({rect->offsetMin().x, bottomUnits});
    // Negated because the top edge has to move down; the x offsets are kept.
    rect->SetOffsetMax({rect->offsetMax().x, -topUnits});
}

}  // namespace game
