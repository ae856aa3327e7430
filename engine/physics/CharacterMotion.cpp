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
// How far under the capsule's skin ground still counts as touched.
constexpr float kGroundTolerance = 0.02f;
constexpr float kPenetrationSlop = 1e-4f;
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
    explicit PenetrationProbe(const ColliderBody& self) : self_(self) {}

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
};

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal{0, 0, 0};   // contact normal, toward the character
    Vec3 point{0, 0, 0};    // on the surface hit
    const ColliderBody* body = nullptr;
};

enum class Pass { Up, Side, Down };

// The face of a box that a hit point lies on; on an edge or corner, the face that best
// matches `prefer`. Walkability is judged by faces: the contact normal on the edge of a ledge
// leans however far the capsule overhangs it.
Vec3 SurfaceNormal(const SweepHit& h, const Vec3& prefer) {
    if (!h.body || h.body->kind != ColliderBody::Kind::Box) return h.normal;
    const btTransform& t = h.body->object.getWorldTransform();
    const auto* box = static_cast<const btBoxShape*>(h.body->shape.get());
    const btVector3 local = t.invXform(ToBt(h.point));
    const btVector3 he = box->getHalfExtentsWithMargin();
    const float tolerance = box->getMargin() + 0.01f;
    Vec3 best = h.normal;
    float bestScore = -2;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            if (sign * local[axis] < he[axis] - tolerance) continue;
            Vec3 n = FromBt(t.getBasis().getColumn(axis)) * sign;
            float score = glm::dot(n, prefer);
            if (score > bestScore) {
                bestScore = score;
                best = n;
            }
        }
    }
    return best;
}

// One Move's worth of sweeping. Sweeps use the capsule grown by the skin width, so a hit
// distance is exactly how far the capsule may go while keeping its skin.
class Mover {
public:
    Mover(PhysicsWorld::Impl& im, ColliderBody& body, const Transform& root, float slopeLimit, float groundLimit)
        : im_(im), world_(im.world), body_(body), root_(root),
          walkableY_(std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f), groundLimit_(groundLimit) {}

    CollisionFlags flags = CollisionFlags::None;

    bool Walkable(const Vec3& normal) const { return normal.y >= walkableY_; }

    // Something to stand on: a walkable face, and when resting on an edge, not the edge of a
    // ledge higher than a step.
    bool Ground(const SweepHit& h) const {
        Vec3 face = SurfaceNormal(h, kUp);
        if (!Walkable(face)) return false;
        return glm::dot(face, h.normal) > 0.999f || h.point.y <= groundLimit_;
    }

    // A downward slide met something it could not stand on (a steep face, a high edge).
    bool touchedSteepBelow = false;

    SweepHit Sweep(const Vec3& from, const Vec3& delta) const {
        float length = glm::length(delta);
        if (length < kMinMove) return {};
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(ToBt(from));
        b.setOrigin(ToBt(from + delta));
        SweepProbe probe(a.getOrigin(), b.getOrigin(), body_, root_);
        world_.convexSweepTest(body_.sweepShape.get(), a, b, probe);
        if (!probe.hasHit()) return {};
        Vec3 n = FromBt(probe.m_hitNormalWorld);
        float nl = glm::length(n);
        return {true, probe.m_closestHitFraction * length, nl > 0 ? n / nl : -delta / length,
                FromBt(probe.m_hitPointWorld), BodyOf(probe.m_hitCollisionObject)};
    }

    // Pushes the capsule out of solid colliders it overlaps (a platform moved into it, or it
    // was placed inside something), deepest contact first.
    Vec3 Depenetrate(Vec3 p) {
        for (int i = 0; i < kMaxDepenetration; ++i) {
            btTransform placement;
            placement.setIdentity();
            placement.setOrigin(ToBt(p));
            body_.object.setWorldTransform(placement);
            btVector3 lo, hi;
            body_.shape->getAabb(placement, lo, hi);
            PenetrationProbe probe(body_);
            for (ColliderBody* other : im_.BodiesNear(lo, hi))
                if (Blocks(other, &body_, root_)) world_.contactPairTest(&body_.object, &other->object, probe);
            if (probe.deepest >= -kPenetrationSlop) break;
            p += FromBt(probe.push) * (-probe.deepest + kPenetrationSlop);
        }
        return p;
    }

