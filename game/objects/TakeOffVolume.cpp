/*
 * Forwards entries on the child volume to the TakeOff on its parent; without a parent or that
 * component the entry is ignored.
 */
#include "game/objects/TakeOffVolume.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/objects/TakeOff.h"

namespace game {

void TakeOffVolume::OnTriggerEnter(engine::Collider& other) {
    if (engine::Transform* point = transform().parent())
        if (auto* takeOff = point->gameObject().GetComponent<TakeOff>()) takeOff->VolumeEntered(other);
}

}  // namespace game
