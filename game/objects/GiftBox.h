#pragma once
#include <any>

#include "engine/core/Component.h"

namespace game {

// A gift box on the road. The box's kind is its object's tag: "AngleBox" is an angel box, any
// other tag a devil box. Touching it opens the gift box panel with that kind; when the panel
// is done (DestroyGiftBox) the touched box goes, the others stay. Like every offer on the
// road, the touch stops the runner and the panel decides what happens next.
class GiftBox : public engine::Component {
public:
    COMPONENT_CLONE(GiftBox)
    static constexpr const char* kAngelTag = "AngleBox";
    static constexpr const char* kPlayerTag = "Player";

    bool isTrigger = false;  // the runner has touched this box
    // An angel box when the object is tagged "AngleBox"; any other tag is a devil box.
    bool isAngel() const;

    // Listener of DestroyGiftBox (the argument is ignored).
    void DestroyGiftBox(const std::any& obj);

protected:
    void Awake() override;
    void OnDestroy() override;
    // Every touch opens the panel again: the box has no once-only guard of its own.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
