#pragma once
// Moves a character as an upright capsule that collides and slides against solid colliders,
// climbs ledges up to its step offset and keeps to the ground when walking down them. The
// capsule is also a collider of its own, so trigger volumes see the character.
#include <array>
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1 << 0,
    Above = 1 << 1,
    Below = 1 << 2,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
// True when `flags` holds any of `any`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags any) { return (flags & any) != CollisionFlags::None; }

class CharacterMotion final : public Collider {
public:
    COMPONENT_CLONE(CharacterMotion)
    CharacterMotion() = default;
    CharacterMotion(const CharacterMotion& other);

    // Moves by `motion` (world space) at once: collide-and-slide against non-trigger colliders,
    // up to the step offset over ledges. The transform is updated before this returns. When
    // disabled (or its object is inactive) the object is simply translated. A Move that would
    // repeat the last one (it left the character where it was, and neither the character, its
    // settings nor any solid collider changed since) takes the last one's result unswept.
    CollisionFlags Move(const Vec3& motion);

    // The last Move touched ground below (or found it within a small distance under the
    // capsule). False while rising, and at the top of a jump.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // What the last Move achieved, per second of the frame it ran in.
    const Vec3& velocity() const { return velocity_; }

    // Capsule, upright in world space. Height is the whole capsule, caps included.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    // Centre of the capsule in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    // Ledges up to this high are climbed, and drops up to this deep are followed down.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float stepOffset);
    // Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skinWidth);
    // Slopes up to this many degrees count as ground; steeper ones are walls.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);

    Bounds bounds() const override;

    // World placement of the capsule: centre, radius and distance from centre to each cap's
    // centre (after the object's scale).
    Vec3 worldCenter() const;
    float worldRadius() const;
    float worldHalfSegment() const;

private:
    // The collide-and-slide itself; Move skips it when it would repeat the last one (StillMove).
    CollisionFlags MoveAmongColliders(const Vec3& motion);
    std::array<float, 8> Settings() const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 center_{0, 0, 0};
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float slopeLimit_ = 45.0f;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace engine
