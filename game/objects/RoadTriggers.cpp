#include "game/objects/RoadTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

TurnTriggerData TurnACorner::GetData() const {
    TurnTriggerData data;
    data.turningDirection = turningDirection;
    data.transformData.SetTransfor(transform());
    if (nextRoadOrigin) data.nextRoadTransformData.SetTransfor(*nextRoadOrigin);
    data.isEndTurnACorner = isEndTurnACorner;
    return data;
}

JumpTriggerData TakeOff::GetData() const {
    JumpTriggerData data;
    data.moveState = moveState;
    data.transformData.SetTransfor(transform());
    if (transform().childCount() > 0) data.szieTransform.SetTransfor(*transform().GetChild(0));
    return data;
}

}  // namespace game
