#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

// On the take-off point's volume child, which the level sizes to the gap: passes what enters
// on to the point.
class TakeOffVolume : public engine::Component {
public:
    COMPONENT_CLONE(TakeOffVolume)

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
