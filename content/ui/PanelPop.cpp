/*
 * Drives a card's scale and opacity from an animator that carries only state names and timing. The
 * panel plays a state, the controller times it, and the view turns state and normalized time into
 * a pose through one pure function.
 */
#include "content/ui/PanelPop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace content::ui {

std::shared_ptr<const engine::AnimatorController> PanelPopController() {
    // Built on the first call and shared by every card, hence handed out as const.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "PanelPop";
        c->states = {{"Idle", 1.0f, true, 1.0f, {}}, {"Show", kPopShowSeconds, false, 1.0f, {}},
                     {"Hide", kPopHideSeconds, false, 1.0f, {}}};
        c->AddTransition("Show", "Idle").ExitTime(1.0f).Duration(0);
        c->AddTransition("Hide", "Idle").ExitTime(1.0f).Duration(0);
        return c;
    }();
    return controller;
}

PopPose PanelPopPose(std::string_view state, float normalizedTime) {
    // A time that is not finite counts as the end of the state, since clamp would let NaN through
    // into the scale.
    const float t = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 1.0f;
    if (state == "Show") {
        // Out-back: a touch past full size, then settles.
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        const float back = 1 + c3 * u * u * u + c1 * u * u;
        // At t = 0 back is 0, giving scale 0.7; at t = 0.5 it is about 1.09, giving 1.03. Opacity
        // is full from a third of the way.
        return {0.7f + 0.3f * back, std::min(1.0f, t * 3)};
    }
    if (state == "Hide") return {1 - 0.2f * t, 1 - t};
    // Any other state is full size and opaque, including the Idle that follows Hide.
    return {1, 1};
}

void PanelPopView::LateUpdate() {
    const engine::Animator* a = animator.get();
    const PopPose pose = a ? PanelPopPose(a->currentState(), a->normalizedTime()) : PopPose{};
    if (engine::CanvasGroup* g = group.get()) g->alpha = pose.alpha;
    transform().SetLocalScale(engine::Vec3(pose.scale, pose.scale, 1));
}


engine::Animator* MakePop(engine::GameObject& card) {
    auto* animator = card.AddComponent<engine::Animator>();
    animator->controller = PanelPopController();
    auto* view = card.AddComponent<PanelPopView>();
    view->animator = animator;
    view->group = card.AddComponent<engine::CanvasGroup>();
    return animator;
}

}  // namespace content::ui
