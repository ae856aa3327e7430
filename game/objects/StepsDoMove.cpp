/*
 * Moves one step a little each frame towards the target given by Init, then tints its material
 * once and stays idle until the next Init.
 */
#include "game/objects/StepsDoMove.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"

namespace game {

void StepsDoMove::Init(const engine::Vec3& pos, bool angelColor) {
    movePosition = pos;
    isAngelColor = angelColor;
    // Calling Init again during a glide redirects the step from wherever it is now.
    isMove = true;
}

void StepsDoMove::Update() {
    if (!isMove) return;
    engine::Transform& t = transform();
    t.SetPosition(engine::math::MoveTowards(t.position(), movePosition, kSpeed * engine::Time::deltaTime()));
    if (glm::distance(t.position(), movePosition) >= kArrivedWithin) return;
    isMove = false;
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->material().SetColor("_Color", isAngelColor ? LineageColor : InfernalColor);
}

}  // namespace game
