/*
 * Answers ray and box queries against the Bullet collision world and manages layer names and query
 * settings. A query finds the physics module, lets newly enabled colliders join, pushes moved
 * transforms if auto-sync is on, and then filters candidates by layer and trigger flag before the
 * exact shape test. Names and settings live in the module's Impl. Queries and getters look it up
 * with Find and have an answer ready when there is none, while setters call Ensure and so may
 * start it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool HitsTriggers(QueryTriggerInteraction triggers, const PhysicsWorld::Impl& im) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return im.queriesHitTriggers;
}

bool InMask(const ColliderBody* body, std::uint32_t layerMask, bool hitTriggers) {
    // Triggers drop out here unless the query accepts them, whatever their layer.
    if (!body || (body->trigger && !hitTriggers)) return false;
    int layer = body->owner->gameObject().layer();
    // The range check comes before the shift, since shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. With the default mask, layer 2 finds its bit clear and is
    // rejected, while layer 3 passes.
    return layer >= 0 && layer < Physics::kLayerCount && ((layerMask >> layer) & 1u) != 0;
}

struct RayProbe final : btCollisionWorld::ClosestRayResultCallback {
    RayProbe(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
    // Replaces Bullet's own group and mask test. Filtering before the narrow test means a rejected
    // collider can't hide an accepted one behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(BodyOf(proxy), mask_, triggers_); }

private:
    std::uint32_t mask_;
    bool triggers_;
};

struct OverlapProbe final : btCollisionWorld::ContactResultCallback {
    OverlapProbe(const btCollisionObject& probe, std::vector<Collider*>* out) : probe_(probe), out_(out) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        // Bullet also reports points that are still apart, so the distance decides, with the same
        // tolerance as trigger contacts.
        if (point.getDistance() > PhysicsWorld::kContactEpsilon) return 0;
        // The probe may arrive on either side of the pair; the collider is whichever object isn't
        // the probe.
        const btCollisionObject* other =
            wrap0->getCollisionObject() == &probe_ ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        ColliderBody* body = BodyOf(other);
        if (!body) return 0;
        found = true;
        // One collider can report several contact points, so it is added only if not yet listed.
        if (out_ && std::find(out_->begin(), out_->end(), body->owner) == out_->end()) out_->push_back(body->owner);
        return 0;
    }
    // Stays set across all pair tests made with this probe.
    bool found = false;

private:
    const btCollisionObject& probe_;
    // Null when the caller only needs a yes or no.
    std::vector<Collider*>* out_;
};

// Collects candidates by bounding box, then tests each against the real shape. Both sync steps
// must precede the search, because a collider not yet pushed isn't in the broadphase.
bool BoxQuery(PhysicsWorld& world, PhysicsWorld::Impl& im, const Vec3& center, const Vec3& halfExtents,
              const Quat& orientation, std::uint32_t layerMask, QueryTriggerInteraction triggers,
              std::vector<Collider*>* out) {
    world.JoinPending();
    if (im.autoSync) world.SyncTransforms();
    // Negative extents are mirrored and flat ones get a minimal thickness: (-2, 0, 1) becomes (2,
    // 0.0001, 1).
    Vec3 he = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape shape(ToBt(he));  // keeps a margin small against the box itself
    btCollisionObject probeObject;
    probeObject.setCollisionShape(&shape);
    btTransform placement;
    placement.setRotation(ToBt(glm::normalize(orientation)));
    placement.setOrigin(ToBt(center));
    probeObject.setWorldTransform(placement);
    const bool hitTriggers = HitsTriggers(triggers, im);
    OverlapProbe probe(probeObject, out);
    btVector3 lo, hi;
    // World-aligned bounds of the turned box: half extents of 1 rotated 45 degrees about Y reach
    // about 1.41 along X and Z.
    shape.getAabb(placement, lo, hi);
    for (ColliderBody* body : im.BodiesNear(lo, hi)) {
        if (!InMask(body, layerMask, hitTriggers)) continue;
        im.world.contactPairTest(&probeObject, &body->object, probe);
        // Without a list to fill, the first touch settles the answer.
        if (probe.found && !out) break;
    }
    return probe.found;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---- layers -------------------------------------------------------------------------------

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // "Default" and "Ignore Raycast" give 1 | 4 = 5. If no name is known the mask is 0, which
    // matches no layer.
    for (std::string_view name : names)
        if (int layer = Physics::NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}
std::string LayerMask::LayerToName(int layer) { return Physics::LayerToName(layer); }
int LayerMask::NameToLayer(std::string_view name) { return Physics::NameToLayer(name); }

void Physics::Ensure() { PhysicsWorld::Ensure(); }

void Physics::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("layer must be 0..31");
    PhysicsWorld::Ensure().impl_->layerNames[static_cast<size_t>(layer)] = std::move(name);
}

namespace {
// Repeats the names the Impl constructor sets, so lookups agree before the module exists. The
// strings are static because callers receive a reference.
const std::string& DefaultLayerName(int layer) {
    static const std::string kDefault = "Default", kIgnoreRaycast = "Ignore Raycast", kNone;
    return layer == 0 ? kDefault : layer == Physics::kIgnoreRaycastLayer ? kIgnoreRaycast : kNone;
}
}  // namespace

const std::string& Physics::LayerName(int layer) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) return world->impl_->layerNames[static_cast<size_t>(layer)];
    return DefaultLayerName(layer);
}

std::string Physics::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerName(layer);
}

int Physics::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    // If two layers share a name, the lowest one wins.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (LayerName(layer) == name) return layer;
    return -1;
}

// ---- probes -------------------------------------------------------------------------------

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::RaycastNearest(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    if (!Raycast(origin, direction, hit, maxDistance, layerMask, triggers)) return std::nullopt;
    return hit;
}

// Writes `hit` only when it returns true; on a miss the caller's values stay untouched.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return false;
    PhysicsWorld::Impl& im = *world->impl_;
    world->JoinPending();
    if (im.autoSync) world->SyncTransforms();
    if (im.bodies.empty()) return false;
    float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them too. An infinite maxDistance passes and
    // is handled below.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    // With a unit direction, distances are in world units however long the given vector was.
    const Vec3 dir = direction / length;
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // Bullet needs an end point: the far side of everything there is will do.
        btVector3 lo, hi;
        im.broadphase.getBroadphaseAabb(lo, hi);
        float farthest = 0;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of `corner` picks the high or low side of one axis: 5 (binary 101) takes
            // high x, low y, high z.
            Vec3 c((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
            farthest = std::max(farthest, glm::length(c - origin));
        }
        // For bounds from -1 to 1 on each axis and an origin at (0, 0, -10), the farthest corner
        // is about 11.09 away, so the ray runs 12.09.
        reach = farthest + 1.0f;
    }
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayProbe probe(from, to, layerMask, HitsTriggers(triggers, im));
    // The default ray test against convex shapes drifts by centimetres over long rays.
    probe.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    im.world.rayTest(from, to, probe);
    if (!probe.hasHit()) return false;
    ColliderBody* body = BodyOf(probe.m_collisionObject);
    if (!body) return false;
    // The fraction runs from 0 to 1 along the ray: 0.25 of a reach of 20 is a distance of 5.
    hit.distance = probe.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    Vec3 n = FromBt(probe.m_hitNormalWorld);
    float nl = glm::length(n);
    // A zero normal can't be normalized; facing back along the ray stands in for it.
    hit.normal = nl > 0 ? n / nl : -dir;
    hit.collider = body->owner;
    return true;
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return false;
    return BoxQuery(*world, *world->impl_, center, halfExtents, orientation, layerMask, triggers, nullptr);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* world = PhysicsWorld::Find())
        BoxQuery(*world, *world->impl_, center, halfExtents, orientation, layerMask, triggers, &out);
    return out;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}
bool Physics::autoSyncTransforms() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world && world->impl_->autoSync;
}
void Physics::SetAutoSyncTransforms(bool on) { PhysicsWorld::Ensure().impl_->autoSync = on; }
bool Physics::queriesHitTriggers() {
    PhysicsWorld* world = PhysicsWorld::Find();
    // Without a module this reports true, whereas autoSyncTransforms reports false.
    return !world || world->impl_->queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Ensure().impl_->queriesHitTriggers = on; }

}  // namespace engine
