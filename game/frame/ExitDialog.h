#pragma once
// The Android back key and the game's own exit dialog. The dialog pauses game time while it
// shows and gives back the speed from before it opened.
#include "engine/core/Component.h"
#include "game/frame/UIBase.h"

namespace engine {
class Button;
class CanvasScaler;
}  // namespace engine

namespace game {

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

class ExitDetector : public engine::Component {
public:
    COMPONENT_CLONE(ExitDetector)
    engine::Ref<ExitView> exitPopup;  // may be none

protected:
    void Update() override;
};

// Keeps a UI rectangle inside the screen's safe area vertically (notches, rounded corners).
class MySafeArea : public engine::Component {
public:
    COMPONENT_CLONE(MySafeArea)
    engine::Ref<engine::CanvasScaler> canvasScaler;  // the UI's canvas scaler
    float bottomUnits = 0, topUnits = 0;              // in reference-resolution units

    void ApplyVerticalSafeArea();

protected:
    void Start() override { ApplyVerticalSafeArea(); }
};

}  // namespace game