    // Collide and slide: moves as far as the way is clear, then carries on along what it hit.
    // `landed` (if given) tells whether a downward slide came to rest on ground.
    Vec3 Slide(Vec3 p, Vec3 move, Pass pass, bool* landed = nullptr) {
        const Vec3 intended = move;
        if (landed) *landed = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            float length = glm::length(move);
            if (length < kMinMove) break;
            Vec3 dir = move / length;
            SweepHit h = Sweep(p, move);
            if (!h.hit) {
                p += move;
                break;
            }
            float travel = std::clamp(h.distance, 0.0f, length);
            p += dir * travel;
            // A wall when neither the contact nor the face hit is walkable: the edge of a tile
            // flush with the floor is not a wall, nor is the rounded top of a low ledge.
            const bool wall = !Walkable(h.normal) && !Walkable(SurfaceNormal(h, -dir));
            if (pass == Pass::Down) {
                flags |= CollisionFlags::Below;
                if (Ground(h)) {  // standing: gravity does not slide us
                    if (landed) *landed = true;
                    break;
                }
                touchedSteepBelow = true;
            } else if (pass == Pass::Up || h.normal.y <= -walkableY_) {
                flags |= CollisionFlags::Above;
            } else {
                flags |= wall ? CollisionFlags::Sides : CollisionFlags::Below;
            }
            Vec3 left = dir * (length - travel);
            if (pass == Pass::Side && wall) {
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

private:
    PhysicsWorld::Impl& im_;
    btCollisionWorld& world_;
    ColliderBody& body_;
    const Transform& root_;
    float walkableY_;
    float groundLimit_;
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
void CharacterMotion::SetSkinWidth(float skinWidth) {
    skinWidth_ = std::max(0.0f, skinWidth);
    ShapeChanged();
}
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

std::array<float, 8> CharacterMotion::Settings() const {
    return {radius_, height_, center_.x, center_.y, center_.z, stepOffset_, skinWidth_, slopeLimit_};
}

CollisionFlags CharacterMotion::Move(const Vec3& motion) {
    Transform& t = transform();
    const Vec3 start = t.position();
    if (!body_ || !world_) {
        flags_ = CollisionFlags::None;
        t.SetPosition(start + motion);
    } else {
        world_->JoinPending();  // what was enabled since the last step is in the way too
        const StillMove& still = body_->still;
        const bool repeat = still.valid && still.motion == motion && still.grounded == grounded_ &&
                            still.solidsRevision == world_->impl_->solidsRevision &&
                            still.structure == Object::structureGeneration() &&
                            t.worldUnchangedSince(still.transformRevision) && still.settings == Settings();
        flags_ = repeat ? still.flags : MoveAmongColliders(motion);
    }
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (t.position() - start) / dt : Vec3(0);
    return flags_;
}

CollisionFlags CharacterMotion::MoveAmongColliders(const Vec3& motion) {
    Transform& t = transform();
    const Vec3 start = t.position();
    const bool wasGrounded = grounded_;
    PhysicsWorld& world = *world_;
    world.PushPlacement(*body_);  // picks up teleports and reshapes since the last step
    const std::uint32_t revisionBefore = t.worldRevision();
    const Vec3 origin = worldCenter();
    const float radius = worldRadius();
    // Ground may be as high above the capsule's bottom as a step, or as the contact on a
    // walkable slope sits (whichever is more); a ledge edge above that is not stood on.
    const float bottom = origin.y - worldHalfSegment() - radius;
    const float slopeRise = radius * (1 - std::cos(glm::radians(slopeLimit_)));
    Mover mover(*world.impl_, *body_, t, slopeLimit_, bottom + std::max(stepOffset_, slopeRise) + 0.01f);
    const Vec3 free = mover.Depenetrate(origin);

    const float rise = motion.y;
    const Vec3 across(motion.x, 0, motion.z);
    const bool walking = glm::length(across) >= kMinMove;
    const bool falling = rise <= kMinMove;  // not jumping

    auto attempt = [&](bool mayStep, bool& stepFailed) {
        mover.flags = CollisionFlags::None;
        mover.touchedSteepBelow = false;
        Vec3 p = free;
        // Up: first the step offset (so that a ledge under it is walked onto), then a jump.
        float stepped = 0;
        if (mayStep && wasGrounded && walking && falling && stepOffset_ > 0) {
            SweepHit h = mover.Sweep(p, kUp * stepOffset_);
            stepped = h.hit ? std::clamp(h.distance, 0.0f, stepOffset_) : stepOffset_;
            p += kUp * stepped;
        }
        if (rise > kMinMove) p = mover.Slide(p, kUp * rise, Pass::Up);

        if (walking) p = mover.Slide(p, across, Pass::Side);

        // Down: undo the step and fall. While walking on the ground, first try to follow
        // it down a ledge (or round its edge) by up to the step offset; if no ground is
        // found that close, only the real motion is made.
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
        // A step that ends on something it cannot stand on (a ledge too high, a steep
        // slope) did not happen: the move is made again on the level.
        stepFailed = stepped > 0 && mover.touchedSteepBelow;
        return p;
    };
    bool stepFailed = false;
    Vec3 p = attempt(true, stepFailed);
    if (stepFailed) p = attempt(false, stepFailed);

    // Ground test: anything just under the capsule counts, unless it is rising.
    if (!HasFlag(mover.flags, CollisionFlags::Below) && falling) {
        SweepHit h = mover.Sweep(p, -kUp * kGroundTolerance);
        if (h.hit) mover.flags |= CollisionFlags::Below;
    }

    t.SetPosition(start + (p - origin));
    world.PushPlacement(*body_);  // the capsule follows at once: later probes see it

    StillMove& still = body_->still;
    still.valid = t.worldRevision() == revisionBefore && HasFlag(mover.flags, CollisionFlags::Below) == wasGrounded;
    if (still.valid) {
        still.motion = motion;
        still.transformRevision = revisionBefore;
        still.solidsRevision = world.impl_->solidsRevision;
        still.structure = Object::structureGeneration();
        still.grounded = wasGrounded;
        still.settings = Settings();
        still.flags = mover.flags;
    }
    return mover.flags;
}

}  // namespace engine
