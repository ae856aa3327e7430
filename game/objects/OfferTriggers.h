#pragma once
// Road objects that open an in-level offer: the gift box ("AngleBox", "DevilBox") and the slot
// machine ("ArcadeGame"). The loader only places them; the box's kind is its object's tag.
#include "engine/core/Component.h"

namespace game {

class GiftBox : public engine::Component {
public:
    COMPONENT_CLONE(GiftBox)
    static constexpr const char* kAngelTag = "AngleBox";

    bool isTrigger = false;
    // An angel box when the object is tagged "AngleBox"; any other tag is a devil box.
    bool isAngel() const;
};

class SlotMachineTrigger : public engine::Component {
public:
    COMPONENT_CLONE(SlotMachineTrigger)
    bool isTrigger = false;
};

}  // namespace game
