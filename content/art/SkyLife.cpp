#include "content/art/SkyLife.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "content/art/Sky.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec3;

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Where each cloud starts, across (x, signed: its side of the road), up (y) and along (z) the
// road from the runner, how far it drifts to and fro across the road and in how many seconds.
// Low clouds hang beside and under the road, high ones stand further out over the horizon. A
// cloud sways up to twice its drift from where it started, so each starts that far and more
// out from the road's clear band.
struct CloudPlace {
    Vec3 at;
    float scale, drift, period;
};
constexpr std::array<CloudPlace, kSkyLifeClouds> kPlaces = {{
    {{-13, -3.5f, 10}, 2.2f, 2.0f, 26},  {{15, -2.5f, 22}, 2.6f, 3.0f, 31},  {{-19, 1.5f, 38}, 2.8f, 5.0f, 37},
    {{21, 3.0f, 52}, 3.2f, 6.0f, 29},    {{-25, 6.0f, 70}, 3.6f, 6.0f, 41},  {{14, -4.5f, 64}, 2.4f, 2.5f, 23},
    {{-13, -5.0f, 88}, 2.6f, 2.0f, 34},  {{27, 8.0f, 96}, 4.2f, 6.0f, 45},   {{-30, 10.0f, 118}, 4.6f, 6.0f, 39},
    {{17, 1.0f, 112}, 3.0f, 4.0f, 27},   {{-16, -1.5f, 134}, 3.0f, 3.5f, 33}, {{24, 5.0f, 142}, 3.8f, 6.0f, 43},
}};
static_assert([] {
    for (const CloudPlace& p : kPlaces)
        if ((p.at.x < 0 ? -p.at.x : p.at.x) - 2 * p.drift < SkyLife::kClearOfRoad) return false;
    return true;
}(), "a cloud would sway over the road");

// The sky turns to smoke past half way to Hell.
constexpr float kSmokeFromBlend = 0.5f;

// A four-pointed twinkle: a soft round core and two thin crossed rays, white (the particles
// colour it), clear around.
std::shared_ptr<engine::Sprite> SparkleSprite() {
    static const auto sprite = engine::Sprite::Create("FX/Sparkle", 32, 32, [](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
                float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
                float r2 = u * u + v * v;
                float core = std::exp(-r2 / 0.06f);
                float rays = std::exp(-std::abs(u) / 0.06f) * std::exp(-std::abs(v) / 0.45f) +
                             std::exp(-std::abs(v) / 0.06f) * std::exp(-std::abs(u) / 0.45f);
                float a = std::min(1.0f, core + 0.8f * rays) * std::max(0.0f, 1 - r2);  // nothing at the rim
                PutPixel(rgba, w, x, y, Color{1, 1, 1, a});
            }
    });
    return sprite;
}

// Golden motes over Heaven's pale road are laid over it; embers add light to Hell's dark one.
std::shared_ptr<engine::Material> SparkleMaterial(bool embers) {
    static const auto materials = [] {
        std::array<std::shared_ptr<engine::Material>, 2> m;
        for (int i = 0; i < 2; ++i) {
            m[static_cast<size_t>(i)] =
                std::make_shared<engine::Material>(i ? "Embers" : "Sparkles", i ? "Particles/Additive" : "Particles/Alpha");
            m[static_cast<size_t>(i)]->blend = i ? engine::BlendMode::Additive : engine::BlendMode::Alpha;
            m[static_cast<size_t>(i)]->SetTexture("_MainTex", SparkleSprite());
        }
        return m;
    }();
    return materials[embers ? 1 : 0];
}

void SetUpSparkles(engine::ParticleEffect& fx, bool embers) {
    fx.loop = true;
    fx.duration = 4;
    fx.playOnAwake = true;
    fx.rateOverTime = embers ? 40 : 36;
    fx.maxParticles = 128;
    fx.startLifetime = {1.6f, 3.0f};
    fx.startSpeed = {0.05f, 0.35f};
    fx.startSize = {0.8f, 1.5f};
    fx.startColor = embers ? engine::ColorRange(kEmber, kEmberGlow) : engine::ColorRange(kGold, Rgb(0xFFF3B0));
    fx.gravityModifier = embers ? -0.06f : -0.015f;  // rising, embers faster
    fx.fadeOut = true;
    fx.endSizeMultiplier = 0.15f;  // each one shrinks away: a twinkle
    fx.simulationSpace = engine::ParticleEffect::SimulationSpace::World;  // the runner passes through them
    fx.shape.type = engine::ParticleEffect::ShapeType::Box;
    // A slab of air ahead of the runner, over the road and beside it, from knee height up.
    fx.shape.position = {0, 3.5f, 18};
    fx.shape.scale = {18, 5, 24};
    fx.castShadows = false;
    fx.receiveShadows = false;
    fx.SetSharedMaterial(SparkleMaterial(embers));
}

}  // namespace

