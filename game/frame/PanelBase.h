#pragma once
#include "engine/core/Component.h"

namespace engine { class CanvasGroup; }

namespace game {

// A smaller panel base that fades through its canvas group (the exit dialog uses it).
class PanelBase : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isShowing = false;
    bool showOriginAds = false;  // showing the panel also shows the native ad

    virtual void Show();
    virtual void Hide();
};

}  // namespace game
