#pragma once
// Gives the button on its object the click sound.
#include "engine/core/Component.h"

namespace game {

class ButtonSound : public engine::Component {
public:
    COMPONENT_CLONE(ButtonSound)

protected:
    void Start() override;
};

}  // namespace game
