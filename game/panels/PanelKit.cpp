/*
 * Gives panels small effect helpers that quietly do nothing when the service, animator or clip
 * they need is missing, plus the stepping of a swinging pointer.
 */
#include "game/panels/PanelKit.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/render/Animator.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/VibrateClassScript.h"

namespace game {

void PanelHaptic(engine::HapticType type) {
    if (VibrateClassScript* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(type);
}

void PanelSound(const std::string& clip) {
    if (AudioMrg* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

void PanelAnimate(engine::Animator* animator, const char* state) {
    if (animator && animator->HasState(state)) animator->Play(state);
}

void PanelAnimateOut(engine::Animator* animator) {
    if (!animator || !animator->HasState("Hide")) return;
    engine::Transform* root = animator->transform().parent();
    engine::Transform* layer = root ? root->parent() : nullptr;
    if (!layer) return;
    // The copy goes beside the panel's root, not under it, so hiding the panel does not hide the
    // copy. Ignoring parent groups likewise keeps a faded or locked group above from affecting it.
    engine::GameObject* ghost = engine::Instantiate(animator->gameObject(), layer);
    auto* group = ghost->GetComponent<engine::CanvasGroup>();
    if (!group) group = ghost->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    group->ignoreParentGroups = true;
    auto* copy = ghost->GetComponent<engine::Animator>();
    copy->Play("Hide");
    const engine::AnimatorStateInfo* hide = copy->controller ? copy->controller->FindState("Hide") : nullptr;
    engine::Destroy(ghost, hide ? hide->length : 0.0f);
}

void ShowText(engine::Text& text, const std::string& value) {
    if (text.text != value) text.text = value;
}

void SwingingPointer::Step(float& angle, bool& up, float seconds) {
    // The step is capped at the end of the swing: from -178 with 0.02 s, the 4 degrees allowed
    // stop at -180, `up` turns false, and the next call heads back to 0.
    angle = engine::math::MoveTowards(angle, up ? kFar : 0.0f, kDegreesPerSecond * seconds);
    if (angle <= kFar) up = false;
    if (angle >= 0) up = true;
}

}  // namespace game
