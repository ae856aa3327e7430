#pragma once
// The end of the road: the terminal point's shared base, its two forms (the staircase
// TerminalPoint and the fork TerminalPointScript), and the step mover of the stairs.
//
// The level's "End Game Object" carries one of the two forms on its child "end"; the loader
// finds it through the base and hands it the holder of the end wings (wingsObject).
// What the terminals do when the runner arrives belongs to the runner's ending, not here.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine { class MeshRenderer; }

namespace game {

class StepsDoMove;

class TerminalPointBase : public engine::Component {
public:
    // Which staircase movement the Hell ending uses.
    enum class TerminalPointStart { UpAndFront = 0, UpAndDown = 1 };

    TerminalPointStart terminalPointStart = TerminalPointStart::UpAndFront;
    engine::Color lineageColor = engine::Color::White();  // fog of the heavenly sky
    engine::Color infernalColor = engine::Color::Black();  // fog of the hellish sky
    engine::Ref<engine::MeshRenderer> skyBox;
    std::vector<engine::Ref<engine::GameObject>> lineageOBJ, infernalOBJ;
    std::vector<engine::Ref<engine::GameObject>> allOBJ_A, allOBJ_D;
    engine::Ref<engine::GameObject> yun;          // the end clouds
    engine::Ref<engine::GameObject> wingsObject;  // holder of the end wings; the loader sets it
    engine::Ref<engine::GameObject> godObj_1, godObj_2;
    bool isShowEnd = false;
    bool isTriggerGod = false;
    float jlcj = -1;
    float skyNum = 0;
    bool isSkyMove = false;
    float skyNumMove = 0;
};

// The staircase ending.
class TerminalPoint : public TerminalPointBase {
public:
    COMPONENT_CLONE(TerminalPoint)

    std::vector<engine::Ref<StepsDoMove>> stepsArray;  // bottom first
    bool isTrigger = true;
    engine::Ref<engine::Transform> Lineage_Chest, Infernal_Chest;
    engine::Ref<engine::Transform> Lineage_Door_1, Lineage_Door_2;
    engine::Ref<engine::Transform> Infernal_Door;
};

// The fork ending with its rows of multiplier doors.
class TerminalPointScript : public TerminalPointBase {
public:
    COMPONENT_CLONE(TerminalPointScript)

    engine::Ref<engine::Transform> Angel;  // start of the Heaven branch
    engine::Ref<engine::Transform> Demon;  // start of the Hell branch
    bool isTrigger = false;
};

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
