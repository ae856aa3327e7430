#pragma once
// What keeps a level's scene alive while nobody touches it: clouds drifting across the sky on
// both sides of the road, and sparkles twinkling in the air the runner is about to run through.
// Heavenly clouds turn to smoke as the sky turns hellish; a road to Hell has embers rising from
// its lava where a road to Heaven has golden motes.
//
// Cheap by construction: the clouds are small unlit meshes that merge with the scene's other
// unlit things into the same draw, and the sparkles are one particle effect, one draw. Nothing
// is created after the scene is built: clouds that fall behind are moved ahead again.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace content {

inline constexpr int kSkyLifeClouds = 12;

class SkyLife : public engine::Component {
public:
    COMPONENT_CLONE(SkyLife)
    // Whose surroundings are kept alive (the runner); its heading says which way is ahead.
    engine::Ref<engine::Transform> follow;
    bool hellRoad = false;  // embers rather than golden motes

    // Where the clouds are, around the runner: from kBehind to kAhead along the road, never
    // nearer its middle than kClearOfRoad to either side.
    static constexpr float kBehind = 12, kAhead = 150, kClearOfRoad = 9;

    // Moves everything on by `seconds` (what LateUpdate does with the frame time).
    void Advance(float seconds);
    // Whether the clouds show as smoke now.
    bool smoky() const { return smoky_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Cloud {
        engine::Ref<engine::Transform> transform;
        engine::MeshRenderer* renderer = nullptr;
        int variant = 0;
        float speed = 0;  // across the road, units a second (the sign is the direction)
    };
    void Build();
    void SetSmoky(bool smoky);
    void Recolour();

    std::array<Cloud, kSkyLifeClouds> clouds_{};
    engine::Ref<engine::ParticleEffect> sparkles_;
    bool built_ = false, smoky_ = false;
};

// The object under `parent` (none: the scene's root) that keeps the scene around `follow` alive.
engine::GameObject* BuildSkyLife(engine::Transform* follow, bool hellRoad);

}  // namespace content
