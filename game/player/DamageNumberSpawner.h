#pragma once
// A scene object that pops floating numbers out of the world in its own style: the runner has
// one for gains and one for losses.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FloatingNumbers.h"

namespace game {

class DamageNumberSpawner : public engine::Component {
public:
    COMPONENT_CLONE(DamageNumberSpawner)
    engine::FloatingNumbers::Style style = engine::FloatingNumbers::Style::Positive;

    // Shows `value` (its size; the style gives the sign) rising from `position`. Nothing when
    // the engine has no floating numbers.
    void Create(const engine::Vec3& position, int value) const;
};

}  // namespace game
