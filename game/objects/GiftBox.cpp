/*
 * Opens the gift box panel when the runner touches the box and removes the touched box once
 * DestroyGiftBox is published.
 */
#include "game/objects/GiftBox.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"

namespace game {

bool GiftBox::isAngel() const { return gameObject().CompareTag(kAngelTag); }

void GiftBox::Awake() { MsgManager::Add(MsgManagerType::DestroyGiftBox, this, &GiftBox::DestroyGiftBox); }

// Undoes the subscription made in Awake, so the bus holds no listener for a destroyed box.
void GiftBox::OnDestroy() { MsgManager::Remove(MsgManagerType::DestroyGiftBox, this, &GiftBox::DestroyGiftBox); }

void GiftBox::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    isTrigger = true;
    UIManager::Instance().OpenUI(PanelName::GiftBoxPanel);
    MsgManager::Invoke(MsgManagerType::ShowGiftBoxPanelType, isAngel());
    PanelHaptic(engine::HapticType::LightImpact);
}

// The message reaches every subscribed box; isTrigger picks out the touched one.
void GiftBox::DestroyGiftBox(const std::any&) {
    if (isTrigger) engine::Destroy(&gameObject());
}

}  // namespace game
