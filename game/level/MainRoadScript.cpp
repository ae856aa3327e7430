/*
 * Lays a strip of alternating tiles and lines up the children of StepsBase as a staircase, once,
 * in Awake. The steps vector filled there is what the other methods work on, and its index decides
 * each step's height and its turn. Rise and sink run as coroutines that hand each step's
 * StepsDoMove a target; the reset writes positions directly.
 */
#include "game/level/MainRoadScript.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/objects/StepsDoMove.h"
#include "game/objects/TerminalPoint.h"

namespace game {

void MainRoadScript::Awake() {
    for (int i = 0; i < stepsCount; ++i) {
        const auto& model = colorFlag ? baise : heise;
        colorFlag = !colorFlag;
        // The colour flag has already flipped here, so a missing tile model leaves gaps in the
        // strip without shifting the other colour.
        if (!model) continue;  // no tile set in the scene: nothing to lay
        engine::GameObject* tile = engine::Instantiate(*model);
        tile->transform().SetParent(&transform(), true);
        // Tiles use fixed coordinates, not this object's position: tile 0 lands at z -2, tile 1 at
        // -4, tile 99 at -200.
        tile->transform().SetPosition({0, -1, -2.0f * static_cast<float>(i) - 2});
    }
    if (!StepsBase) return;
    const engine::Vec3 origin = transform().position();
    const auto children = StepsBase->children();  // a copy: the loop changes nothing, but is safe if it did
    for (size_t k = 0; k < children.size(); ++k) {
        engine::Transform* step = children[k];
        step->SetPosition(origin + engine::Vec3(0, -1, -2.0f * static_cast<float>(k)));
        step->gameObject().SetTag("Stairs");
        steps.push_back({step, {0, 0, 0}, false});
        // Overwritten on each pass, so the last child's z remains; with no children endPos keeps
        // its initial value.
        endPos = step->position().z;
    }
}

void MainRoadScript::楼梯重置() {
    for (auto& step : steps) {
        if (!step.steps) continue;
        engine::Vec3 p = step.steps->position();
        step.steps->SetPosition({p.x, -1, p.z});
        if (auto* renderer = step.steps->gameObject().GetComponent<engine::MeshRenderer>()) renderer->sharedMaterials.clear();
    }
}

void MainRoadScript::楼梯上升() { StartCoroutine(楼梯上升Wait()); }
void MainRoadScript::楼梯下降() { StartCoroutine(楼梯下降Wait()); }

engine::Routine MainRoadScript::楼梯上升Wait() {
    // The index is signed because the loop ends by going below zero; an empty list starts at -1
    // and does nothing.
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i) {
        StepsData& step = steps[static_cast<size_t>(i)];
        if (step.steps) {
            engine::Vec3 p = step.steps->position();
            // The height equals the index, so step 0 goes to 0 and step 5 to 5.
            step.movePosition = {p.x, static_cast<float>(i), p.z};
            if (auto* mover = step.steps->gameObject().GetComponent<StepsDoMove>()) mover->Init(step.movePosition, true);
        }
        co_await engine::Wait(kStepInterval);
    }
}

engine::Routine MainRoadScript::楼梯下降Wait() {
    for (size_t i = 0; i < steps.size(); ++i) {
        StepsData& step = steps[i];
        if (step.steps) {
            engine::Vec3 p = step.steps->position();
            // Each step sinks one unit deeper than the one before: step 0 to -2, step 3 to -5.
            step.movePosition = {p.x, -static_cast<float>(i) - 2, p.z};
            if (auto* mover = step.steps->gameObject().GetComponent<StepsDoMove>()) mover->Init(step.movePosition, false);
        }
        // The wait also runs for an empty entry, which keeps the rhythm even: 20 entries take
        // about one second.
        co_await engine::Wait(kStepInterval);
    }
}

}  // namespace game
