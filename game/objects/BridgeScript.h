#pragma once
#include <any>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

// A plank bridge: stepping on and off are told on every pass. Once the runner has stepped on,
// the next TriggerDownBridge (from this bridge or from a runner falling off) removes the solid
// deck, so a runner that has left it cannot land on it again.
class BridgeScript : public engine::Component {
public:
    COMPONENT_CLONE(BridgeScript)

    engine::Ref<engine::BoxCollider> box;  // the solid deck
    bool isTrigger = false;

    void TriggerDownBridge(const std::any& obj);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
