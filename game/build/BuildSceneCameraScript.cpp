/*
 * Turns horizontal pointer drags into movement of a cart along its track, and lets code without a
 * reference to this component send the cart near a point. Awake registers the component in the
 * static live_, ShowPoint works through that reference, and both ShowPoint and Update move the
 * cart through MoveCart.
 */
#include "game/build/BuildSceneCameraScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraCart.h"
#include "game/frame/ManagementTool.h"

namespace game {

void BuildSceneCameraScript::Awake() { live_ = this; }

void BuildSceneCameraScript::OnDestroy() {
    // Clears live_ only while it still names this instance, so a later scene's registration
    // survives.
    if (live_.get() == this) live_.Reset();
}

void BuildSceneCameraScript::ShowPoint(engine::Vec3 point) {
    BuildSceneCameraScript* script = live_.get();
    if (!script || !script->dollyCart) return;
    engine::CameraCart& cart = *script->dollyCart;
    constexpr float kStep = 0.25f;  // track units between the places tried
    const float length = cart.pathLength();
    float best = cart.distance(), bestGap = -1;
    // The half step of margin covers the track's end: a length of 1.2 gives a limit of 1.325, so d
    // reaches 1.25 and min makes it 1.2.
    for (float d = 0; d <= length + kStep * 0.5f; d += kStep) {
        const engine::Vec3 at = cart.EvaluatePosition(std::min(d, length));
        const float gap = (at.x - point.x) * (at.x - point.x) + (at.z - point.z) * (at.z - point.z);
        if (bestGap < 0 || gap < bestGap) {
            bestGap = gap;
            best = std::min(d, length);
        }
    }
    // The search runs in track distance, so a normalized cart needs a fraction: 5 on a track of 20
    // becomes 0.25.
    const float units = cart.positionUnits == engine::CameraCart::PositionUnits::Normalized && length > 0 ? best / length : best;
    script->placed_ = true;  // a first frame still to come must not undo this
    script->MoveCart(units);
}

void BuildSceneCameraScript::Update() {
    if (!dollyCart) return;
    if (!placed_) {
        placed_ = true;
        MoveCart(startPosition);
    }
    if (engine::Input::GetMouseButtonDown(0) && !ManagementTool::IsPointerOverGameObject()) {
        // Both start equal, so the press itself moves nothing.
        startPos = pos = engine::Input::mousePosition();
        isMouseDown = true;
    }
    if (isMouseDown) {
        startPos = engine::Input::mousePosition();
        MoveCart(dollyCart->position + (startPos.x - pos.x) * engine::Time::deltaTime() * moveSpeed);
        pos = startPos;
    }
    if (engine::Input::GetMouseButtonUp(0)) isMouseDown = false;
}

void BuildSceneCameraScript::MoveCart(float position) {
    dollyCart->position = position;
    dollyCart->Advance(0);  // clamps to the track (it has no speed of its own here) and places
}

}  // namespace game
