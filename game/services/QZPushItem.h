#pragma once
#include "engine/core/Component.h"

namespace engine { class RectTransform; }

namespace game {

// The mini-video ad holder: a UI rectangle in which the publisher SDK draws its ad.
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
