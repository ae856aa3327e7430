#pragma once
// The script on the level scene's player object: it runs the role along the road.
//
// The scene hands it what it steers: the motion component, the camera rig with its follow
// points, the road's centre line, the mist, the light and the appearance effects. At level
// start it dresses the player object in the current role's model and starts the fraction at
// the role's starting score; the first touch starts the run. Then, every frame, in this order:
//
//   first touch → Space reloads → finger input → the movement state's step → forced heading
//   → corner turn → cloud drop check → lateral limit and mist → pool probe → main follow point
//   and, in LateUpdate, the camera follow point and the light.
//
// Road objects reach it through the bus (take-offs, corners, doors, bridges, figures, pauses)
// and through its trigger volume's tags (wings, the game-over volume). Its operations are split
// by concern: PlayerController.cpp (life, frame, input, corners, limit), PlayerMovement.cpp
// (the movement states), PlayerReactions.cpp (what road objects do to the run),
// PlayerLook.cpp (model, wings, tint, run style, spin, numbers) and PlayerCamera.cpp (rig).
//
// The states that the game moves by a fixed amount per frame (a jump's 2.5 %, a cloud walk's 12
// units, the fall, the plank) step on a clock of their own at 60 steps a second, whatever the
// frame time, so a run follows the same path at any frame rate (StepPerFrameState); and moves
// longer than a trigger's depth are cut into short steps with the triggers checked after each
// (MoveSwept), so none is skipped.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/frame/MsgManagerType.h"
#include "game/level/GameSceneData.h"
#include "game/player/PlayerSpeed.h"
#include "game/player/RunLog.h"
#include "game/player/PlayerWingObject.h"

namespace engine {
class Animator;
class CharacterMotion;
class Collider;
class ParticleEffect;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class DamageNumberSpawner;

class GameDataModel;

class MainGameSceneScript;

class PlayerModel;

// The movement state machine. The stair states belong to the end of the run.
enum class PlayerMoveState : std::int32_t {
    等待 = 0,          // waiting
    正常路面移动 = 1,  // running on the road
    跳过悬崖 = 2,      // jumping a cliff
    行走云朵 = 3,      // walking on clouds
    上升云朵 = 4,      // rising cloud (no operation enters it)
    必然下落 = 5,      // certain fall
    独木桥 = 6,        // plank bridge
    上楼 = 7,          // climbing the stairs
    下楼 = 8,          // going down the stairs
    楼梯踩空 = 9,      // missing a step
};

std::string_view PlayerMoveStateName(PlayerMoveState state);

class PlayerController : public engine::Component {
public:
    COMPONENT_CLONE(PlayerController)
    PlayerController() = default;
    PlayerController(const PlayerController& other);

    // ---- The scene's references ----------------------------------------------------------
    engine::Ref<engine::CharacterMotion> movement;
    engine::Ref<engine::Transform> cameraFollowPoint;  // the light and the camera rig's anchor
    engine::Ref<engine::Transform> roadOrigin;         // centre line of the current road stretch
    engine::Ref<engine::Transform> mistTransform;      // the mist that follows the runner
    engine::Ref<engine::GameObject> CM_Vcam1;          // main camera
    engine::Ref<engine::GameObject> CM_Vcam2;          // end camera
    engine::Ref<engine::GameObject> CM_Vcam3;          // start camera
    engine::Ref<engine::GameObject> CM_Vcam4;          // fall camera
    engine::Ref<engine::Transform> CM_Vcam1_Follow;    // the main camera's target; its heading is the running direction
    engine::Ref<engine::Transform> lightT;             // the directional light, turned with the runner
    engine::Ref<DamageNumberSpawner> damageT, damageE;  // floating numbers of gains and of losses
    engine::Ref<engine::ParticleEffect> angelFX, devilFX, angelFX_Up, devilFX_Up;
    std::uint32_t groundLayerMask = 0;  // layers the downward probes count as ground (solid colliders only)
    std::uint32_t poolLM = 0;           // layers of pools
    float gravity = 50;
    float limitFloat = 4.5f;  // half width of the road
    PlayerSpeed sceneSpeed;   // the speed the scene configures; flagSpeed comes from it

