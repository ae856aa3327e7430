#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasScaler;
}  // namespace engine

namespace game {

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
