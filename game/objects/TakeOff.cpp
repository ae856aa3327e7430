/*
 * Announces a change in how the runner moves, once per take-off point. Entries arrive from this
 * object's own trigger or from TakeOffVolume on its child, and both end in VolumeEntered. That
 * clears isTrigger, and a later DestroyCollider message removes only points already cleared.
 */
#include "game/objects/TakeOff.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/MsgManager.h"
#include "game/objects/IsRunner.h"

namespace game {

JumpTriggerData TakeOff::GetData() const {
    JumpTriggerData data;
    data.moveState = moveState;
    data.transformData.SetTransfor(transform());
    if (transform().childCount() > 0) data.szieTransform.SetTransfor(*transform().GetChild(0));
    return data;
}

void TakeOff::Awake() { MsgManager::Add(MsgManagerType::DestroyCollider, this, &TakeOff::DestroyCollider); }

void TakeOff::OnDestroy() { MsgManager::Remove(MsgManagerType::DestroyCollider, this, &TakeOff::DestroyCollider); }

void TakeOff::DestroyCollider(const std::any&) {
    if (!isTrigger) engine::Destroy(&gameObject());
}

void TakeOff::VolumeEntered(engine::Collider& other) {
    // Here isTrigger true means still armed, so DestroyCollider spares the point.
    if (!isTrigger || !IsRunner(other)) return;
    // Cleared before the message goes out, so a second entry through the other volume cannot fire
    // it again.
    isTrigger = false;
    switch (moveState) {
        case MoveState::Jump: MsgManager::Invoke(MsgManagerType::TriggerJumpState, this); break;
        case MoveState::AngelSky: MsgManager::Invoke(MsgManagerType::TriggerAngelSkyState, this); break;
        case MoveState::Fall: MsgManager::Invoke(MsgManagerType::TriggerFallState, this); break;
        case MoveState::Ground: break;  // only disarms
    }
}

}  // namespace game
