#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterMotion.h"

namespace engine {
namespace {

// Boxes are rounded by their margin; keep it small against the box so that thin slabs stay
// flat and corners stay sharp enough for triggers near them.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;

// Finds whether two shapes really touch: a closest point at no more than kContactEpsilon.
// Bullet's closest-point algorithms also report separated points, so the distance decides.
struct TouchProbe final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= PhysicsWorld::kContactEpsilon) touching = true;
        return 0;
    }
};

}  // namespace

bool TriggerPairRelevant(const ColliderBody& a, const ColliderBody& b) {
    if (!a.trigger && !b.trigger) return false;
    if (!a.qualifies && !b.qualifies) return false;
    return &a.owner->gameObject() != &b.owner->gameObject();
}

bool TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ColliderBody* a = BodyOf(proxy0);
    const ColliderBody* b = BodyOf(proxy1);
    return a && b && TriggerPairRelevant(*a, *b);
}

PhysicsWorld::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    layerNames[0] = "Default";
    layerNames[2] = "Ignore Raycast";
}

const std::vector<ColliderBody*>& PhysicsWorld::Impl::BodiesNear(const btVector3& lo, const btVector3& hi) {
    struct Collect final : btDbvt::ICollide {
        std::vector<ColliderBody*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            if (ColliderBody* body = BodyOf(static_cast<const btBroadphaseProxy*>(leaf->data))) out->push_back(body);
        }
    } collect;
    collect.out = &queryHits;
    queryHits.clear();
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack, collect);
    return queryHits;
}

// ---- placement ----------------------------------------------------------------------------

void DescribeBox(const BoxCollider& box, btTransform& placement, btVector3& halfExtents) {
    const Transform& t = box.transform();
    placement.setRotation(ToBt(t.rotation()));
    placement.setOrigin(ToBt(t.TransformPoint(box.center())));
    Vec3 he = glm::abs(box.size() * t.lossyScale()) * 0.5f;
    halfExtents = ToBt(glm::max(he, Vec3(kMinExtent)));
}

void DescribeCapsule(const CharacterMotion& motion, btTransform& placement, float& radius, float& halfSegment) {
    placement.setIdentity();  // upright whatever the object's rotation
    placement.setOrigin(ToBt(motion.worldCenter()));
    radius = std::max(motion.worldRadius(), kMinExtent);
    halfSegment = std::max(motion.worldHalfSegment(), kMinExtent);
}

void PhysicsWorld::PushPlacement(ColliderBody& body) {
    btTransform placement;
    if (body.kind == ColliderBody::Kind::Box) {
        btVector3 he;
        DescribeBox(static_cast<const BoxCollider&>(*body.owner), placement, he);
        auto* box = static_cast<btBoxShape*>(body.shape.get());
        btScalar margin = std::min(kBoxMargin, 0.1f * he[he.minAxis()]);
        box->setMargin(margin);
        box->setImplicitShapeDimensions(he - btVector3(margin, margin, margin));
    } else {
        float radius = 0, halfSegment = 0;
        const auto& motion = static_cast<const CharacterMotion&>(*body.owner);
        DescribeCapsule(motion, placement, radius, halfSegment);
        // The capsules were made with radius 1 and half segment 1, so their scaling is their
        // size (Bullet keeps a capsule's margin equal to its radius).
        body.shape->setLocalScaling(btVector3(radius, halfSegment, radius));
        const float swept = radius + motion.skinWidth();
        body.sweepShape->setLocalScaling(btVector3(swept, halfSegment, swept));
    }
    body.object.setWorldTransform(placement);
    if (!body.trigger) ++impl_->solidsRevision;
    body.pushedMatrix = body.transform->localToWorldMatrix();
    body.pushedRevision = body.transform->worldRevision();
    body.pushed = true;
    if (body.object.getBroadphaseHandle())
        impl_->world.updateSingleAabb(&body.object);
    else
        impl_->world.addCollisionObject(&body.object);
}