    // ---- Run state -------------------------------------------------------------------------
    PlayerModel* playerModel = nullptr;
    GameDataModel* gameData = nullptr;
    MainGameSceneScript* mainGameSceneScript = nullptr;
    MoveState moveState = MoveState::Ground;
    PlayerMoveState playerMoveState = PlayerMoveState::等待;
    engine::Ref<engine::Transform> playerTrans;  // the role's model, "Player Game Object"
    engine::Ref<engine::Animator> ani;           // its animator
    bool isARun = false;
    bool isEndInputStop = false;
    PlayerSpeed* playerSpeed = &sceneSpeed;
    engine::Vec3 moveDirection{0, 0, 0};
    engine::Vec3 nowPosition{0, 0, 0}, previousPosition{0, 0, 0};
    float H_Control = 0;
    bool isPlayGame = false;
    bool isLimit = true;
    bool isFront = true;
    bool isPlayerRotate = false;
    engine::Vec3 playerForwardPosition{0, 0, 0};
    engine::Vec3 lookAtForwardPosition{0, 0, 0};
    engine::Vec3 endEA{0, 0, 0};
    bool isEndEA = false;
    bool isTriggerEnd = true;
    bool isTurnACorner = false;
    engine::Vec3 playerMoveRotation{0, 0, 0};
    float flagSpeed = 12;
    engine::Vec3 move_OriginPoint{0, 0, 0}, move_EndPoint{0, 0, 0};
    float jumpTime = 0;
    bool is暴食 = false, is色欲 = false, is贪念 = false;
    float poolCD = 0;
    bool isPoolSlowDown = false;
    bool isCameraMove = true;
    std::vector<PlayerWingObject> angelWingObject, devilWingObject;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> playerMtr;
    bool isTriggerDownMove = false;
    float downMoveCD = 0;

    // ---- Operations other objects call -----------------------------------------------------
    void PlayerStopMove();
    void PlayerPlayMove();
    // true: the fall camera takes over from the main camera; false: the other way round.
    void shangshengYun(bool isUp);
    void GetPao(bool flag);
    // Writing true arms the cloud drop and stops the moving cloud nearest to the runner.
    void SetIsTriggerDownMove(bool value);

    // ---- The end of the run (PlayerController_End.cpp) -----------------------------------
    // The turn onto the fork's chosen road: flag speed, no lateral limit, no drags while turning.
    void SetTurnACorner();
    // The chosen road's start and the heading forced on the runner and the camera target.
    void SetRoadOrigin(engine::Transform& origin, const engine::Vec3& eulerAngles);
    // A terminal gate stops the runner: true stages Heaven (the ray of light), false Hell (the
    // black hole); the level-win panel opens 4 s later.
    void TerminalPointStop(bool isA);
    // The stair ending: climb to `upPosition`; on the devil side (value false) miss a step,
    // fall and walk down to `downPosition`.
    void SetClimbStairs(const engine::Vec3& upPosition, const engine::Vec3& downPosition, bool value);
    engine::Vec3 upStairsPosition{0, 0, 0}, downStairsPosition{0, 0, 0}, endPosition{0, 0, 0};
    bool isMakeMisstep = false;

    // ---- The look --------------------------------------------------------------------------
    // Builds the current role's model under the player object and starts its fraction.
    void InitPlayer();
    void RefreshFraction(const std::any& obj);
    void ShowProp(int angelIndex, int devilIndex, std::string_view colorNum, std::string_view textStr);
    void TextScale(const std::any& obj);
    void ShowDamageNumber(const std::any& value);

