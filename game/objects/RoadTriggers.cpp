/*
 * Turns the runner's contact with road objects into bus messages, and keeps the lava beneath the
 * runner. Turns and take-off points start armed and disarm on first contact, while a bridge
 * reports every crossing. Take-off points and bridges also listen on the bus, between Awake and
 * OnDestroy, for the message that clears away what the runner has used. The flag publishes
 * nothing: it plays its animation and may ask for an interstitial.
 */
#include "game/objects/RoadTriggers.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/frame/MsgManager.h"
#include "game/player/PlayerController.h"
#include "game/services/MediationAdManager.h"

namespace game {

namespace {
bool IsRunner(const engine::Collider& other) { return other.gameObject().tag() == "Player"; }
}  // namespace

// ---- Turn ----------------------------------------------------------------------------------

TurnTriggerData TurnACorner::GetData() const {
    TurnTriggerData data;
    data.turningDirection = turningDirection;
    data.transformData.SetTransfor(transform());
    // Without a next road the record keeps its default placement for it.
    if (nextRoadOrigin) data.nextRoadTransformData.SetTransfor(*nextRoadOrigin);
    data.isEndTurnACorner = isEndTurnACorner;
    return data;
}

void TurnACorner::OnTriggerEnter(engine::Collider& other) {
    if (!isTrigger || !IsRunner(other)) return;
    // Here isTrigger means still armed. It is cleared before publishing, so an entry during the
    // handlers can't fire the turn again.
    isTrigger = false;
    MsgManager::Invoke(MsgManagerType::TriggerTurnACorner, this);
    // The end message follows the turn message, so listeners learn of the last turn first.
    if (isEndTurnACorner) MsgManager::Invoke(MsgManagerType::AllEndObject, true);
}

// ---- Take-off ------------------------------------------------------------------------------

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
    // A cleared isTrigger marks a point that has fired; points still armed ahead ignore the
    // message and stay.
    if (!isTrigger) engine::Destroy(&gameObject());
}

void TakeOffVolume::OnTriggerEnter(engine::Collider& other) {
    // A parent without a TakeOff is passed over. The armed check sits in VolumeEntered, so
    // entering both the point's own volume and this child still publishes once.
    if (engine::Transform* point = transform().parent())
        if (auto* takeOff = point->gameObject().GetComponent<TakeOff>()) takeOff->VolumeEntered(other);
}

void TakeOff::VolumeEntered(engine::Collider& other) {
    if (!isTrigger || !IsRunner(other)) return;
    isTrigger = false;
    switch (moveState) {
        case MoveState::Jump: MsgManager::Invoke(MsgManagerType::TriggerJumpState, this); break;
        case MoveState::AngelSky: MsgManager::Invoke(MsgManagerType::TriggerAngelSkyState, this); break;
        case MoveState::Fall: MsgManager::Invoke(MsgManagerType::TriggerFallState, this); break;
        // The point still counts as fired, so the next DestroyCollider removes it.
        case MoveState::Ground: break;  // only disarms
    }
}

// ---- Bridge --------------------------------------------------------------------------------

void BridgeScript::Awake() {
    MsgManager::Add(MsgManagerType::TriggerDownBridge, this, &BridgeScript::TriggerDownBridge);
}
void BridgeScript::OnDestroy() {
    MsgManager::Remove(MsgManagerType::TriggerDownBridge, this, &BridgeScript::TriggerDownBridge);
}

void BridgeScript::OnTriggerEnter(engine::Collider& other) {
    if (!IsRunner(other)) return;
    // Unlike on the turns, isTrigger starts false here and records that the runner has been on
    // this bridge.
    isTrigger = true;
    MsgManager::Invoke(MsgManagerType::TriggerEnterBridge);
}

void BridgeScript::OnTriggerExit(engine::Collider& other) {
    if (!IsRunner(other)) return;
    // This goes out to every listening bridge, this one included, and the handler below decides
    // whose deck goes.
    MsgManager::Invoke(MsgManagerType::TriggerDownBridge);
}

void BridgeScript::TriggerDownBridge(const std::any&) {
    // Bridges not yet stepped on keep their decks.
    if (isTrigger && box) engine::Destroy(box.get());
}

// ---- Flag ----------------------------------------------------------------------------------

TriggerFlagScript::AskInterstitial TriggerFlagScript::showInterstitial = &MediationAdManager::ShowInterstitial;

void TriggerFlagScript::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || !IsRunner(other)) return;
    isTrigger = true;
    if (ani) ani->SetBool("UpFlag", true);
    StartCoroutine(AskForInterstitial());
}

engine::Routine TriggerFlagScript::AskForInterstitial() {
    co_await engine::Wait(kAdDelay);
    // The switch is read after the wait, so its value at that moment decides, not the one at the
    // touch.
    MediationAdManager* ads = MediationAdManager::GetInstantiate();
    if (ads && ads->isShowFlagAD) showInterstitial([] {}, kAdName, false);
}

// ---- Lava ----------------------------------------------------------------------------------

void YanJiangGenSuo::Update() {
    if (!player) {
        engine::GameObject* runner = engine::GameObject::FindWithTag("Player");
        // A tagged object without a PlayerController is not accepted; the search repeats next
        // frame until one is found, and the result is then kept.
        if (!runner || !runner->GetComponent<PlayerController>()) return;
        player = &runner->transform();
    }
    const engine::Vec3 at = player->position();
    // Only x and z follow, so a jump or a fall doesn't lift or lower the surface.
    transform().SetPosition({at.x, transform().position().y, at.z});
}

}  // namespace game
