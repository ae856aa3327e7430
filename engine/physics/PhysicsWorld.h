#pragma once
// The physics module: a Bullet collision world (dbvt broadphase, no dynamics) that mirrors the
// enabled colliders and, after every FixedUpdate pass, sends trigger enter and exit callbacks.
//
// Each fixed step:
//  1. Placements are pushed for the colliders whose transform moved. A collider keeps the world
//     matrix it last pushed and compares it with its transform's when that matrix was dirtied
//     or recomputed since (Transform::worldRevision); Transform::hasChanged is
//     read by other mirrors too (and one transform may carry several colliders), so this
//     module never clears it and does not trust it to be still set.
//  2. The broadphase pairs up only what can raise trigger events: a trigger with anything, where
//     at least one side's object carries an enabled CharacterMotion or Kinematic marker, and
//     both sides are on different objects. Static scenery never pairs with itself.
//  3. Each such pair is tested against the real shapes (a contact at a distance of at most
//     kContactEpsilon); the set of touching pairs is compared with the previous step's set.
//  4. Exits, then enters, go to every component of both objects (disabled components too, so
//     that a callback can switch a behaviour on), each through Engine::Invoke.
// A collider that is disabled or destroyed, or whose object is, leaves the world at once: its
// pairs are forgotten without an exit, and callbacks still queued for them are dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class CharacterMotion;
class Physics;
struct ColliderBody;

class PhysicsWorld final : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::Physics; }
    static constexpr float kContactEpsilon = 1e-3f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's physics module, added on first use.
    static PhysicsWorld& Ensure();
    // The running engine's physics module, or null while nothing has needed one.
    static PhysicsWorld* Find();

    void OnFixedStep() override;
    void OnObjectDestroyed(GameObject& object) override;

    // Pushes every moved transform to the collision world (colliders enabled since the last
    // step join it here, where they stand now).
    void SyncTransforms();
    // Only the colliders enabled since the last step join, where they stand now; every query
    // does this first, so a collider is found from the moment it is enabled.
    void JoinPending();

    // Counts, for diagnostics and tests.
    std::size_t colliderCount() const;
    std::size_t touchingPairCount() const;  // trigger pairs entered and not yet left
    std::size_t candidatePairCount() const; // broadphase pairs worth a narrow test

    struct Impl;

private:
    friend class Collider;
    friend class CharacterMotion;
    friend class Kinematic;
    friend class Physics;

    void Register(Collider& collider);
    // `refreshObject` re-evaluates the object's other colliders; off while the object is torn down.
    void Unregister(Collider& collider, bool refreshObject = true);
    // Re-reads the trigger flag or shape of one collider.
    void RefreshFilter(Collider& collider);
    void PushPlacement(ColliderBody& body);
    // Re-evaluates which colliders of `object` take part in trigger events.
    void RefreshObject(GameObject& object);
    static bool ObjectQualifies(const GameObject& object);
    void DispatchEvents();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
