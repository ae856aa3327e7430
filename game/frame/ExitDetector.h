#pragma once
#include "engine/core/Component.h"
#include "game/frame/ExitView.h"

namespace engine {
class Button;
class CanvasScaler;
}  // namespace engine

namespace game {

// The Android back key: opens the exit dialog.
class ExitDetector : public engine::Component {
public:
    COMPONENT_CLONE(ExitDetector)
    engine::Ref<ExitView> exitPopup;  // may be none

protected:
    void Update() override;
};

}  // namespace game
