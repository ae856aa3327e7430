#pragma once
// The native ad frame and the mini-video ad holder: UI rectangles in which the publisher SDK
// draws its ads.
#include "engine/core/Component.h"

namespace engine { class RectTransform; }

namespace game {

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

class QZPushItem : public engine::Component {
public:
    COMPONENT_CLONE(QZPushItem)
    engine::Ref<engine::RectTransform> content;
    bool isShowing = false;
    static inline engine::Ref<QZPushItem> currentQZPushItem;
    static inline int popWindowsNum = 0;  // pop-ups covering the holder

    void Show();
    void Close();
    void CheckShow();
    void Hide();
    static void ShowCurrentQZPushItem();
    static void HideCurrentQZPushItem();
};

}  // namespace game
