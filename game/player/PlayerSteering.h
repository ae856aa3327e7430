#pragma once
// The arithmetic of one finger steering the runner, apart from the scene so that it can be
// checked on its own. Input is H_Control: the finger's sideways movement since the last frame
// in screen pixels times move_step, positive for a drag to the left, as measured in a frame of
// 1/60 s (see PlayerController::InputController).
#include <cmath>

#include "engine/core/Math.h"
#include "game/player/PlayerSpeed.h"

namespace game {

struct SideInput {
    float s = 0;     // sideways input after the dead zone and the clamp
    float gain = 0;  // speed per unit of s
    float speed() const { return s * gain; }  // sideways units per second, + to the right
};

// Dead zone below mSpeed_Min, a boost band (gain + 2) strictly between 15 and mSpeed_Max,
// and a clamp to ±mSpeed_Max with the plain gain.
inline SideInput SteerInput(float hControl, const PlayerSpeed& ps) {
    SideInput in{hControl * -0.1f, ps.mSpeed};
    if (in.s == 0) return in;
    const float a = in.s < 0 ? -in.s : in.s;
    if (a < ps.mSpeed_Min) {
        in.s = 0;
    } else if (a > 15 && a < ps.mSpeed_Max) {
        in.gain = ps.mSpeed + 2;
    } else if (in.s > ps.mSpeed_Max) {
        in.s = ps.mSpeed_Max;
    } else if (in.s < -ps.mSpeed_Max) {
        in.s = -ps.mSpeed_Max;
    }
    return in;
}

// The lean of the model toward the steering: the offset eases toward (h, 0, 0) at a rate that
// grows with the input; the model turns by the angle that offset makes seen from 1.8 units
// behind. Returns the new offset; `yawDegrees` receives the model's heading.
inline engine::Vec3 LeanToward(const engine::Vec3& offset, float hControl, float deltaTime, float& yawDegrees) {
    float h = hControl * -0.05f;
    h = h < -1 ? -1 : (h > 1 ? 1 : h);
    float r = h * 10;
    if (r == 0) r = 5;
    else if (r > -0.5f && r < 0.5f) r = 4;
    const float rate = r < 0 ? -r : r;
    engine::Vec3 next = engine::math::Lerp(offset, engine::Vec3(h, 0, 0), rate * deltaTime);
    const engine::Vec3 from(0, 0, 1.8f);
    const engine::Vec3 to = from + next;
    const float cosine = glm::dot(from, to) / (glm::length(from) * glm::length(to));
    float angle = glm::degrees(std::acos(cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine)));
    yawDegrees = next.x < 0 ? -angle : angle;
    return next;
}

}  // namespace game
