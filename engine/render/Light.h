#pragma once
// Scene lighting: directional lights, and RenderSettings (fog, ambient, the sky dome).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A sun: light travels along the object's forward.
class Light : public Component {
public:
    COMPONENT_CLONE(Light)
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 1;  // 0 no darkening .. 1 full
    // A real shadow, kept cheap: the main light renders only the meshes under `shadowFocus`
    // (the object and its children, those that cast shadows) into a small depth map fitted
    // around them, and every lit mesh that receives shadows is darkened where they block the
    // light, the focus's own parts included (an arm shades the body). No focus, `shadows` off or
    // a strength of 0: no map at all.
    Ref<Transform> shadowFocus;
    int shadowMapSize = 512;  // texels a side

    Vec3 direction() const;  // where the light goes (world, unit length)

    // The brightest enabled directional light, or null.
    static Light* main();
    // Enabled lights of active objects, in the order they were enabled.
    static const std::vector<Light*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct SkyColors {
    Color top;
    Color bottom;
};

// What RenderSettings starts with and Reset() goes back to.
namespace render_defaults {
inline constexpr Color kFogColor{0.8f, 0.9f, 1.0f, 1};
inline constexpr float kFogDensity = 0.01f;
inline constexpr float kFogStartDistance = 30;
inline constexpr float kFogEndDistance = 120;
inline constexpr Color kAmbientLight{0.55f, 0.6f, 0.7f, 1};
inline constexpr SkyColors kHeavenSky{{0.318f, 0.733f, 1.0f, 1}, {0.88f, 0.96f, 1.0f, 1}};  // #51BBFF over pale
inline constexpr SkyColors kHellSky{{0.23f, 0.07f, 0.32f, 1}, {1.0f, 0.318f, 0.341f, 1}};   // violet over #FF5157
}  // namespace render_defaults

// Process-wide scene look, as content and game code set it. Reset() puts the defaults back
// (a new scene, a test).
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = render_defaults::kFogColor;
    static inline float fogDensity = render_defaults::kFogDensity;      // for the exponential modes
    static inline float fogStartDistance = render_defaults::kFogStartDistance;   // for linear fog
    static inline float fogEndDistance = render_defaults::kFogEndDistance;
    static inline Color ambientLight = render_defaults::kAmbientLight;

    // The sky dome's two looks and how far it has turned from heavenly (0) to hellish (1).
    static inline SkyColors heavenSky = render_defaults::kHeavenSky;
    static inline SkyColors hellSky = render_defaults::kHellSky;
    static inline float skyBlend = 0;

    static Color SkyTop();
    static Color SkyBottom();
    // How much of the fog colour covers something `distance` away: 0 none .. 1 all (0 with fog off).
    static float FogAmount(float distance);
    static void Reset();
};

}  // namespace engine
