#pragma once
#include "engine/core/Component.h"
#include "game/frame/PanelBase.h"

namespace engine {
class Button;
class CanvasScaler;
}  // namespace engine

namespace game {

// The game's own exit dialog. It pauses game time while it shows and gives back the speed
// from before it opened.
class ExitView : public PanelBase {
public:
    COMPONENT_CLONE(ExitView)
    engine::Ref<engine::Button> exitBtn, cancelBtn, closeBtn;  // closeBtn may be none
    static inline bool IsShowing = false;
    static inline float tmpTimeScale = 1;

    void Show() override;
    void Close();
    void OnExitBtnClick();
    void OnCanelBtnClick();

protected:
    void Start() override;
};

}  // namespace game
