/*
 * Sizes a square child inside the frame and has the SDK draw a native ad in it. Start and ShowAds
 * both run Init if needed, so either may come first.
 */
#include "game/services/OriginAdsRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PublisherSdk.h"

namespace game {

void OriginAdsRect::Start() {
    if (!rectTrans) Init();
}

void OriginAdsRect::Init() {
    rectTrans = GetComponent<engine::RectTransform>();
    auto r = rectTrans->rect();
    // A frame of 300 by 250.5 gives 250, and one of 300 by 251.5 gives 252.
    float side = std::nearbyint(std::min(r.width, r.height));  // the default rounding mode is half to even
    if (!realTrans) return;
    realTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, side);
    realTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, side);
}

void OriginAdsRect::ShowAds() {
    if (!rectTrans) Init();
    // HideAds closes by this same position name, so the two must match.
    if (realTrans) SdkAds::ShowNativeAdIn(realTrans.get(), "load_msg");
}

void OriginAdsRect::HideAds() { SdkAds::CloseAdAt("load_msg"); }

}  // namespace game
