#pragma once
#include "engine/core/Component.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

// Opens the SDK's more-games page; only oppo channels have one.
class MoreGameBtn : public engine::Component {
public:
    COMPONENT_CLONE(MoreGameBtn)
    void OpebMoreGame();

protected:
    void Start() override;
};

}  // namespace game
