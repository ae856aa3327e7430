/*
 * Opens the slot machine panel with a light haptic on the first player touch, and schedules the
 * machine's removal.
 */
#include "game/objects/SlotMachineTrigger.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/objects/GiftBox.h"

namespace game {

void SlotMachineTrigger::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || !other.gameObject().CompareTag(GiftBox::kPlayerTag)) return;
    // Latched before the delayed destroy, because the machine stays in the scene for two more
    // seconds.
    isTrigger = true;
    engine::Destroy(&gameObject(), kRemoveAfterSeconds);
    UIManager::Instance().OpenUI(PanelName::SlotMachinePanel);
    PanelHaptic(engine::HapticType::LightImpact);
}

}  // namespace game
