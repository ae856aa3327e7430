#include "game/frame/SceneLoadingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/frame/SceneLevelManager.h"

namespace game {

void SceneLoadingPanel::Awake() { HookEvents(); }

void SceneLoadingPanel::HookEvents() {
    if (hooked_ || !animator) return;
    hooked_ = true;
    animator->AddEventHandler("AnimatorOpenPanel_", [this] { AnimatorOpenPanel_(); });
    animator->AddEventHandler("AnimatorCloasPanel_", [this] { AnimatorCloasPanel_(); });
}

void SceneLoadingPanel::OpenPanel() {
    HookEvents();  // the curtain may be asked for before its hidden parent ever woke
    transform().parent()->gameObject().SetActive(true);
    animator->Play("聚拢");
}

void SceneLoadingPanel::CloasPanel() { animator->Play("散开"); }

void SceneLoadingPanel::AnimatorOpenPanel_() { StartCoroutine(WaitThenLoad()); }

void SceneLoadingPanel::AnimatorCloasPanel_() { transform().parent()->gameObject().SetActive(false); }

engine::Routine SceneLoadingPanel::WaitThenLoad() {
    // Real time, as the clouds themselves: a paused game (the exit dialog) must not hold a
    // scene change halfway with the screen covered.
    co_await engine::WaitRealtime(kHoldSeconds);
    SceneLevelManager::ToLoadingScene();
}

}  // namespace game
