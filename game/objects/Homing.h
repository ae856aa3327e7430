#pragma once
// The chase shared by the things that fly to the runner once the runner has earned them (a
// door's RewardItemsScript, the magnet's AttractiveForce). Both set off at 10 units a second
// at once and, after half a second, speed up by 20 a second toward their top speed, aiming one
// unit above the runner's feet.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

namespace homing {
inline constexpr float kStartSpeed = 10;
inline constexpr float kAcceleration = 20;  // units per second, per second
inline constexpr float kWarmUp = 0.5f;      // seconds before the acceleration begins
inline constexpr float kTopSpeedFactor = 10;
inline constexpr engine::Vec3 kAim{0, 1, 0};

// One frame of the chase of `self` toward `player`: the speed first, then the move.
void Step(engine::Transform& self, const engine::Transform& player, float& speed, float tempSpeed,
          bool accelerating, float dt);
}  // namespace homing

}  // namespace game
