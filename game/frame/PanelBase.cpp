/*
 * Switches a panel through its canvas group in one step, without touching its game object's active
 * state; raycasts go off as well, so a hidden panel does not swallow touches meant for what lies
 * beneath.
 */
#include "game/frame/PanelBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/QZAdsManager.h"

namespace game {

void PanelBase::Show() {
    isShowing = true;
    canvasGroup->alpha = 1;
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    if (showOriginAds) QZAdsManager::Instance().showOriginAds();
}

void PanelBase::Hide() {
    isShowing = false;
    canvasGroup->alpha = 0;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    if (showOriginAds) QZAdsManager::hideOriginAds();
}

}  // namespace game
