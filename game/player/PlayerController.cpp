// The runner's life and frame: subscriptions, level start, the first touch, the finger, the
// corner turn, the lateral limit, the pool probe and the follow point of the main camera.
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/SROptions.h"
#include "game/frame/VibrateClassScript.h"
#include "game/level/MainGameSceneScript.h"
#include "game/objects/TurnACorner.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerSteering.h"

namespace game {

std::string_view PlayerMoveStateName(PlayerMoveState state) {
    switch (state) {
        case PlayerMoveState::等待: return "等待";
        case PlayerMoveState::正常路面移动: return "正常路面移动";
        case PlayerMoveState::跳过悬崖: return "跳过悬崖";
        case PlayerMoveState::行走云朵: return "行走云朵";
        case PlayerMoveState::上升云朵: return "上升云朵";
        case PlayerMoveState::必然下落: return "必然下落";
        case PlayerMoveState::独木桥: return "独木桥";
        case PlayerMoveState::上楼: return "上楼";
        case PlayerMoveState::下楼: return "下楼";
        case PlayerMoveState::楼梯踩空: return "楼梯踩空";
    }
    return "";
}

PlayerController::PlayerController(const PlayerController& other)
    : engine::Component(other),
      movement(other.movement),
      cameraFollowPoint(other.cameraFollowPoint),
      roadOrigin(other.roadOrigin),
      mistTransform(other.mistTransform),
      CM_Vcam1(other.CM_Vcam1),
      CM_Vcam2(other.CM_Vcam2),
      CM_Vcam3(other.CM_Vcam3),
      CM_Vcam4(other.CM_Vcam4),
      CM_Vcam1_Follow(other.CM_Vcam1_Follow),
      lightT(other.lightT),
      damageT(other.damageT),
      damageE(other.damageE),
      angelFX(other.angelFX),
      devilFX(other.devilFX),
      angelFX_Up(other.angelFX_Up),
      devilFX_Up(other.devilFX_Up),
      groundLayerMask(other.groundLayerMask),
      poolLM(other.poolLM),
      gravity(other.gravity),
      limitFloat(other.limitFloat),
      sceneSpeed(other.sceneSpeed) {}  // a copy starts its own run, on its own speed record

// ---- Life ---------------------------------------------------------------------------------

void PlayerController::Subscribe(bool on) {
    using M = MsgManagerType;
    using C = PlayerController;
    struct Entry {
        M id;
        void (C::*handler)(const std::any&);
    };
    static constexpr Entry kHandlers[] = {
        {M::RefreshFraction, &C::RefreshFraction},
        {M::TriggerTurnACorner, &C::TriggerTurnACorner},
        {M::TriggerJumpState, &C::TriggerJumpState},
        {M::TriggerAngelSkyState, &C::TriggerAngelSkyState},
        {M::TriggerFallState, &C::TriggerFallState},
        {M::DoorTriggerEnter, &C::DoorTriggerEnter},
        {M::DoorTriggerExit, &C::DoorTriggerExit},
        {M::TriggerEnterBridge, &C::TriggerEnterBridge},
        {M::TriggerDownBridge, &C::TriggerExitBridge},
        {M::ShowDamageNumber, &C::ShowDamageNumber},
        {M::TriggerDevilRole, &C::TriggerDevilRole},
        {M::TriggerAngelRole, &C::TriggerAngelRole},
        {M::TriggerQuestionRole, &C::TriggerQuestionRole},
        {M::ChangeSky, &C::ChangeSky},
        {M::LockRefreshScore, &C::LockRefreshScore},
        {M::ShowGiftBoxPanelType, &C::ShowGiftBoxPanelType},
        {M::DestroyGiftBox, &C::DestroyGiftBox},
        {M::SetPlayerMove, &C::SetPlayerMove},
        {M::TextScale, &C::TextScale},
    };
    if (on == subscribed_) return;
    subscribed_ = on;
    for (const Entry& e : kHandlers) {
        if (on) MsgManager::Add(e.id, this, e.handler);
        else MsgManager::Remove(e.id, this, e.handler);
    }
}

void PlayerController::Awake() {
    Subscribe(true);
    playerModel = ModelManager::GetModel<PlayerModel>();
    gameData = ModelManager::GetModel<GameDataModel>();
}

void PlayerController::OnDestroy() { Subscribe(false); }

void PlayerController::Start() {
    flagSpeed = sceneSpeed.speed;
    if (auto* level = engine::GameObject::Find("Player Game Scene")) mainGameSceneScript = level->GetComponent<MainGameSceneScript>();
    for (auto* fx : {&angelFX, &devilFX, &angelFX_Up, &devilFX_Up})
        if (*fx) (*fx)->gameObject().SetActive(false);
    InitPlayer();
    playerSpeed = &PlayerSpeed::_this;
    lastPosition_ = transform().position();
}

// ---- The frame ----------------------------------------------------------------------------

float PlayerController::FrameScale() const { return engine::Time::deltaTime() / kReferenceFrame; }

void PlayerController::Update() {
    if (pauseTimed_) pauseClock_ += engine::Time::deltaTime();
    FirstTouch();
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        engine::Engine& e = engine::Engine::Get();
        e.LoadScene(e.activeScene().name());
    }
    InputController();
    MoveStateUpdate();
    if (isEndEA) {
        transform().SetEulerAngles(endEA);
        if (CM_Vcam1_Follow) CM_Vcam1_Follow->SetEulerAngles(endEA);
    }
    TurnACornerUpdate();
    ChuFaXiaLuo();
    ScopeLimitation();
    RayPool();
    if (CM_Vcam1_Follow)
        CM_Vcam1_Follow->SetPosition(
            engine::math::Lerp(CM_Vcam1_Follow->position(), transform().position(), engine::Time::deltaTime() * 10));