void PhysicsWorld::SyncTransforms() {
    for (auto& body : impl_->bodies) {
        const Transform& t = *body->transform;
        // Most colliders stand still: a matrix neither dirtied nor recomputed since the push is
        // the one pushed, with no need to compare it.
        if (body->pushed && t.worldUnchangedSince(body->pushedRevision)) continue;
        const Mat4& now = t.localToWorldMatrix();
        if (!body->pushed || now != body->pushedMatrix)
            PushPlacement(*body);
        else
            body->pushedRevision = t.worldRevision();
    }
    impl_->pending.clear();  // every body is in the broadphase now
}

void PhysicsWorld::JoinPending() {
    Impl& im = *impl_;
    if (im.pending.empty()) return;
    // Index loop over a list that only this function shrinks.
    for (size_t i = 0; i < im.pending.size(); ++i)
        if (!im.pending[i]->pushed) PushPlacement(*im.pending[i]);
    im.pending.clear();
}

// ---- registration -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& body : impl_->bodies) {
        if (body->object.getBroadphaseHandle()) impl_->world.removeCollisionObject(&body->object);
        body->owner->world_ = nullptr;
        body->owner->body_ = nullptr;
    }
    impl_->bodies.clear();
}

PhysicsWorld& PhysicsWorld::Ensure() {
    Engine& engine = Engine::Get();
    if (auto* world = engine.GetModule<PhysicsWorld>()) return *world;
    return engine.AddModule<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::Exists() ? Engine::Get().GetModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.body_) return;
    auto owned = std::make_unique<ColliderBody>();
    ColliderBody* body = owned.get();
    body->owner = &collider;
    body->transform = &collider.transform();
    body->serial = impl_->nextSerial++;
    body->trigger = collider.trigger_;
    if (dynamic_cast<CharacterMotion*>(&collider)) {
        body->kind = ColliderBody::Kind::Capsule;
        body->shape = std::make_unique<btCapsuleShape>(btScalar(1), btScalar(2));
        body->sweepShape = std::make_unique<btCapsuleShape>(btScalar(1), btScalar(2));
    } else {
        body->kind = ColliderBody::Kind::Box;
        body->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    }
    body->object.setCollisionShape(body->shape.get());
    body->object.setUserPointer(body);
    body->slot = impl_->bodies.size();
    impl_->bodies.push_back(std::move(owned));
    collider.world_ = this;
    collider.body_ = body;
    // Qualification is read before the body enters the broadphase so that the first pairing
    // already sees it; a character also changes it for its object's other colliders.
    GameObject& object = collider.gameObject();
    body->qualifies = ObjectQualifies(object);
    impl_->pending.push_back(body);
    ++impl_->solidsRevision;
    if (body->kind == ColliderBody::Kind::Capsule) RefreshObject(object);
}

void PhysicsWorld::Unregister(Collider& collider, bool refreshObject) {
    ColliderBody* body = collider.body_;
    if (!body) return;
    Impl& im = *impl_;
    if (body->object.getBroadphaseHandle()) im.world.removeCollisionObject(&body->object);
    ++im.solidsRevision;
    std::erase(im.pending, body);
    std::erase_if(im.entered, [body](const PairKey& k) { return k.lo == body || k.hi == body; });
    if (im.dispatching)
        for (TriggerEvent& e : im.events)
            if (e.a == &collider || e.b == &collider) e.a = e.b = nullptr;
    const bool wasCharacter = body->kind == ColliderBody::Kind::Capsule;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    // The last body takes this one's slot; the body itself goes with its unique_ptr.
    const std::size_t slot = body->slot;
    std::swap(im.bodies[slot], im.bodies.back());
    im.bodies[slot]->slot = slot;
    im.bodies.pop_back();
    if (wasCharacter && refreshObject) RefreshObject(collider.gameObject());
}

bool PhysicsWorld::ObjectQualifies(const GameObject& object) {
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        if (!c->alive() || c->destroyed_) continue;
        if (auto* k = dynamic_cast<const Kinematic*>(c); k && k->live()) return true;
        // A character's capsule is registered exactly while it is enabled on an active object.
        if (auto* m = dynamic_cast<const CharacterMotion*>(c); m && m->body_) return true;
    }
    return false;
}