// Built at the first frame rather than on Awake, once the builder has said whom to follow.
void SkyLife::Start() { Build(); }

void SkyLife::Build() {
    if (built_) return;
    built_ = true;
    engine::Transform* around = follow.get();
    const Vec3 origin = around ? around->position() : transform().position();
    for (size_t i = 0; i < clouds_.size(); ++i) {
        const CloudPlace& p = kPlaces[i];
        auto* go = engine::GameObject::Create("Cloud", &transform());
        go->transform().SetPosition(origin + p.at);
        go->transform().SetLocalScale({p.scale, p.scale * 0.8f, p.scale});
        go->transform().SetLocalEulerAngles({0, 37.0f * static_cast<float>(i), 0});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(CloudMaterial());
        r->castShadows = false;
        Cloud& c = clouds_[i];
        c.transform = &go->transform();
        c.variant = static_cast<int>(i) % kCloudVariants;
        // Across and back once a period: the speed of a sine of that reach, at its start.
        c.speed = p.drift * kTau / p.period * (i % 2 ? 1.0f : -1.0f);
    }
    auto* sparkles = engine::GameObject::Create("Sparkles", &transform());
    auto* fx = sparkles->AddComponent<engine::ParticleEffect>();
    SetUpSparkles(*fx, hellRoad);
    sparkles_ = fx;
    SetSmoky(engine::RenderSettings::skyBlend >= kSmokeFromBlend);
}

void SkyLife::SetSmoky(bool smoky) {
    smoky_ = smoky;
    for (size_t i = 0; i < clouds_.size(); ++i) {
        engine::Transform* t = clouds_[i].transform.get();
        if (!t) continue;
        if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>())
            r->mesh = smoky ? SmokeCloudMesh(clouds_[i].variant % kSmokeCloudVariants) : CloudMesh(clouds_[i].variant);
    }
}

void SkyLife::LateUpdate() { Advance(engine::Time::deltaTime()); }

void SkyLife::Advance(float seconds) {
    Build();
    const bool smoky = engine::RenderSettings::skyBlend >= kSmokeFromBlend;
    if (smoky != smoky_) SetSmoky(smoky);
    engine::Transform* around = follow.get();
    if (!around) return;
    const Vec3 origin = around->position();
    // Ahead is the runner's heading on the ground.
    Vec3 ahead = around->forward();
    ahead.y = 0;
    ahead = glm::dot(ahead, ahead) > 1e-6f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const Vec3 across{ahead.z, 0, -ahead.x};
    const float time = engine::Time::time();
    for (size_t i = 0; i < clouds_.size(); ++i) {
        Cloud& c = clouds_[i];
        engine::Transform* t = c.transform.get();
        if (!t) continue;
        const CloudPlace& p = kPlaces[i];
        Vec3 at = t->position();
        // To and fro across the road, never over it: a slow sine around the cloud's own side.
        float sway = c.speed * std::cos(kTau * time / p.period + static_cast<float>(i));
        at += across * (sway * seconds);
        // Behind the camera: ahead again, at the far end where the haze brings it in gently.
        float along = glm::dot(at - origin, ahead);
        if (along < -kBehind) at += ahead * (kBehind + kAhead);
        t->SetPosition(at);
    }
    if (engine::ParticleEffect* fx = sparkles_.get()) {
        fx->transform().SetPosition(origin);
        fx->transform().SetForward(ahead);
    }
}

engine::GameObject* BuildSkyLife(engine::Transform* follow, bool hellRoad) {
    auto* go = engine::GameObject::Create("Sky Life");
    auto* life = go->AddComponent<SkyLife>();
    life->follow = follow;
    life->hellRoad = hellRoad;
    return go;
}

}  // namespace content
