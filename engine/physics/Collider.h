#pragma once
// Colliders: the shapes that trigger volumes, ray probes and character motion see. A collider
// is in the physics world while it is enabled and its object is active; it follows its
// object's transform (world placement and lossy scale, centre offset in local space).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class PhysicsWorld;
struct ColliderBody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports the colliders that enter and leave it; it never blocks character motion.
    bool isTrigger() const { return trigger_; }
    // The world box around the shape as placed now.
    virtual Bounds bounds() const = 0;

protected:
    Collider() = default;
    // A copy keeps the designer's fields; it is not in any world until it is enabled.
    Collider(const Collider& other) : Component(other), trigger_(other.trigger_) {}

    void OnEnable() override;
    void OnDisable() override;
    void SetTriggerFlag(bool trigger);
    // Shape fields changed: the world re-reads them at once.
    void ShapeChanged();

    bool trigger_ = false;

private:
    friend class PhysicsWorld;
    friend class CharacterMotion;
    PhysicsWorld* world_ = nullptr;
    ColliderBody* body_ = nullptr;  // owned by the world while registered
};

class BoxCollider final : public Collider {
public:
    COMPONENT_CLONE(BoxCollider)
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    // Centre of the box in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    // Size of the box in the object's local space (scaled by the object's lossy scale).
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    void SetTrigger(bool trigger) { SetTriggerFlag(trigger); }

    Bounds bounds() const override;

    // World placement of the box: its centre, rotation and half extents.
    Vec3 worldCenter() const;
    Quat worldRotation() const;
    Vec3 worldHalfExtents() const;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

// Marks an object as moved by code rather than standing still: its colliders take part in
// trigger events like a character's. Nothing else changes; there are no dynamics.
class Kinematic final : public Component {
public:
    COMPONENT_CLONE(Kinematic)
    Kinematic() = default;
    Kinematic(const Kinematic& other) : Component(other) {}
    bool live() const { return live_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool live_ = false;
};

}  // namespace engine
