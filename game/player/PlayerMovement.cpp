// The runner's movement states: running on the road, jumping a cliff, walking on clouds, the
// certain fall and the plank bridge.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "game/frame/MsgManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSteering.h"

namespace game {

namespace {
const std::string kLanding = "A落地";
}

float PlayerController::JumpProgress() const {
    const engine::Vec3 p = transform().position();
    const float covered = isFront ? std::abs(p.z - move_OriginPoint.z) : std::abs(p.x - move_OriginPoint.x);
    const float whole = isFront ? std::abs(move_EndPoint.z - move_OriginPoint.z) : std::abs(move_EndPoint.x - move_OriginPoint.x);
    return whole > 0 ? covered / whole : 1.0f;
}

void PlayerController::NormalRoadMove() {
    const float dt = engine::Time::deltaTime();
    if (playerTrans) {
        float yaw = 0;
        lookAtForwardPosition = LeanToward(lookAtForwardPosition, H_Control, dt, yaw);
        playerTrans->SetLocalEulerAngles({0, yaw, 0});
    }
    const SideInput side = SteerInput(H_Control, *playerSpeed);
    const engine::Transform& heading = CM_Vcam1_Follow ? *CM_Vcam1_Follow : transform();
    const engine::Vec3 v = heading.right() * side.speed() + heading.forward() * playerSpeed->speed;
    playerForwardPosition = {v.x, 0, v.z};
    float vertical = moveDirection.y;
    if (movement && movement->isGrounded()) {
        moveDirection = playerForwardPosition;
        vertical = 0;
    }
    // On a cloud bridge whose clouds have not yet given way the clouds bear the runner: it runs
    // on level until the drop check lets it walk or drops it.
    if (cloudsBear_) {
        moveDirection = playerForwardPosition;
        moveDirection.y = 0;
    } else {
        moveDirection.y = vertical - gravity * dt;
    }
    const engine::Vec3 owed = playerForwardPosition * runCarry_;
    runCarry_ = 0;
    MoveSwept(moveDirection * dt + owed);
}

// One step of 1/60 s each: 2.5 % of the jump forward, up until halfway and down after.
void PlayerController::JumpCliffMove() {
    const float s = playerSpeed->speed;
    transform().Translate({0, 0, s * 0.025f * jumpTime}, engine::Space::Self);
    if (JumpProgress() >= 0.5f) {
        transform().Translate({0, -s * 0.01f * jumpTime, 0}, engine::Space::Self);
        engine::Vec3 p = transform().position();
        if (p.y < move_OriginPoint.y) {
            p.y = move_OriginPoint.y;
            transform().SetPosition(p);
        }
    } else {
        transform().Translate({0, s * 0.008f * jumpTime, 0}, engine::Space::Self);
    }
    if (JumpProgress() >= 0.9f) {
        CrossFade(kLanding, 0.05f);
        moveState = MoveState::Ground;
        playerMoveState = PlayerMoveState::正常路面移动;
    }
    transform().Translate({H_Control * -0.01f, 0, 0}, engine::Space::Self);
}

// Twelve units a step: the clouds carry the runner across in a few frames.
void PlayerController::CloudWalkMove() {
    if (JumpProgress() >= 0.9f) {
        moveState = MoveState::Ground;
        playerMoveState = PlayerMoveState::正常路面移动;
    }
    moveDirection = transform().TransformDirection({H_Control * -15, 0, 26});
    MoveSwept(transform().forward() * playerSpeed->speed);
}

// The fall goes down, `speed` units a step, until ground is under the feet.
void PlayerController::CertainFallMove() {
    MoveSwept(-transform().up() * playerSpeed->speed);
    if (playerMoveState != PlayerMoveState::必然下落) return;  // a volume on the way took over
    if (!engine::Physics::Raycast(transform().position(), -transform().up(), 1, groundLayerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    playerMoveState = PlayerMoveState::等待;
    CrossFade(kLanding, 0.25f);
    engine::tween::DelayedCall(0.3f, [this] {
        playerMoveState = PlayerMoveState::正常路面移动;
        shangshengYun(false);
        moveState = MoveState::Ground;
    }, false).SetTarget(&gameObject());
}

void PlayerController::PlankBridgeMove() {
    moveDirection = transform().TransformDirection({0, 0, 0.65f}) * playerSpeed->speed;
    if (!engine::Physics::Raycast(transform().position() + engine::Vec3(0, 1, 0), -transform().up(), engine::Physics::kInfinity,
                                  groundLayerMask, engine::QueryTriggerInteraction::Ignore)) {
        LeavePlank();  // walked off the plank
        return;
    }
    if (playerTrans) {
        playerTrans->Rotate({0, 0, H_Control * 30 * kReferenceFrame}, engine::Space::Self);
        const float tilt = glm::degrees(std::acos(std::clamp(glm::dot(transform().up(), playerTrans->up()), -1.0f, 1.0f)));
        if (tilt >= 60) {
            LeavePlank();  // tipped off
            return;
        }
    }
    MoveSwept(transform().forward());
}

void PlayerController::LeavePlank() {
    playerMoveState = PlayerMoveState::等待;
    engine::tween::DOMove(transform(), transform().position() + transform().forward() * 1.3f, 0.3f).OnComplete([this] { Fall(); });
    if (playerTrans) engine::tween::DOLocalRotate(*playerTrans, {0, 0, 0}, 0.2f);
    MsgManager::Invoke(MsgManagerType::TriggerDownBridge);
}

void PlayerController::Fall() {
    CrossFade("A自由落体", 0.25f);
    shangshengYun(true);
    playerMoveState = PlayerMoveState::必然下落;
}

void PlayerController::Resume() {
    playerMoveState = PlayerMoveState::正常路面移动;
    GetPao(false);
}

void PlayerController::PlayerStopMove() { playerMoveState = PlayerMoveState::等待; }

void PlayerController::PlayerPlayMove() {
    playerMoveState = PlayerMoveState::正常路面移动;
    isEndInputStop = true;
}

}  // namespace game
