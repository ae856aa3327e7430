#include "game/frame/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/QZAdsManager.h"

namespace game {

void UIBase::Show() { gameObject().SetActive(true); }
void UIBase::Hide() { gameObject().SetActive(false); }

void UIBase::ShowAndHide(float value) {
    if (!isDebugHide) return;
    if (!AH_Group) {
        engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
        AH_Group = group ? group : gameObject().AddComponent<engine::CanvasGroup>();
    }
    AH_Group->alpha = value;
}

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
