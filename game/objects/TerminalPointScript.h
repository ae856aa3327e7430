#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/objects/TerminalPointBase.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

// The fork ending with its rows of multiplier doors.
class TerminalPointScript : public TerminalPointBase {
public:
    COMPONENT_CLONE(TerminalPointScript)

    engine::Ref<engine::Transform> Angel;  // start of the Heaven branch
    engine::Ref<engine::Transform> Demon;  // start of the Hell branch
    bool isTrigger = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
