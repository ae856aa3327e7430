#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

// One step: glides to its target at 50 units a second and, on arrival, takes the Heaven or
// the Hell colour (its mesh renderer's material "_Color").
class StepsDoMove : public engine::Component {
public:
    COMPONENT_CLONE(StepsDoMove)

    static constexpr float kSpeed = 50;          // units per second
    static constexpr float kArrivedWithin = 0.01f;

    engine::Color LineageColor{0, 1, 0, 1};
    engine::Color InfernalColor{1, 0, 0, 1};
    bool isAngelColor = false;
    engine::Vec3 movePosition{0, 0, 0};
    bool isMove = false;

    // Sets the target and the arrival colour and starts the move.
    void Init(const engine::Vec3& pos, bool angelColor);

protected:
    void Update() override;
};

}  // namespace game
