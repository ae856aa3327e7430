#include "game/objects/TerminalPoint.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void StepsDoMove::Init(const engine::Vec3& pos, bool angelColor) {
    movePosition = pos;
    isAngelColor = angelColor;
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
