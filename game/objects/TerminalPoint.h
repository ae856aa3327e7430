#pragma once
#include <any>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/objects/TerminalPointBase.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class StepsDoMove;

// The staircase ending.
class TerminalPoint : public TerminalPointBase {
public:
    COMPONENT_CLONE(TerminalPoint)

    std::vector<engine::Ref<StepsDoMove>> stepsArray;  // bottom first
    bool isTrigger = true;
    engine::Ref<engine::Transform> Lineage_Chest, Infernal_Chest;
    engine::Ref<engine::Transform> Lineage_Door_1, Lineage_Door_2;
    engine::Ref<engine::Transform> Infernal_Door;

    static constexpr float kStepHeight = 0.99853f;
    static constexpr float kStepLength = 2;
    static constexpr float kFlightHeight = 19.9706f;  // 20 step heights

    // Where the runner climbs to and falls to for the fraction `f`, as offsets from the
    // terminal in its own axes: the flight climbs along the terminal's -z, so an end object
    // turned with its road stages the same ending (an unturned terminal gives world offsets).
    // A down target of zero means none (the Heaven side never goes down).
    struct StairTargets {
        engine::Vec3 up, down;
    };
    static StairTargets TargetsFor(int f, TerminalPointStart start);
    // The world point at `offset` in the terminal's axes.
    engine::Vec3 OnFlight(const engine::Vec3& offset) const;

    void StepMove(const std::any& obj);
    void StepUp();
    void StepFront();
    void StepDown();
    void GameEndReward_Lineage(const std::any& obj);
    void GameEndReward_Infernal(const std::any& obj);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Subscribe(bool on) override;

private:
    enum class StepKind { Up, Down, Front };
    engine::Routine StepRoutine(StepKind kind);
    void ChestScene(engine::Transform& runner, engine::Transform* chest, const char* state);
    bool ownSubscribed_ = false;
};


}  // namespace game
