#pragma once
// Things that fly to the runner once the runner has earned them: a door's reward objects
// (RewardItemsScript, eaten or pocketed on contact with a burst) and wings drawn in by the
// magnet (AttractiveForce, collected by the runner's own pickup handling). Both set off at
// 10 units a second at once and, after half a second, speed up by 20 a second toward their
// top speed, aiming one unit above the runner's feet.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
struct Prefab;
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

class RewardItemsScript : public engine::Component {
public:
    COMPONENT_CLONE(RewardItemsScript)

    static constexpr float kBurstScale = 2;
    static constexpr float kBurstSeconds = 1.5f;

    engine::Ref<engine::Transform> player;
    std::shared_ptr<const engine::Prefab> fx_Obj;  // the burst
    float speed = homing::kStartSpeed;
    float tempSpeed = 100;
    bool isFloadMove = false;

    // The top speed is ten times the runner's running speed; the object becomes a trigger
    // volume so that it meets the runner.
    void Init(engine::Transform* player, std::shared_ptr<const engine::Prefab> fx_Obj, float speed);

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine WarmUp();
};

class AttractiveForce : public engine::Component {
public:
    COMPONENT_CLONE(AttractiveForce)

    engine::Ref<engine::Transform> player;
    float speed = homing::kStartSpeed;
    float tempSpeed = 100;
    bool isFloadMove = false;

    void Init(engine::Transform* player);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine WarmUp();
};

}  // namespace game
