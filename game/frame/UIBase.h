#pragma once
// Base of every panel script. The panel manager creates a panel once, calls Init once, and
// from then on only shows and hides it.
#include "engine/core/Component.h"
#include "game/frame/PanelName.h"

namespace engine { class CanvasGroup; }

namespace game {

class UIBase : public engine::Component {
public:
    PanelType panelType = PanelType::Normal;
    bool isDebugHide = true;  // takes part in the debug hide-all switch
    engine::Ref<engine::CanvasGroup> AH_Group;

    virtual void Init() {}
    virtual void Show();
    virtual void Hide();
    // The debug hide-all switch: sets this panel's opacity, adding a canvas group if needed.
    void ShowAndHide(float value);
};

}  // namespace game
