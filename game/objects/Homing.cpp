/*
 * Moves an object one frame along its chase; with dt 0.02 an accelerating chase gains 0.4 units
 * per second, stopping at tempSpeed.
 */
#include "game/objects/Homing.h"

#include "engine/core/Transform.h"

namespace game {

void homing::Step(engine::Transform& self, const engine::Transform& target, float& speed, float tempSpeed,
                  bool accelerating, float dt) {
    if (accelerating) speed = engine::math::MoveTowards(speed, tempSpeed, kAcceleration * dt);
    self.SetPosition(engine::math::MoveTowards(self.position(), target.position() + kAim, speed * dt));
}

}  // namespace game
