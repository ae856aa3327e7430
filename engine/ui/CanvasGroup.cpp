/*
 * Combines the canvas groups that affect an object by recursing to the topmost parent, then
 * folding each object's enabled groups into the state on the way back down.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ApplyGroups(const GameObject& go, GroupState& state) {
    bool any = false;
    for (auto& c : go.components()) {
        if (c->uiRole() != Component::UiRole::CanvasGroup) continue;
        auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->alive() || !g->enabled()) continue;
        // The reset happens before the second loop folds anything, so it drops only the inherited
        // state, whatever the order of the groups on this object.
        if (g->ignoreParentGroups) state = GroupState{};
        any = true;
    }
    if (!any) return;
    for (auto& c : go.components()) {
        if (c->uiRole() != Component::UiRole::CanvasGroup) continue;
        auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->alive() || !g->enabled()) continue;
        // An inherited alpha of 0.5 and a group alpha of 0.5 leave 0.25.
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
}

GroupState EffectiveGroupState(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    GroupState state = parent ? EffectiveGroupState(parent->gameObject()) : GroupState{};
    ApplyGroups(go, state);
    return state;
}

}  // namespace engine
