#pragma once
#include "engine/core/Component.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

// The feedback address on vivo; gone elsewhere and where there is no address to show.
class VivoEmailAddressText : public engine::Component {
public:
    COMPONENT_CLONE(VivoEmailAddressText)
    engine::Ref<engine::Text> text;

protected:
    void Start() override;
};

}  // namespace game
