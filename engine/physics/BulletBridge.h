#pragma once
// Private to engine/physics: the Bullet side of the physics world. Game code never includes it.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// A character's last Move, kept when it left everything as it found it (an idle runner moved by
// nothing, standing on the road): the same Move again, from the same placement with the same
// settings, among the same solid colliders, comes to the same end, so it is not swept again.
struct StillMove {
    bool valid = false;
    Vec3 motion{0, 0, 0};
    std::uint32_t transformRevision = 0;  // Transform::worldRevision of the character
    std::uint64_t solidsRevision = 0;     // PhysicsWorld::Impl::solidsRevision after the Move
    std::uint64_t structure = 0;          // Object::structureGeneration (what counts as its own part)
    bool grounded = false;                // before the Move, and so after it
    std::array<float, 8> settings{};      // radius, height, centre, step offset, skin width, slope limit
    CollisionFlags flags = CollisionFlags::None;
};

// One collider as the collision world holds it.
struct ColliderBody {
    enum class Kind { Box, Capsule };

    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    // Characters only: the capsule grown by the skin width, which their moves sweep, so that
    // the skin is kept whatever the angle of approach.
    std::unique_ptr<btCapsuleShape> sweepShape;
    StillMove still;  // characters only; goes with the registration
    Kind kind = Kind::Box;
    Collider* owner = nullptr;
    std::uint64_t serial = 0;    // registration order; orders pairs and events
    std::size_t slot = 0;        // index in Impl::bodies
    const Transform* transform = nullptr;  // the owner's, kept at hand for the per-step scan
    Mat4 pushedMatrix{0.0f};     // the transform's matrix when the placement was last pushed
    std::uint32_t pushedRevision = 0;  // its Transform::worldRevision() then
    bool pushed = false;
    bool trigger = false;
    bool qualifies = false;      // its object carries an enabled CharacterMotion or Kinematic
};

inline ColliderBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<ColliderBody*>(object->getUserPointer()) : nullptr;
}
inline ColliderBody* BodyOf(const btBroadphaseProxy* proxy) {
    return proxy ? BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// Keeps only the pairs that can raise trigger events out of the broadphase's pair cache.
struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

bool TriggerPairRelevant(const ColliderBody& a, const ColliderBody& b);

struct PairKey {
    ColliderBody* lo = nullptr;  // lower serial
    ColliderBody* hi = nullptr;
    std::uint64_t loSerial = 0, hiSerial = 0;
    bool operator<(const PairKey& o) const {
        return loSerial != o.loSerial ? loSerial < o.loSerial : hiSerial < o.hiSerial;
    }
    bool operator==(const PairKey& o) const { return loSerial == o.loSerial && hiSerial == o.hiSerial; }
};

struct TriggerEvent {
    Collider* a = nullptr;  // cleared when either side leaves the world during dispatch
    Collider* b = nullptr;
    bool enter = false;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    TriggerPairFilter filter;

    std::vector<std::unique_ptr<ColliderBody>> bodies;  // registered; a collider points at its own
    // Registered but not yet in the broadphase: a collider joins where it stands at the next
    // step or query, so that a level's volumes go in where the loader placed them, not where
    // their models were built (the origin) to be moved later.
    std::vector<ColliderBody*> pending;
    std::vector<PairKey> entered;       // sorted
    std::vector<PairKey> touching;      // this step's, sorted; swapped with `entered`
    std::vector<TriggerEvent> events;
    bool dispatching = false;
    std::uint64_t nextSerial = 1;
    // Moves whenever what a character collides with may have changed: a solid collider
    // placed, reshaped, joined or gone, or a collider's trigger flag flipped.
    std::uint64_t solidsRevision = 0;

    // Reused by volume queries: Bullet's own volume query builds a new stack on every call.
    btNodeStack queryStack;
    std::vector<ColliderBody*> queryHits;

    std::array<std::string, 32> layerNames;
    bool autoSync = false;
    bool queriesHitTriggers = true;

    Impl();

    // The bodies whose broadphase boxes overlap [lo, hi], into queryHits (no allocation once
    // the buffers have grown).
    const std::vector<ColliderBody*>& BodiesNear(const btVector3& lo, const btVector3& hi);
};

// How a collider is placed right now, in world space.
void DescribeBox(const BoxCollider& box, btTransform& placement, btVector3& halfExtents);
void DescribeCapsule(const CharacterMotion& motion, btTransform& placement, float& radius, float& halfSegment);

}  // namespace engine
