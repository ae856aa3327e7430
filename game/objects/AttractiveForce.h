#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/objects/Homing.h"

namespace engine {
struct Prefab;
}

namespace game {

// Wings drawn in by the magnet: fly to the runner (see Homing.h) and are collected by the
// runner's own pickup handling.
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
