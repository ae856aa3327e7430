/*
 * Raises the flag on the runner's first entry and, kAdDelay seconds later, asks for an
 * interstitial through the replaceable showInterstitial pointer.
 */
#include "game/objects/TriggerFlagScript.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/objects/IsRunner.h"
#include "game/services/MediationAdManager.h"

namespace game {

TriggerFlagScript::AskInterstitial TriggerFlagScript::showInterstitial = &MediationAdManager::ShowInterstitial;

void TriggerFlagScript::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || !IsRunner(other)) return;
    isTrigger = true;
    if (ani) ani->SetBool("UpFlag", true);
    StartCoroutine(AskForInterstitial());
}

engine::Routine TriggerFlagScript::AskForInterstitial() {
    co_await engine::Wait(kAdDelay);
    MediationAdManager* ads = MediationAdManager::GetInstantiate();
    // The switch is read after the wait, so a change made during the half second still counts.
    if (ads && ads->isShowFlagAD) showInterstitial([] {}, kAdName, false);
}

}  // namespace game
