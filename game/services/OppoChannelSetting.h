#pragma once
#include "engine/core/Component.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

// The customer-service line on oppo channels; gone where there is no number to show.
class OppoChannelSetting : public engine::Component {
public:
    COMPONENT_CLONE(OppoChannelSetting)
    engine::Ref<engine::Text> text;

protected:
    void Start() override;
};

}  // namespace game
