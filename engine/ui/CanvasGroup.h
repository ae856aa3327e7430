#pragma once
// Fades and locks a whole part of the UI. Groups combine down the hierarchy: alphas multiply,
// and one group that is not interactable (or does not block raycasts) is enough for everything
// under it. A group with ignoreParentGroups starts afresh. Disabled groups count for nothing.
//
// blocksRaycasts false lets pointers through to whatever is below; interactable false keeps
// the pointer (nothing below gets it) but its buttons, toggles and fields do not react.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class CanvasGroup : public Component {
public:
    COMPONENT_CLONE(CanvasGroup)
    CanvasGroup() { SetUiRole(UiRole::CanvasGroup); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool operator==(const GroupState&) const = default;
};

// Folds the enabled groups of one object into `state`, which holds what its parent ended with.
void ApplyGroups(const GameObject& go, GroupState& state);
// What every group from `go` up to the top (or to a group that ignores its parents) makes of it.
GroupState EffectiveGroupState(const GameObject& go);

}  // namespace engine
