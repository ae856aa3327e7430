#pragma once
// The road's small triggers as the loader builds them: turn corners ("TurnTrigger"), take-off
// points ("JumpTrigger"), bridges ("Bridge") and flags ("Flag"). Their fields and what the
// loader sets; what each does when the runner arrives belongs to the run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/level/GameSceneData.h"

namespace game {

class TurnACorner : public engine::Component {
public:
    COMPONENT_CLONE(TurnACorner)

    TurningDirection turningDirection = TurningDirection::Left;
    engine::Ref<engine::Transform> nextRoadOrigin;  // start and heading of the road after the turn
    bool isEndTurnACorner = false;
    bool isTrigger = true;

    // The record of this turn: its placement, the next road's origin and the two switches.
    TurnTriggerData GetData() const;
};

class TakeOff : public engine::Component {
public:
    COMPONENT_CLONE(TakeOff)

    MoveState moveState = MoveState::Ground;
    bool isTrigger = true;

    // The record of this take-off point; the volume is the object's first child.
    JumpTriggerData GetData() const;
};

class BridgeScript : public engine::Component {
public:
    COMPONENT_CLONE(BridgeScript)

    engine::Ref<engine::BoxCollider> box;  // the solid deck
    bool isTrigger = false;
};

class TriggerFlagScript : public engine::Component {
public:
    COMPONENT_CLONE(TriggerFlagScript)

    engine::Ref<engine::Animator> ani;
    bool isTrigger = false;
};

}  // namespace game
