/*
 * Shows and hides a panel by switching its whole object on or off; the debug switch changes only
 * its opacity.
 */
#include "game/frame/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void UIBase::Show() { gameObject().SetActive(true); }

void UIBase::Hide() { gameObject().SetActive(false); }

void UIBase::ShowAndHide(float value) {
    if (!isDebugHide) return;
    // Looked up or added on the first call that needs it, then kept in AH_Group for later calls.
    if (!AH_Group) {
        engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
        AH_Group = group ? group : gameObject().AddComponent<engine::CanvasGroup>();
    }
    AH_Group->alpha = value;
}

}  // namespace game
