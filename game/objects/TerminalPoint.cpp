#include "game/objects/TerminalPoint.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

void TerminalPointBase::RemapReferences(const engine::CloneMap& map) {
    map.Remap(skyBox);
    for (auto* list : {&lineageOBJ, &infernalOBJ, &allOBJ_A, &allOBJ_D})
        for (auto& obj : *list) map.Remap(obj);
    map.Remap(yun);
    map.Remap(wingsObject);
    map.Remap(godObj_1);
    map.Remap(godObj_2);
}

void TerminalPoint::RemapReferences(const engine::CloneMap& map) {
    TerminalPointBase::RemapReferences(map);
    for (auto& step : stepsArray) map.Remap(step);
    map.Remap(Lineage_Chest);
    map.Remap(Infernal_Chest);
    map.Remap(Lineage_Door_1);
    map.Remap(Lineage_Door_2);
    map.Remap(Infernal_Door);
}

void TerminalPointScript::RemapReferences(const engine::CloneMap& map) {
    TerminalPointBase::RemapReferences(map);
    map.Remap(Angel);
    map.Remap(Demon);
}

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
