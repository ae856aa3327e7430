#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

// ---- Collider -----------------------------------------------------------------------------

Collider::~Collider() {
    // Normally gone already (OnDisable); the object is being torn down, so nothing else of it
    // is looked at.
    if (world_) world_->Unregister(*this, false);
}

void Collider::OnEnable() { PhysicsWorld::Ensure().Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::SetTriggerFlag(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (world_) world_->RefreshFilter(*this);
}

void Collider::ShapeChanged() {
    if (world_ && body_) world_->PushPlacement(*body_);
}

// ---- BoxCollider --------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

Vec3 BoxCollider::worldCenter() const { return transform().TransformPoint(center_); }
Quat BoxCollider::worldRotation() const { return transform().rotation(); }
Vec3 BoxCollider::worldHalfExtents() const { return glm::abs(size_ * transform().lossyScale()) * 0.5f; }

Bounds BoxCollider::bounds() const {
    Mat4 rotation = glm::mat4_cast(worldRotation());
    Vec3 he = worldHalfExtents();
    Vec3 extents(0);
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(rotation[axis])) * he[axis];
    return {worldCenter(), extents};
}

// ---- Kinematic ----------------------------------------------------------------------------

void Kinematic::OnEnable() {
    live_ = true;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RefreshObject(gameObject());
}

void Kinematic::OnDisable() {
    live_ = false;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RefreshObject(gameObject());
}

}  // namespace engine
