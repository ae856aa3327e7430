#pragma once
#include "engine/core/Component.h"

namespace game {

// The arcade machine on the road: the first touch opens the slot machine panel, and the
// machine leaves the road 2 s later. Like every offer on the road, the touch stops the runner
// and the panel decides what happens next.
class SlotMachineTrigger : public engine::Component {
public:
    COMPONENT_CLONE(SlotMachineTrigger)
    static constexpr float kRemoveAfterSeconds = 2;
    bool isTrigger = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
