/*
 * Moves placements, particle shapes and box volumes between level records and scene objects, draws
 * an end-wing set and gives enumeration values their names. The Set methods copy from the object
 * into the record and the Get methods copy back. Values pass through unchanged except rotations,
 * which GetQuaternion normalises on the way out, so a stored rotation need not have unit length.
 */
#include "game/level/GameSceneData.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"

namespace game {

void G_Vector3::SetVector3(const engine::Vec3& v) {
    x = v.x;
    y = v.y;
    z = v.z;
}

void G_Quaternion::SetQuaternion(const engine::Quat& q) {
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

engine::Quat G_Quaternion::GetQuaternion() const {
    engine::Quat q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    // The squared length decides whether normalising is possible. For (0, 0, 0, 2) it is 4 and the
    // result is (0, 0, 0, 1); for an absent rotation it is 0, below the limit, and the identity is
    // returned. The finite test also catches NaN, infinity and components so large that their
    // squares overflow.
    float lengthSquared = x * x + y * y + z * z + w * w;
    // This constructor takes w first, so these arguments are the identity.
    if (!std::isfinite(lengthSquared) || lengthSquared < 1e-12f) return engine::Quat(1, 0, 0, 0);
    return glm::normalize(q);
}

void TransformData::SetTransfor(const engine::Transform& tra) {
    position.SetVector3(tra.position());
    rotation.SetQuaternion(tra.rotation());
    localScale.SetVector3(tra.localScale());
}

void TransformData::GetTransfor(engine::Transform& tra) const {
    // Going through GetQuaternion means a record without a rotation places the object unrotated
    // instead of handing it a zero quaternion.
    tra.SetPositionAndRotation(position.GetVector3(), rotation.GetQuaternion());
    tra.SetLocalScale(localScale.GetVector3());
}

void FXShapeData::SetFXShape(const engine::ParticleEffect& ps) {
    position.SetVector3(ps.shape.position);
    rotation.SetVector3(ps.shape.rotation);
    localScale.SetVector3(ps.shape.scale);
}

// Unlike a TransformData, this record's scale defaults to 0, not 1, and it is copied as it stands.
void FXShapeData::GetFXShape(engine::ParticleEffect& ps) const {
    ps.shape.position = position.GetVector3();
    ps.shape.rotation = rotation.GetVector3();
    ps.shape.scale = localScale.GetVector3();
}

void ColliderSizeData::SetBoxCollider(const engine::BoxCollider& box) {
    center.SetVector3(box.center());
    size.SetVector3(box.size());
}

void ColliderSizeData::GetBoxCollider(engine::BoxCollider& box) const {
    box.SetCenter(center.GetVector3());
    box.SetSize(size.GetVector3());
}

bool EndGameData::GetRandomKey(std::string& key) const {
    // Handled first because there is no valid position to draw from an empty table.
    if (endDatas.empty()) {
        key.clear();
        return false;
    }
    // The draw relies on the upper bound being left out: with three sets, n must be 0, 1 or 2 for
    // nth to find an entry.
    int n = engine::Random::Range(0, static_cast<int>(endDatas.size()));
    key = endDatas.nth(static_cast<size_t>(n)).first;
    return true;
}

EndGameData EndGameData::Load(const std::string& resource) {
    auto text = engine::Engine::Get().resources().LoadText(resource);
    // An empty table makes GetRandomKey return false, which is how a missing resource comes to
    // mean no end wings. Errors from Parse go on to the caller.
    if (!text) return {};
    return Parse(*text, resource);
}

// The switch has no default, so a compiler can warn when a new enumerator lacks a case. A number
// outside the enumeration falls through to the empty name. The overloads below follow the same
// pattern.
std::string_view EnumName(MoveState value) {
    switch (value) {
        case MoveState::Ground: return "Ground";
        case MoveState::Jump: return "Jump";
        case MoveState::AngelSky: return "AngelSky";
        case MoveState::Fall: return "Fall";
    }
    return "";
}

std::string_view EnumName(TurningDirection value) {
    switch (value) {
        case TurningDirection::Left: return "Left";
        case TurningDirection::Right: return "Right";
    }
    return "";
}

std::string_view EnumName(SituationalState value) {
    switch (value) {
        case SituationalState::暴食: return "暴食";
        case SituationalState::色欲: return "色欲";
        case SituationalState::贪念: return "贪念";
        case SituationalState::懒惰: return "懒惰";
    }
    return "";
}

std::string_view EnumName(DevilRoleState value) {
    switch (value) {
        case DevilRoleState::Idle: return "Idle";
        case DevilRoleState::Move: return "Move";
    }
    return "";
}

std::string_view EnumName(RoleType value) {
    switch (value) {
        case RoleType::DevilRole: return "DevilRole";
        case RoleType::AngelRole: return "AngelRole";
        case RoleType::QuestionRole: return "QuestionRole";
    }
    return "";
}

// Keep the spelling "AngleBox": these names are also used to find the box models.
std::string_view EnumName(GiftBoxState value) {
    switch (value) {
        case GiftBoxState::AngleBox: return "AngleBox";
        case GiftBoxState::DevilBox: return "DevilBox";
    }
    return "";
}

std::string_view EnumName(WingData::WingType value) {
    using W = WingData::WingType;
    switch (value) {
        case W::LittleAngelWings: return "LittleAngelWings";
        case W::BigAngelWings: return "BigAngelWings";
        case W::LittleDevilWings: return "LittleDevilWings";
        case W::BigDevilWings: return "BigDevilWings";
    }
    return "";
}

// These names double as model names, so a change here needs the same change to the model.
std::string_view EnumName(PoolData::PoolType value) {
    using P = PoolData::PoolType;
    switch (value) {
        case P::AllPool: return "AllPool";
        case P::AngelPool_1: return "AngelPool_1";
        case P::AngelPool_2: return "AngelPool_2";
        case P::DevilPool_1: return "DevilPool_1";
        case P::DevilPool_2: return "DevilPool_2";
    }
    return "";
}

std::string_view EnumName(PoolTriggerData::PoolTriggerType value) {
    using P = PoolTriggerData::PoolTriggerType;
    switch (value) {
        case P::AngelPoolTrigger: return "AngelPoolTrigger";
        case P::DevilPoolTrigger: return "DevilPoolTrigger";
    }
    return "";
}

}  // namespace game
