/*
 * Turns trigger contacts into messages and listens to one of them itself: the TriggerDownBridge
 * sent on leaving comes back to this bridge's own handler. Awake and OnDestroy pair the
 * subscription.
 */
#include "game/objects/BridgeScript.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/MsgManager.h"
#include "game/objects/IsRunner.h"

namespace game {

void BridgeScript::Awake() {
    MsgManager::Add(MsgManagerType::TriggerDownBridge, this, &BridgeScript::TriggerDownBridge);
}

void BridgeScript::OnDestroy() {
    MsgManager::Remove(MsgManagerType::TriggerDownBridge, this, &BridgeScript::TriggerDownBridge);
}

void BridgeScript::OnTriggerEnter(engine::Collider& other) {
    if (!IsRunner(other)) return;
    isTrigger = true;
    MsgManager::Invoke(MsgManagerType::TriggerEnterBridge);
}

void BridgeScript::OnTriggerExit(engine::Collider& other) {
    if (!IsRunner(other)) return;
    MsgManager::Invoke(MsgManagerType::TriggerDownBridge);
}

void BridgeScript::TriggerDownBridge(const std::any&) {
    // Every bridge hears this message, so isTrigger spares the decks that have not been stepped on
    // yet.
    if (isTrigger && box) engine::Destroy(box.get());
}

}  // namespace game
