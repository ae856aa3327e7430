#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/objects/Homing.h"

namespace engine {
struct Prefab;
}

namespace game {

// A door's reward object: flies to the runner once earned (see Homing.h) and, on contact, is
// eaten or pocketed with a burst.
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

}  // namespace game
