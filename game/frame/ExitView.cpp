#include "game/frame/ExitView.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/QZPushItem.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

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

void ExitView::OnExitBtnClick() {
    Close();
    SdkTools::QuitApp();
}

void ExitView::OnCanelBtnClick() { Close(); }

}  // namespace game
