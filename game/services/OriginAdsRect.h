#pragma once
#include "engine/core/Component.h"

namespace engine { class RectTransform; }

namespace game {

// The native ad frame: a UI rectangle in which the publisher SDK draws its native ad.
class OriginAdsRect : public engine::Component {
public:
    COMPONENT_CLONE(OriginAdsRect)
    engine::Ref<engine::RectTransform> rectTrans;  // own rect
    engine::Ref<engine::RectTransform> realTrans;  // the square child in which the ad is drawn

    // The ad area is a square as large as the frame's shorter side (rounded half to even).
    void Init();
    void ShowAds();
    static void HideAds();

protected:
    void Start() override;
    void OnDisable() override { HideAds(); }
};

}  // namespace game
