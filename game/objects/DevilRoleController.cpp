/*
 * Runs three motions each frame: the object paces between two points, its roleTrans child bobs,
 * and its label copies the camera's rotation. Start fixes the end points of the first two, so the
 * object must be placed before Start runs. The first player contact sends the message for its role
 * type and removes the object.
 */
#include "game/objects/DevilRoleController.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/frame/MsgManager.h"
#include "game/frame/VibrateClassScript.h"

namespace game {

// The record's transformData is not applied here; placing the object is left to the caller.
void DevilRoleController::SetData(const DevilRoleData& data) {
    devilRoleState = data.devilRoleState;
    roleType = data.roleType;
    speed = data.speed;
}

void DevilRoleController::Start() {
    const engine::Vec3 at = transform().position();
    // Both ends are taken once, because Update turns the object and its forward would no longer
    // give the same line.
    pos_1 = at + kPaceReach * transform().forward();
    pos_2 = at - kPaceReach * transform().forward();
    // In the editing scene this holds back all of Update, the label's turning included.
    isMove = engine::Engine::Get().activeScene().name() != "temp Player Game Scene";
    if (engine::Camera* camera = engine::Camera::main()) cameraTrann = &camera->transform();
    if (roleTrans) {
        downMovePos = roleTrans->localPosition();
        upMovePos = downMovePos + engine::Vec3(0, kBobHeight, 0);
    }
}

void DevilRoleController::Update() {
    if (!isMove) return;
    const float dt = engine::Time::deltaTime();
    if (devilRoleState == DevilRoleState::Move) {
        const engine::Vec3 target = isMovePos_1 ? pos_1 : pos_2;
        const engine::Vec3 next = engine::math::MoveTowards(transform().position(), target, speed * dt);
        transform().SetPosition(next);
        const engine::Vec3 ahead = target - next;
        // On arrival the remaining vector has no length and so no direction; the test keeps the
        // last facing until the target flips.
        if (glm::length(ahead) > 1e-4f) transform().SetRotation(engine::math::LookRotation(ahead));
        if (glm::distance(next, target) < kTurnWithin) isMovePos_1 = !isMovePos_1;
    }
    if (roleTrans) {
        const engine::Vec3 target = isUpMove ? upMovePos : downMovePos;
        // Each frame covers a share of the distance left, so the bob slows near its end and might
        // never quite arrive; the turn therefore happens within a tolerance.
        const engine::Vec3 next = engine::math::Lerp(roleTrans->localPosition(), target, kBobRate * dt);
        roleTrans->SetLocalPosition(next);
        if (glm::distance(next, target) < kBobTurnWithin) isUpMove = !isUpMove;
    }
    // Done after pacing has turned the object, so the label ends the frame aligned with the
    // camera.
    if (TextTrans && cameraTrann) TextTrans->SetRotation(cameraTrann->rotation());
}

void DevilRoleController::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || other.gameObject().tag() != "Player") return;
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
    // Set before the message goes out, so a further contact ahead of the actual removal sends
    // nothing.
    isTrigger = true;
    switch (roleType) {
        case RoleType::DevilRole: MsgManager::Invoke(MsgManagerType::TriggerDevilRole); break;
        case RoleType::AngelRole: MsgManager::Invoke(MsgManagerType::TriggerAngelRole); break;
        case RoleType::QuestionRole: MsgManager::Invoke(MsgManagerType::TriggerQuestionRole); break;
    }
    engine::Destroy(&gameObject());
}

DevilRoleData DevilRoleController::GetData() const {
    DevilRoleData data;
    data.devilRoleState = devilRoleState;
    // Records the current placement, which for a pacing role is wherever it has got to.
    data.transformData.SetTransfor(transform());
    data.roleType = roleType;
    data.speed = speed;
    return data;
}

}  // namespace game