    const engine::Vec3 now = transform().position();
    runLog_.distance += glm::length(engine::Vec2(now.x - lastPosition_.x, now.z - lastPosition_.z));
    lastPosition_ = now;
}

void PlayerController::FirstTouch() {
    // The level screen's one first-touch rule: a press dragged off a button starts nothing.
    if (isPlayGame || !ManagementTool::IsScreenTouched()) return;
    playerMoveState = PlayerMoveState::正常路面移动;
    isPlayGame = true;
    GetPao(false);
    if (CM_Vcam3) CM_Vcam3->SetActive(false);
}

// The finger's sideways movement since the last frame, in pixels times move_step. A finger
// moving at a steady speed covers fewer pixels in a short frame than in a long one; the game's
// steering is tuned for frames of 1/60 s, so the movement is measured per such frame.
void PlayerController::InputController() {
    using engine::Input;
    const engine::Vec3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        nowPosition = previousPosition = pointer;
        H_Control = 0;
    } else if (Input::GetMouseButton(0) && (!isEndInputStop || !isTurnACorner)) {
        nowPosition = pointer;
        if (isLimit) {
            // A paused game (time scale 0) has frames of no length: the finger steers nothing.
            const float frame = FrameScale();
            H_Control = frame > 0 ? (previousPosition.x - pointer.x) * SROptions::move_step / frame : 0;
            previousPosition = nowPosition;
        } else {
            previousPosition = pointer;
            H_Control = 0;
        }
    }
    if (Input::GetMouseButtonUp(0)) H_Control = 0;
}

void PlayerController::MoveStateUpdate() {
    switch (playerMoveState) {
        case PlayerMoveState::等待:
            if (movement) movement->Move({0, 0, 0});
            break;
        case PlayerMoveState::正常路面移动: NormalRoadMove(); break;
        case PlayerMoveState::跳过悬崖:
        case PlayerMoveState::行走云朵:
        case PlayerMoveState::必然下落:
        case PlayerMoveState::独木桥: StepPerFrameState(); return;
        case PlayerMoveState::上升云朵: break;
        case PlayerMoveState::上楼: ClimbStairsMove(); break;
        case PlayerMoveState::下楼: DownStairsMove(); break;
        case PlayerMoveState::楼梯踩空: MissedStepMove(); break;
    }
    clockState_ = playerMoveState;
}

// Steps of 1/60 s for the states that move by the frame: none in a short frame, several in a
// long one. A state entered afresh starts its clock from zero; a step that changes the state
// hands the rest of the frame on.
void PlayerController::StepPerFrameState() {
    const PlayerMoveState state = playerMoveState;
    if (clockState_ != state) {
        clockState_ = state;
        referenceClock_ = 0;
    }
    referenceClock_ += engine::Time::deltaTime();
    constexpr float kDue = kReferenceFrame - 1e-6f;  // a frame of 1/60 s in float
    while (referenceClock_ >= kDue && playerMoveState == state) {
        referenceClock_ -= kReferenceFrame;
        switch (state) {
            case PlayerMoveState::跳过悬崖: JumpCliffMove(); break;
            case PlayerMoveState::行走云朵: CloudWalkMove(); break;
            case PlayerMoveState::必然下落: CertainFallMove(); break;
            case PlayerMoveState::独木桥: PlankBridgeMove(); break;
            default: return;
        }
    }
    // Back on the road part way through the frame: the rest of the frame is run, not lost.
    if (playerMoveState == PlayerMoveState::正常路面移动) {
        runCarry_ += std::max(0.0f, referenceClock_);
        referenceClock_ = 0;
    }
}

// ---- Corners ------------------------------------------------------------------------------

