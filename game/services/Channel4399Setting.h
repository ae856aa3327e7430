#pragma once
#include "engine/core/Component.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

// On the 4399 channel the caption of its object (a UI or a 3D text) reads "放弃".
class Channel4399Setting : public engine::Component {
public:
    COMPONENT_CLONE(Channel4399Setting)

protected:
    void Start() override;
};

}  // namespace game
