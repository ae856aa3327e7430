/*
 * Passes changes of a component's enabled flag on to World, and answers transform and activity
 * questions through the owning object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    NoteStructureChange();
    // Unattached or destroyed components just store the flag.
    if (!owner_ || destroyed_) return;
    if (enabled)
        World::Get().WakeComponent(this);
    else
        World::Get().OnComponentDisabled(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

}  // namespace engine