void PlayerController::TriggerTurnACorner(const std::any& obj) {
    auto* const* corner = std::any_cast<TurnACorner*>(&obj);
    if (!corner || !*corner) return;
    isLimit = false;
    isFront = !isFront;
    const float turn = (*corner)->turningDirection == TurningDirection::Left ? -90.0f : 90.0f;
    playerMoveRotation = transform().eulerAngles() + engine::Vec3(0, turn, 0);
    isTurnACorner = true;
    if ((*corner)->nextRoadOrigin) roadOrigin = (*corner)->nextRoadOrigin;
}

void PlayerController::TurnACornerUpdate() {
    if (!isTurnACorner) return;
    const float step = engine::Time::deltaTime() * 250;
    auto turn = [&](engine::Transform& t) {
        engine::Vec3 e = t.eulerAngles();
        // Along the shorter way round: headings read back in 0..360.
        const float target = e.y + engine::math::DeltaAngle(e.y, playerMoveRotation.y);
        e.y = engine::math::MoveTowards(e.y, target, step);
        t.SetEulerAngles(e);
        return std::abs(engine::math::DeltaAngle(e.y, playerMoveRotation.y)) < 1e-3f;
    };
    const bool arrived = turn(transform());
    if (CM_Vcam1_Follow) turn(*CM_Vcam1_Follow);
    if (arrived) {
        // Land the heading exactly on the quarter turn, so the road axis stays exact.
        engine::Vec3 e = transform().eulerAngles();
        e.y = playerMoveRotation.y;
        transform().SetEulerAngles(e);
        if (CM_Vcam1_Follow) {
            engine::Vec3 f = CM_Vcam1_Follow->eulerAngles();
            f.y = playerMoveRotation.y;
            CM_Vcam1_Follow->SetEulerAngles(f);
        }
        playerSpeed->speed = flagSpeed;
        isPoolSlowDown = false;
        isTurnACorner = false;
        isLimit = true;
    }
}

// ---- Lateral limit and mist ---------------------------------------------------------------

void PlayerController::ScopeLimitation() {
    if (isLimit && isTriggerEnd && roadOrigin) {
        engine::Vec3 p = transform().position();
        const engine::Vec3 o = roadOrigin->position();
        if (isFront) p.x = std::clamp(p.x, o.x - limitFloat, o.x + limitFloat);
        else p.z = std::clamp(p.z, o.z - limitFloat, o.z + limitFloat);
        if (p != transform().position()) transform().SetPosition(p);
    }
    if (mistTransform) mistTransform->SetPosition(transform().position() - engine::Vec3(0, 3, 0));
}

// ---- Pools --------------------------------------------------------------------------------

void PlayerController::RayPool() {
    engine::RaycastHit hit;
    const bool over = poolLM != 0 && engine::Physics::Raycast(transform().position(), -transform().up(), hit, 15, poolLM,
                                                              engine::QueryTriggerInteraction::Collide);
    if (!over) {
        poolCD = 0;
        if (isPoolSlowDown) {
            playerSpeed->speed *= 1.2f;
            isPoolSlowDown = false;
        }
        return;
    }
    poolCD += engine::Time::deltaTime();
    if (!isPoolSlowDown) {
        playerSpeed->speed /= 1.2f;
        isPoolSlowDown = true;
    }
    if (poolCD < kPoolStep) return;
    // What the frame ran past the step counts toward the next one, so a pool pays ten points a
    // second at any frame time.
    poolCD -= kPoolStep;
    engine::GameObject* water = hit.gameObject();
    if (water && water->CompareTag("angel"))
        playerModel->SetFraction(PlayerModel::FractionType::PoolNumber, playerModel->PoolNumber, 0);
    else if (water && water->CompareTag("devil"))
        playerModel->SetFraction(PlayerModel::FractionType::PoolNumber, -playerModel->PoolNumber, 0);
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::LightImpact);
}

// ---- Moving without skipping a trigger ----------------------------------------------------

void PlayerController::MoveSwept(const engine::Vec3& delta) {
    if (!movement) return;
    const float length = glm::length(delta);
    const int steps = length > kTriggerStep ? static_cast<int>(std::ceil(length / kTriggerStep)) : 1;
    if (steps == 1) {
        movement->Move(delta);
        return;
    }
    // The physics checks triggers once per fixed step; a move this long would pass through a
    // volume between two checks. After each short step the volumes are checked at once, and a
    // reaction that takes over the runner (a take-off, the game-over volume) ends the move.
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    const engine::Vec3 piece = delta / static_cast<float>(steps);
    const PlayerMoveState state = playerMoveState;
    for (int i = 0; i < steps; ++i) {
        movement->Move(piece);
        if (!world || i + 1 == steps) break;
        frameMoved_ = static_cast<float>(i + 1) / static_cast<float>(steps);
        world->OnFixedStep();
        frameMoved_ = 1;
        if (playerMoveState != state || !movement) break;
    }
}

// ---- Helpers ------------------------------------------------------------------------------

void PlayerController::CrossFade(const std::string& state, float seconds) {
    if (ani) ani->CrossFade(state, seconds);
}

}  // namespace game