void PhysicsWorld::RefreshObject(GameObject& object) {
    const bool qualifies = ObjectQualifies(object);
    for (const auto& owned : object.components()) {
        auto* c = dynamic_cast<Collider*>(owned.get());
        if (!c || !c->body_ || c->body_->qualifies == qualifies) continue;
        c->body_->qualifies = qualifies;
        if (!c->body_->object.getBroadphaseHandle()) continue;  // joins with the new flag
        // A new proxy is paired again through the filter; the entered set is ours and keeps
        // the pairs that still touch.
        impl_->world.refreshBroadphaseProxy(&c->body_->object);
        impl_->world.updateSingleAabb(&c->body_->object);
    }
}

void PhysicsWorld::RefreshFilter(Collider& collider) {
    ColliderBody* body = collider.body_;
    if (!body) return;
    body->trigger = collider.trigger_;
    ++impl_->solidsRevision;
    if (!body->object.getBroadphaseHandle()) return;  // joins with the new flag
    impl_->world.refreshBroadphaseProxy(&body->object);
    impl_->world.updateSingleAabb(&body->object);
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
    // Colliders leave when they are disabled, which destruction does first; this only covers
    // a collider that somehow missed that.
    for (const auto& owned : object.components())
        if (auto* c = dynamic_cast<Collider*>(owned.get()); c && c->body_) Unregister(*c, false);
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->entered.size(); }
std::size_t PhysicsWorld::candidatePairCount() const {
    return static_cast<std::size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

// ---- the step -----------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep() {
    Impl& im = *impl_;
    SyncTransforms();
    im.world.computeOverlappingPairs();

    im.touching.clear();
    btBroadphasePairArray& pairs = im.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        ColliderBody* a = BodyOf(pairs[i].m_pProxy0);
        ColliderBody* b = BodyOf(pairs[i].m_pProxy1);
        if (!a || !b || !TriggerPairRelevant(*a, *b)) continue;
        TouchProbe probe;
        im.world.contactPairTest(&a->object, &b->object, probe);
        if (!probe.touching) continue;
        if (a->serial > b->serial) std::swap(a, b);
        im.touching.push_back({a, b, a->serial, b->serial});
    }
    std::sort(im.touching.begin(), im.touching.end());

    // Exits first: a character crossing from one zone into the next leaves before it enters.
    im.events.clear();
    auto queue = [&](const PairKey& k, bool enter) {
        ColliderBody* first = k.lo;
        ColliderBody* second = k.hi;
        if (!first->trigger && second->trigger) std::swap(first, second);  // the trigger hears first
        im.events.push_back({first->owner, second->owner, enter});
    };
    for (size_t i = 0, j = 0; i < im.entered.size(); ++i) {
        while (j < im.touching.size() && im.touching[j] < im.entered[i]) ++j;
        if (j == im.touching.size() || !(im.touching[j] == im.entered[i])) queue(im.entered[i], false);
    }
    for (size_t i = 0, j = 0; i < im.touching.size(); ++i) {
        while (j < im.entered.size() && im.entered[j] < im.touching[i]) ++j;
        if (j == im.entered.size() || !(im.entered[j] == im.touching[i])) queue(im.touching[i], true);
    }
    im.entered.swap(im.touching);
    DispatchEvents();
}

void PhysicsWorld::DispatchEvents() {
    Impl& im = *impl_;
    Engine& engine = Engine::Get();
    im.dispatching = true;
    struct Done {
        Impl& im;
        ~Done() {
            im.dispatching = false;
            im.events.clear();
        }
    } done{im};
    // Index loops: callbacks may add components or colliders, and whatever leaves the world
    // meanwhile clears its queued events.
    for (size_t i = 0; i < im.events.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            TriggerEvent& e = im.events[i];
            if (!e.a || !e.b) break;
            GameObject& object = (side == 0 ? e.a : e.b)->gameObject();
            const auto& components = object.components();
            const size_t count = components.size();
            for (size_t c = 0; c < count && c < components.size(); ++c) {
                TriggerEvent& live = im.events[i];
                if (!live.a || !live.b) break;
                Component* target = components[c].get();
                if (!target->alive() || target->destroyed_) continue;
                Collider& other = side == 0 ? *live.b : *live.a;
                if (live.enter)
                    engine.Invoke(target, "OnTriggerEnter", [&] { target->OnTriggerEnter(other); });
                else
                    engine.Invoke(target, "OnTriggerExit", [&] { target->OnTriggerExit(other); });
            }
        }
    }
}

}  // namespace engine
