#pragma once
// What game code calls for physics: layer names, ray and box probes. Include this for the
// whole physics API (colliders and character motion come with it).
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    // What was hit; valid for the rest of the current callback.
    Collider* collider = nullptr;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Whether a probe sees trigger volumes. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class LayerMask {
public:
    // Bits of the named layers; names that no layer carries are left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);
};

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast": what a probe sees unless told otherwise.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Makes sure the physics module is running (it also starts with the first collider).
    static void Ensure();

    // Layer names: 0 "Default" and 2 "Ignore Raycast" are there from the start; content names
    // the rest. Unknown names map to -1, unnamed layers to "".
    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);

    // Nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Trigger volumes are hit too (see queriesHitTriggers). A ray that starts inside a
    // collider does not hit that collider.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> RaycastNearest(const Vec3& origin, const Vec3& direction,
                                                    float maxDistance = kInfinity,
                                                    std::uint32_t layerMask = DefaultRaycastLayers,
                                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether a box (centre, half extents, rotation) touches any collider in layerMask.
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat(1, 0, 0, 0),
                         std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider in layerMask that the box touches, each once.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = Quat(1, 0, 0, 0),
                                             std::uint32_t layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Probes see placements as of the last fixed step (and colliders enabled or reshaped since,
    // and characters moved since). SyncTransforms pushes every moved transform now; with
    // autoSyncTransforms every probe does that first, which costs a pass over all colliders.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

private:
    static const std::string& LayerName(int layer);  // layer within 0..31
};

}  // namespace engine
