#include "engine/physics/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetration = 4;
constexpr float kMinMove = 1e-5f;
// How far under the capsule (beyond the skin) ground still counts as touched.
constexpr float kGroundTolerance = 0.02f;
constexpr float kPenetrationSlop = 1e-4f;
// A sweep that grazes a surface at a shallower angle than this keeps no skin along the move
// (it would stop dead); it slides along the surface instead.
constexpr float kMinApproach = 0.05f;
const Vec3 kUp{0, 1, 0};

// What a character collides with: solid colliders that do not move with it.
bool Blocks(const ColliderBody* body, const ColliderBody* self, const Transform& root) {
    if (!body || body == self || body->trigger) return false;
    return !body->owner->transform().IsChildOf(&root);
}

struct SweepProbe final : btCollisionWorld::ClosestConvexResultCallback {
    SweepProbe(const btVector3& from, const btVector3& to, const ColliderBody& self, const Transform& root)
        : ClosestConvexResultCallback(from, to), self_(self), root_(root), direction_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(BodyOf(proxy), &self_, root_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface we move along or away from does not stop the move.
        if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const ColliderBody& self_;
    const Transform& root_;
    btVector3 direction_;
};

struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const ColliderBody& self, const Transform& root) : self_(self), root_(root) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(BodyOf(proxy), &self_, root_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = point.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal points from the second object toward the first.
            push = wrap0->getCollisionObject() == &self_.object ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    btScalar deepest = 0;
    btVector3 push{0, 0, 0};

private:
    const ColliderBody& self_;
    const Transform& root_;
};

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal{0, 0, 0};
};

enum class Pass { Up, Side, Down };

// One Move's worth of sweeping.
class Mover {
public:
    Mover(btCollisionWorld& world, ColliderBody& body, const Transform& root, float skin, float slopeLimit)
        : world_(world), body_(body), root_(root), skin_(skin),
          walkableY_(std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f) {}

    CollisionFlags flags = CollisionFlags::None;

    bool Walkable(const Vec3& normal) const { return normal.y >= walkableY_; }

    SweepHit Sweep(const Vec3& from, const Vec3& delta) const {
        float length = glm::length(delta);
        if (length < kMinMove) return {};
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(ToBt(from));
        b.setOrigin(ToBt(from + delta));
        SweepProbe probe(a.getOrigin(), b.getOrigin(), body_, root_);
        world_.convexSweepTest(static_cast<const btConvexShape*>(body_.shape.get()), a, b, probe);
        if (!probe.hasHit()) return {};
        Vec3 n = FromBt(probe.m_hitNormalWorld);
        float nl = glm::length(n);
        return {true, probe.m_closestHitFraction * length, nl > 0 ? n / nl : -delta / length};
    }

    // Pushes the capsule out of solid colliders it overlaps (a platform moved into it, or it
    // was placed inside something), deepest contact first.
    Vec3 Depenetrate(Vec3 p) {
        for (int i = 0; i < kMaxDepenetration; ++i) {
            btTransform placement;
            placement.setIdentity();
            placement.setOrigin(ToBt(p));
            body_.object.setWorldTransform(placement);
            PenetrationProbe probe(body_, root_);
            world_.contactTest(&body_.object, probe);
            if (probe.deepest >= -kPenetrationSlop) break;
            p += FromBt(probe.push) * (-probe.deepest + kPenetrationSlop);
        }
        return p;
    }

    // Collide and slide: moves as far as the way is clear, keeps the skin, then carries on
    // along what it hit.
    // `landed` (if given) tells whether a downward slide came to rest on walkable ground.
    Vec3 Slide(Vec3 p, Vec3 move, Pass pass, bool* landed = nullptr) {
        const Vec3 intended = move;
        if (landed) *landed = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            float length = glm::length(move);
            if (length < kMinMove) break;
            Vec3 dir = move / length;
            SweepHit h = Sweep(p, dir * (length + skin_));
            if (!h.hit) {
                p += move;
                break;
            }
            float approach = std::max(-glm::dot(dir, h.normal), kMinApproach);
            float travel = std::clamp(h.distance - skin_ / approach, 0.0f, length);
            p += dir * travel;
            Touch(pass, h.normal);
            if (pass == Pass::Down && Walkable(h.normal)) {  // standing: gravity does not slide us
                if (landed) *landed = true;
                break;
            }
            Vec3 left = dir * (length - travel);
            if (pass == Pass::Side && !Walkable(h.normal)) {
                // Walls are not climbed: carry on along them, level.
                Vec3 across(h.normal.x, 0, h.normal.z);
                float l = glm::length(across);
                if (l < 1e-4f) break;
                across /= l;
                left.y = 0;
                left -= across * glm::dot(left, across);
            } else {
                left -= h.normal * glm::dot(left, h.normal);
            }
            if (glm::dot(left, intended) <= 0) break;  // a corner: stop rather than jitter back
            move = left;
        }
        return p;
    }

    void Touch(Pass pass, const Vec3& normal) {
        switch (pass) {
            case Pass::Up: flags |= CollisionFlags::Above; break;
            case Pass::Down: flags |= CollisionFlags::Below; break;
            case Pass::Side:
                if (Walkable(normal))
                    flags |= CollisionFlags::Below;
                else if (normal.y <= -walkableY_)
                    flags |= CollisionFlags::Above;
                else
                    flags |= CollisionFlags::Sides;
                break;
        }
    }

