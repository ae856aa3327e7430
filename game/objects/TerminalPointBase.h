#pragma once
// The end of the road: the terminal point's shared base. Its two forms are the staircase
// TerminalPoint and the fork TerminalPointScript (with its TerminalPointDoor rows); the
// stairs' steps move by StepsDoMove.
//
// The level's "End Game Object" carries one of the two forms on its child "end"; the loader
// finds it through the base and hands it the holder of the end wings (wingsObject).
// The base keeps the sky, fog and scenery in step with the fraction and shows the end of the
// road; each form turns the fraction into the destiny when the runner arrives and hands the
// ending to the runner (PlayerController's end operations).
#include <any>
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

}  // namespace game
