#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The lava surface: keeps its height and stays under the runner wherever it goes.
class YanJiangGenSuo : public engine::Component {
public:
    COMPONENT_CLONE(YanJiangGenSuo)

    engine::Ref<engine::Transform> player;

protected:
    void Update() override;
};

}  // namespace game
