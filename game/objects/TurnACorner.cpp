/*
 * Turns the runner's first entry into a TriggerTurnACorner message and packs the corner's settings
 * into a TurnTriggerData record.
 */
#include "game/objects/TurnACorner.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/MsgManager.h"
#include "game/objects/IsRunner.h"

namespace game {

TurnTriggerData TurnACorner::GetData() const {
    TurnTriggerData data;
    data.turningDirection = turningDirection;
    data.transformData.SetTransfor(transform());
    if (nextRoadOrigin) data.nextRoadTransformData.SetTransfor(*nextRoadOrigin);
    data.isEndTurnACorner = isEndTurnACorner;
    return data;
}

void TurnACorner::OnTriggerEnter(engine::Collider& other) {
    if (!isTrigger || !IsRunner(other)) return;
    // True means still armed here. Clearing it before the messages keeps a handler from setting
    // the corner off again.
    isTrigger = false;
    MsgManager::Invoke(MsgManagerType::TriggerTurnACorner, this);
    if (isEndTurnACorner) MsgManager::Invoke(MsgManagerType::AllEndObject, true);
}

}  // namespace game
