#pragma once
// Clouds and the sky. Clouds are puffy clusters of faceted balls with flat bottoms, white on
// top and blue-grey beneath; hellish ones are smoke, violet below and ember-lit above. The sky
// dome and the fog follow the same palette, so distant things melt into the horizon.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace content {

inline constexpr int kCloudVariants = 4;       // "FX/Cloud_0".."FX/Cloud_3"
inline constexpr int kSmokeCloudVariants = 2;  // "FX/SmokeCloud_0", "FX/SmokeCloud_1"

// Built once and shared. Cloud 0 is long and low (a floor to stand things on), 1 round and
// puffy, 2 a tall stack, 3 a small wisp. Each is about 2 to 4 units across, bottom at y = 0.
std::shared_ptr<engine::Mesh> CloudMesh(int variant);
std::shared_ptr<engine::Mesh> SmokeCloudMesh(int variant);
std::shared_ptr<engine::Material> CloudMaterial();

// A cloud object under `parent` (a MeshRenderer, drifting gently).
engine::GameObject* BuildCloud(int variant, engine::Transform* parent = nullptr, bool smoke = false);

// Floats its object up and down and side to side around where it woke, in game time.
class CloudDrift : public engine::Component {
public:
    COMPONENT_CLONE(CloudDrift)
    float height = 0.08f, sway = 0.15f, period = 6, phase = 0;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec3 rest_{0, 0, 0};
    float time_ = 0;
};

// Keeps the height fog on its camera in the colour of the sky's horizon, whichever side the
// sky has turned to, so the far end of the road melts into the sky behind it.
class HorizonFog : public engine::Component {
public:
    COMPONENT_CLONE(HorizonFog)

protected:
    void LateUpdate() override;
};

// Puts the level's height fog on `camera`'s object: the road's far end fades into the sky.
void AddLevelHeightFog(engine::GameObject& camera);

// The two looks of the sky and the fog: what RenderSettings gets from ApplySkyLook.
struct SkyLook {
    engine::Color heavenTop, heavenBottom, hellTop, hellBottom;
    engine::Color heavenFog, hellFog, heavenAmbient, hellAmbient;
    float fogStart, fogEnd;
};
const SkyLook& GameSkyLook();

// Sets RenderSettings' sky colours, fog and ambient light to the game's palette, turned
// `hellBlend` of the way from Heaven (0) to Hell (1). Scenes call it as they are built.
void ApplySkyLook(float hellBlend = 0);

// Registers the cloud meshes ("FX/Cloud_<n>", "FX/SmokeCloud_<n>"), their material
// ("Materials/Cloud") and a prefab per cloud under the same names.
void RegisterSkyArt(engine::Engine& engine);

}  // namespace content
