#include "game/services/QZPushItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PublisherSdk.h"

namespace game {

const engine::ForgetAtReset forgetPushItem{[] {
    QZPushItem::currentQZPushItem.Reset();
    QZPushItem::popWindowsNum = 0;
}};

void QZPushItem::Show() {
    if (isShowing) return;
    isShowing = true;
    currentQZPushItem = this;
    engine::Log::Info("open mini_video");
    SdkAds::ShowNativeAdInWhenReady(content.get(), "mini_video");
}

void QZPushItem::Close() {
    isShowing = false;
    currentQZPushItem.Reset();
    SdkAds::CloseAdAt("mini_video");
}

void QZPushItem::Hide() {
    isShowing = false;
    SdkAds::CloseAdAt("mini_video");
}

void QZPushItem::CheckShow() {
    if (isShowing) return;
    engine::Log::Info("open mini_video");
    SdkAds::ShowNativeAdInWhenReady(content.get(), "mini_video");
}

void QZPushItem::HideCurrentQZPushItem() {
    if (!currentQZPushItem) return;
    ++popWindowsNum;
    currentQZPushItem->Hide();
}

void QZPushItem::ShowCurrentQZPushItem() {
    if (!currentQZPushItem) return;
    // A close without its open (a pop-up that opened before the holder was shown) must not
    // leave a debt that lets the next pop-up's close bring the video back over the one still open.
    popWindowsNum = std::max(0, popWindowsNum - 1);
    if (popWindowsNum <= 0) currentQZPushItem->CheckShow();
}

}  // namespace game