    // ---- Message handlers ------------------------------------------------------------------
    void TriggerTurnACorner(const std::any& obj);
    void TriggerJumpState(const std::any& obj);
    void TriggerAngelSkyState(const std::any& obj);
    void TriggerFallState(const std::any& obj);
    void DoorTriggerEnter(const std::any& obj);
    void DoorTriggerExit(const std::any& obj);
    void TriggerEnterBridge(const std::any& obj);
    void TriggerExitBridge(const std::any& obj);
    void TriggerDevilRole(const std::any& obj);
    void TriggerAngelRole(const std::any& obj);
    void TriggerQuestionRole(const std::any& obj);
    void ChangeSky(const std::any& obj);
    void LockRefreshScore(const std::any& obj);
    void ShowGiftBoxPanelType(const std::any& obj);
    void DestroyGiftBox(const std::any& obj);
    void SetPlayerMove(const std::any& obj);

    // The failure rule after every refresh of the look: a change in mid-air that ends the run.
    void UpdateRoleStatus();
    void GameOver();

    const RunLog& runLog() const { return runLog_; }
    // Share of the way from the take-off to the landing point (on the road's axis).
    float JumpProgress() const;

    // A frame of 1/60 s: the game's per-frame amounts are given for it.
    static constexpr float kReferenceFrame = 1.0f / 60.0f;
    // Longest single move before the triggers are checked again: under half the depth of the
    // thinnest volume on the road, so a fast move cannot skip one.
    static constexpr float kTriggerStep = 0.25f;
    // A pool moves the fraction a point every this many seconds.
    static constexpr float kPoolStep = 0.1f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    friend class PlayerControllerProbe;  // tests

    // The frame's parts, in the order Update runs them.
    void FirstTouch();
    void InputController();
    void MoveStateUpdate();
    void StepPerFrameState();
    void TurnACornerUpdate();
    void ChuFaXiaLuo();
    void ScopeLimitation();
    void RayPool();

    // The movement states.
    void NormalRoadMove();
    void JumpCliffMove();
    void CloudWalkMove();
    void CertainFallMove();
    void PlankBridgeMove();
    // The stair states of the end of the run.
    void ClimbStairsMove();
    void MissedStepMove();
    void DownStairsMove();
    // Moves toward `target` at twice the run speed; true on the frame it lands exactly on it.
    bool StairsStepToward(const engine::Vec3& target);
    void CalculateEndDistance();
    // The end camera takes the main camera's place and the chest scene of the terminal follows.
    void PerfectEnding(MsgManagerType message);
    void StartGameWinsWait();
    engine::Routine GameWinsWait();

    // "Fall": the free-fall pose, the fall camera and the certain fall.
    void Fall();
    // "Resume": run again with the run animation that fits the fraction.
    void Resume();
    void ResumeAfter(float seconds);
    // The landing point of a jump or a cloud walk from the take-off point `takeOff`.
    void LandingPoint(engine::Transform& takeOff, MoveState kind);
    // Walking or tipping off a plank: a step ahead, then the fall.
    void LeavePlank();
    void StartLustScene(engine::Transform& woman);
    void SendRewardsFlying(const std::vector<engine::Ref<engine::Transform>>& rewards, bool onlyFirst,
                           const char* effect);
    void OpenGameOverPanel();
    void Tint(const engine::Color& color, float yellow);
    void CrossFade(const std::string& state, float seconds);

    // Moves the motion component by `delta`; a long move goes in short steps with the triggers
    // checked after each, and stops early when a trigger's reaction changes the state.
    void MoveSwept(const engine::Vec3& delta);
    // This frame's length as a share of a 1/60 s frame.
    float FrameScale() const;
    void Subscribe(bool on);

    RunLog runLog_;
    float referenceClock_ = 0;  // time not yet stepped by a per-frame state
    float runCarry_ = 0;        // running time a pause's end owes the next step
    float pauseClock_ = 0;      // how long the runner has stood in a timed pause
    bool pauseTimed_ = false;
    bool cloudsBear_ = false;   // a bad soul on a cloud bridge, before the clouds give way
    float frameMoved_ = 1;      // share of this frame's move done; 1 outside the runner's own moves
    PlayerMoveState clockState_ = PlayerMoveState::等待;
    engine::Vec3 lastPosition_{0, 0, 0};
    bool subscribed_ = false;
    bool gameOverPending_ = false;
};

}  // namespace game
