/*
 * Tracks enabled lights in a shared active list and picks the main one by scanning it on each
 * call. RenderSettings computes sky colours and fog cover from process-wide static fields, so a
 * change shows in the next query.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ActiveList.h"
#include "engine/core/ProcessState.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    Light* best = nullptr;
    // The comparison is strict, so of equally bright lights the one enabled first wins.
    for (Light* l : all())
        if (l->type == Type::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

const std::vector<Light*>& Light::all() { return detail::ActiveList<Light>(); }
void Light::OnEnable() { detail::AddActive<Light>(this); }
void Light::OnDisable() { detail::RemoveActive<Light>(this); }

namespace {
// Exact at both ends, so a fully hellish sky is exactly the hellish colours.
Color Mix(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    float s = 1 - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}
}  // namespace

Color RenderSettings::SkyTop() { return Mix(heavenSky.top, hellSky.top, skyBlend); }
Color RenderSettings::SkyBottom() { return Mix(heavenSky.bottom, hellSky.bottom, skyBlend); }

float RenderSettings::FogAmount(float distance) {
    if (!fog) return 0;
    // A negative distance would give negative fog in the exponential mode.
    distance = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range becomes a hard edge at the end distance, avoiding a
            // division by zero.
            if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 1.0f : 0.0f;
            // With the default range of 30 to 120, distance 75 gives 0.5.
            return math::Clamp01((distance - fogStartDistance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential:
            return 1 - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            // Density 0.01 at distance 50 gives 0.22 here against 0.39 in the plain exponential
            // mode: clearer nearby, then thickening faster.
            return 1 - std::exp(-d * d);
        }
    }
    return 0;
}

void RenderSettings::Reset() {
    // A field added to RenderSettings needs a line here too, or its value survives a reset.
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = render_defaults::kFogColor;
    fogDensity = render_defaults::kFogDensity;
    fogStartDistance = render_defaults::kFogStartDistance;
    fogEndDistance = render_defaults::kFogEndDistance;
    ambientLight = render_defaults::kAmbientLight;
    heavenSky = render_defaults::kHeavenSky;
    hellSky = render_defaults::kHellSky;
    skyBlend = 0;
}

const ForgetAtReset forgetRenderSettings{&RenderSettings::Reset};

}  // namespace engine