private:
    btCollisionWorld& world_;
    ColliderBody& body_;
    const Transform& root_;
    float skin_;
    float walkableY_;
};

}  // namespace

CharacterMotion::CharacterMotion(const CharacterMotion& other)
    : Collider(other),
      radius_(other.radius_),
      height_(other.height_),
      center_(other.center_),
      stepOffset_(other.stepOffset_),
      skinWidth_(other.skinWidth_),
      slopeLimit_(other.slopeLimit_) {}

void CharacterMotion::SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    ShapeChanged();
}
void CharacterMotion::SetHeight(float height) {
    height_ = std::max(0.0f, height);
    ShapeChanged();
}
void CharacterMotion::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}
void CharacterMotion::SetStepOffset(float stepOffset) { stepOffset_ = std::max(0.0f, stepOffset); }
void CharacterMotion::SetSkinWidth(float skinWidth) { skinWidth_ = std::max(0.0f, skinWidth); }
void CharacterMotion::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }

Vec3 CharacterMotion::worldCenter() const { return transform().TransformPoint(center_); }

float CharacterMotion::worldRadius() const {
    Vec3 s = glm::abs(transform().lossyScale());
    return radius_ * std::max(s.x, s.z);
}

float CharacterMotion::worldHalfSegment() const {
    float r = worldRadius();
    float whole = std::max(height_ * std::abs(transform().lossyScale().y), 2 * r);
    return whole * 0.5f - r;
}

Bounds CharacterMotion::bounds() const {
    float r = worldRadius();
    return {worldCenter(), Vec3(r, worldHalfSegment() + r, r)};
}

CollisionFlags CharacterMotion::Move(const Vec3& motion) {
    Transform& t = transform();
    const Vec3 start = t.position();
    const bool wasGrounded = grounded_;
    flags_ = CollisionFlags::None;
    grounded_ = false;

    if (!body_ || !world_) {
        t.SetPosition(start + motion);
    } else {
        PhysicsWorld& world = *world_;
        world.PushPlacement(*body_);  // picks up teleports and reshapes since the last step
        Mover mover(world.impl_->world, *body_, t, skinWidth_, slopeLimit_);
        const Vec3 origin = worldCenter();
        Vec3 p = mover.Depenetrate(origin);

        const float rise = motion.y;
        const Vec3 across(motion.x, 0, motion.z);
        const bool walking = glm::length(across) >= kMinMove;
        const bool falling = rise <= kMinMove;  // not jumping

        // Up: first the step offset (so that a ledge under it is walked onto), then a jump.
        float stepped = 0;
        if (wasGrounded && walking && falling && stepOffset_ > 0) {
            SweepHit h = mover.Sweep(p, kUp * (stepOffset_ + skinWidth_));
            stepped = h.hit ? std::clamp(h.distance - skinWidth_, 0.0f, stepOffset_) : stepOffset_;
            p += kUp * stepped;
        }
        if (rise > kMinMove) p = mover.Slide(p, kUp * rise, Pass::Up);

        if (walking) p = mover.Slide(p, across, Pass::Side);

        // Down: undo the step and fall. While walking on the ground, first try to follow it
        // down a ledge (or round its edge) by up to the step offset; if no ground is found
        // that close, only the real motion is made.
        const float wanted = stepped + std::max(0.0f, -rise);
        const float follow = (wasGrounded && falling) ? stepOffset_ : 0.0f;
        bool followed = false;
        if (follow > 0) {
            const CollisionFlags before = mover.flags;
            Vec3 trial = mover.Slide(p, -kUp * (wanted + follow), Pass::Down, &followed);
            if (followed)
                p = trial;
            else
                mover.flags = before;
        }
        if (!followed && wanted > kMinMove) p = mover.Slide(p, -kUp * wanted, Pass::Down);

        // Ground test: anything just under the capsule counts, unless it is rising.
        if (!HasFlag(mover.flags, CollisionFlags::Below) && falling) {
            SweepHit h = mover.Sweep(p, -kUp * (skinWidth_ + kGroundTolerance));
            if (h.hit) mover.flags |= CollisionFlags::Below;
        }

        flags_ = mover.flags;
        t.SetPosition(start + (p - origin));
        world.PushPlacement(*body_);  // the capsule follows at once: later probes see it
    }

    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (t.position() - start) / dt : Vec3(0);
    return flags_;
}

}  // namespace engine
