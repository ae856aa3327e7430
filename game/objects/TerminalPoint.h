#pragma once
// The end of the road: the terminal point's shared base, its two forms (the staircase
// TerminalPoint and the fork TerminalPointScript), and the step mover of the stairs.
//
// The level's "End Game Object" carries one of the two forms on its child "end"; the loader
// finds it through the base and hands it the holder of the end wings (wingsObject).
// The base keeps the sky, fog and scenery in step with the fraction and shows the end of the
// road; each form turns the fraction into the destiny when the runner arrives and hands the
// ending to the runner (PlayerController's end operations).
#include <any>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class GameDataModel;
class PlayerModel;
class StepsDoMove;

class TerminalPointBase : public engine::Component {
public:
    COMPONENT_CLONE(TerminalPointBase)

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
    PlayerModel* playerModel = nullptr;
    GameDataModel* gameData = nullptr;

    static constexpr float kSkyBlendSpeed = 3;  // a full change of sky takes 1/3 s

    // Boxed bool: the end clouds, wings and roads are shown.
    void AllEndObject(const std::any& obj);
    // Lays the end roads, gods and wings out for the current fraction.
    void ShowEndRoads(const std::any& obj);
    // Boxed bool, true for the heavenly sky.
    void ChangeSky(const std::any& obj);
    // True when `t` lies on or right of the line through the terminal along its forward.
    bool GetTransformCross(const engine::Transform& t) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual void Subscribe(bool on);

private:
    engine::Routine HeavenlySkyAtStart();
    bool subscribed_ = false;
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

// The fork ending with its rows of multiplier doors.
class TerminalPointScript : public TerminalPointBase {
public:
    COMPONENT_CLONE(TerminalPointScript)

    engine::Ref<engine::Transform> Angel;  // start of the Heaven branch
    engine::Ref<engine::Transform> Demon;  // start of the Hell branch
    bool isTrigger = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

// One multiplier door on a branch of the fork: passed while the fraction qualifies, the first
// one that does not stops the runner; the last door met sets the reward multiple.
class TerminalPointDoor : public engine::Component {
public:
    COMPONENT_CLONE(TerminalPointDoor)

    enum class DoorStart { Angel = 0, Demon = 1 };
    static constexpr int kPerfectMultiple = 5;

    DoorStart doorState = DoorStart::Angel;
    engine::Ref<engine::Animator> doorAni;
    std::int32_t scores = 0;
    std::int32_t multiple = 1;
    PlayerModel* playerModel = nullptr;
    GameDataModel* gameData = nullptr;

    // An angel door is passed at its threshold or above, a demon door at it or below.
    bool Blocks(int fraction) const;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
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
