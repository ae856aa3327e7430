#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/GameSceneData.h"

namespace game {

// Publishes TriggerTurnACorner with itself (the runner reads the direction and the next
// road's origin) the first time the runner enters; the last turn also shows the end.
class TurnACorner : public engine::Component {
public:
    COMPONENT_CLONE(TurnACorner)

    TurningDirection turningDirection = TurningDirection::Left;
    engine::Ref<engine::Transform> nextRoadOrigin;  // start and heading of the road after the turn
    bool isEndTurnACorner = false;
    bool isTrigger = true;

    // The record of this turn: its placement, the next road's origin and the two switches.
    TurnTriggerData GetData() const;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
