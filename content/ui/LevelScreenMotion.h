#pragma once
// The little motions of the level screen before the run: the start hint's hand that swings
// left and right as the finger should, and the wiggle of a side button that is still locked.
// Both run on unscaled time and only pose their own object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace content::ui {

// Sways its rect's anchored x around where it was built, `amplitude` reference units each
// way, one swing there and back every `period` seconds, tilting a little into the stroke.
class HintHandSwing : public engine::Component {
public:
    COMPONENT_CLONE(HintHandSwing)
    float amplitude = 150;
    float period = 1.6f;

    // The hand's offset and tilt (degrees) `seconds` into its swing.
    static float OffsetAt(float seconds, float amplitude, float period);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    float restX_ = 0;
    bool rested_ = false;
    float time_ = 0;
};

// On a button: a tap while the button is not interactable (a place not open yet) wiggles it,
// a fast turn back and forth that dies out in `seconds`.
class LockedButtonShake : public engine::Component, public engine::IPointerClickHandler {
public:
    COMPONENT_CLONE(LockedButtonShake)
    float seconds = 0.45f;
    float degrees = 9;

    void OnPointerClick(const engine::PointerEventData& e) override;
    bool shaking() const { return left_ > 0; }
    // The turn (degrees) `elapsed` seconds into a shake of `seconds`.
    static float AngleAt(float elapsed, float seconds, float degrees);

protected:
    void LateUpdate() override;

private:
    float left_ = 0;
};

}  // namespace content::ui
