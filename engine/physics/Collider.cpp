/*
 * Keeps colliders in step with the physics world. Enabling registers a collider, disabling or
 * destroying it unregisters it, and the setters store their field before asking the world to
 * re-read the shape. World-space placement is worked out from the transform on each call, not
 * cached here.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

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
    // A collider still waiting to join takes its shape with it when it joins.
    if (world_ && body_ && body_->pushed) world_->PushPlacement(*body_);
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
// The absolute value keeps extents positive under mirroring: size 2 at scale -3 gives 3.
Vec3 BoxCollider::worldHalfExtents() const { return glm::abs(size_ * transform().lossyScale()) * 0.5f; }

Bounds BoxCollider::bounds() const {
    Mat4 rotation = glm::mat4_cast(worldRotation());
    Vec3 he = worldHalfExtents();
    Vec3 extents(0);
    // Sums each rotated axis's absolute reach, giving the tightest world-aligned box: half extents
    // of 1 turned 45 degrees about Y reach about 1.41 in x and z, 1 in y.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(rotation[axis])) * he[axis];
    return {worldCenter(), extents};
}

// ---- Kinematic ----------------------------------------------------------------------------

void Kinematic::OnEnable() {
    // Set before the refresh, so that anything reading live() during it sees the new state.
    live_ = true;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RefreshObject(gameObject());
}

void Kinematic::OnDisable() {
    live_ = false;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RefreshObject(gameObject());
}

}  // namespace engine
