/*
 * Builds cloud meshes out of balls, turns them into drifting cloud objects, and sets the colours
 * and fog of the sky. Meshes and the material are made on first request, kept in function statics
 * and shared by the objects that use them. ApplySkyLook writes the look into the global
 * RenderSettings, and HorizonFog reads the height fog's colour back from there each frame.
 * RegisterSkyArt publishes the meshes, the material and the prefabs.
 */
#include "content/art/Sky.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/frame/ScreenSpaceHeightFog.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec3;

// One ball of a cloud: where, how big, how squashed.
struct Puff {
    Vec3 centre;
    float radius;
};

// Hand-placed clusters: a big middle, smaller shoulders, lumps on top.
const std::array<std::vector<Puff>, kCloudVariants>& CloudShapes() {
    static const std::array<std::vector<Puff>, kCloudVariants> shapes = {{
        {{{0, 0.30f, 0}, 0.75f},      {{-0.95f, 0.22f, 0.1f}, 0.6f}, {{0.95f, 0.2f, -0.05f}, 0.62f},
         {{-1.75f, 0.14f, 0}, 0.42f}, {{1.8f, 0.12f, 0.08f}, 0.4f},  {{-0.4f, 0.62f, -0.1f}, 0.5f},
         {{0.45f, 0.58f, 0.12f}, 0.48f}, {{0, 0.2f, 0.55f}, 0.5f},   {{0.2f, 0.18f, -0.55f}, 0.5f}},
        {{{0, 0.45f, 0}, 0.8f},       {{-0.72f, 0.3f, 0.1f}, 0.55f}, {{0.75f, 0.3f, 0}, 0.58f},
         {{0.05f, 1.0f, 0.05f}, 0.5f}, {{-0.35f, 0.85f, -0.2f}, 0.42f}, {{0.4f, 0.8f, 0.25f}, 0.4f}},
        {{{0, 0.5f, 0}, 0.7f},        {{-0.55f, 0.35f, 0}, 0.5f},    {{0.55f, 0.35f, 0.05f}, 0.5f},
         {{0.1f, 1.1f, 0}, 0.58f},    {{-0.2f, 1.6f, 0.05f}, 0.42f}, {{0.3f, 1.45f, -0.1f}, 0.36f},
         {{-0.45f, 1.05f, 0.15f}, 0.36f}},
        {{{0, 0.2f, 0}, 0.42f},       {{-0.5f, 0.14f, 0}, 0.3f},     {{0.55f, 0.12f, 0.02f}, 0.28f},
         {{0.15f, 0.42f, 0}, 0.26f}},
    }};
    return shapes;
}

// The order of steps matters: the base is flattened first, so that gradient, facets and painted
// light all work on the final positions. The variant must not be negative, as it becomes an index.
std::shared_ptr<Mesh> BuildCloudMesh(int variant, bool smoke) {
    const auto& puffs = CloudShapes()[static_cast<size_t>(variant % kCloudVariants)];
    static const Mesh ball = engine::primitives::IcoSphere(1, 1, false);
    MeshBuilder b;
    float top = 0;
    for (size_t i = 0; i < puffs.size(); ++i) {
        const Puff& p = puffs[i];
        // A little turn per ball so the facets of neighbours do not line up.
        b.Add(ball, Trs(p.centre, {0, 37.0f * static_cast<float>(i), 11.0f * static_cast<float>(i)},
                        Vec3(p.radius, p.radius * 0.86f, p.radius)));
        // Uses the full radius although the ball is squashed to 0.86 of it, so top lies slightly
        // above the mesh. For cloud 0 it is 0.62 + 0.5 = 1.12, and the main gradient ends at 0.84.
        top = std::max(top, p.centre.y + p.radius);
    }
    Mesh m = b.Build(smoke ? "SmokeCloud" : "Cloud");
    // Cartoon clouds sit on a flat base: squash everything below it onto the base.
    m.Edit([](std::vector<engine::Vertex>& vertices, std::vector<std::uint32_t>&) {
        for (auto& v : vertices)
            if (v.position.y < 0) v.position.y *= 0.12f;
    });
    Color low = smoke ? kVioletDeep : Mix(kCloudShade, kCloud, 0.3f), high = smoke ? Mix(kViolet, kEmber, 0.35f) : kCloud;
    GradientY(m, 0.0f, top * 0.75f, low, high);
    if (smoke) GradientY(m, top * 0.6f, top, Color::White(), Rgb(0xFFB070));  // ember light on the crowns
    auto mesh = std::make_shared<Mesh>(std::move(m));
    Facet(*mesh, smoke ? 0.06f : 0.025f);
    // Painted light: facets toward a sun high in front and to the left are brightest, those
    // turned away fall to a soft shade, never to grey.
    const Vec3 sun = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));
    mesh->Edit([&](std::vector<engine::Vertex>& vertices, std::vector<std::uint32_t>&) {
        for (auto& v : vertices) {
            // For unit normals k runs from 0.82 facing away to 1.06 facing the sun; the cap at 1
            // below keeps bright colours in range.
            float k = 0.94f + 0.12f * glm::dot(v.normal, sun);
            v.color = {std::min(1.0f, v.color.r * k), std::min(1.0f, v.color.g * k), std::min(1.0f, v.color.b * k), v.color.a};
        }
    });
    mesh->name = std::string(smoke ? "FX/SmokeCloud_" : "FX/Cloud_") + std::to_string(variant);
    return mesh;
}

}  // namespace

std::shared_ptr<engine::Mesh> CloudMesh(int variant) {
    static const auto meshes = [] {
        std::array<std::shared_ptr<Mesh>, kCloudVariants> m;
        for (int i = 0; i < kCloudVariants; ++i) m[static_cast<size_t>(i)] = BuildCloudMesh(i, false);
        return m;
    }();
    // Out of range variants take the nearest one: -1 gives 0 and 9 gives 3.
    return meshes[static_cast<size_t>(std::clamp(variant, 0, kCloudVariants - 1))];
}

std::shared_ptr<engine::Mesh> SmokeCloudMesh(int variant) {
    static const auto meshes = [] {
        std::array<std::shared_ptr<Mesh>, kSmokeCloudVariants> m;
        // Smoke has no shapes of its own: its 0 and 1 reuse shapes 1 and 2 of the table.
        for (int i = 0; i < kSmokeCloudVariants; ++i) m[static_cast<size_t>(i)] = BuildCloudMesh(i + 1, true);
        return m;
    }();
    return meshes[static_cast<size_t>(std::clamp(variant, 0, kSmokeCloudVariants - 1))];
}

std::shared_ptr<engine::Material> CloudMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("Cloud", kUnlitShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

engine::GameObject* BuildCloud(int variant, engine::Transform* parent, bool smoke) {
    std::string name = std::string(smoke ? "SmokeCloud_" : "Cloud_") + std::to_string(variant);
    auto* go = engine::GameObject::Create(name, parent);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = smoke ? SmokeCloudMesh(variant) : CloudMesh(variant);
    r->SetSharedMaterial(CloudMaterial());
    r->castShadows = false;
    auto* drift = go->AddComponent<CloudDrift>();
    // The phase is in seconds, so different variants started together bob out of step, while two
    // clouds of the same variant keep time.
    drift->phase = 1.7f * static_cast<float>(variant);
    return go;
}

// The drift is added to this position afresh each frame, so a place given to the object after
// Awake is overwritten.
void CloudDrift::Awake() { rest_ = transform().localPosition(); }

void CloudDrift::LateUpdate() {
    time_ += engine::Time::deltaTime();
    // Sideways runs at half the angle, so with a period of 6 the cloud bobs once in 6 seconds and
    // sways once in 12, tracing a figure of eight. The lower limit of 0.1 prevents a division by
    // zero.
    float a = 2 * std::numbers::pi_v<float> * (time_ + phase) / std::max(period, 0.1f);
    transform().SetLocalPosition(rest_ + Vec3(sway * std::sin(a * 0.5f), height * std::sin(a), 0));
}

// The values are listed by position and must follow the field order of SkyLook; two swapped
// colours would still compile.
const SkyLook& GameSkyLook() {
    // Deep, saturated skies: a strong blue over a clear pale horizon for Heaven, a night
    // violet over an ember red for Hell.
    static const SkyLook look = {
        Rgb(0x1F8FFF), Rgb(0xB9E4FF),  Rgb(0x1C0630), Rgb(0xF0303E),
        Rgb(0xBFE3FF), Rgb(0xB02A44),  Rgb(0x8A96AE), Rgb(0x8A4A62),
        45.0f,         170.0f,
    };
    return look;
}

// Without a height fog on the same object this does nothing.
void HorizonFog::LateUpdate() {
    if (auto* fog = gameObject().GetComponent<game::ScreenSpaceHeightFog>()) fog->fogColor = engine::RenderSettings::SkyBottom();
}

void AddLevelHeightFog(engine::GameObject& camera) {
    auto* fog = camera.AddComponent<game::ScreenSpaceHeightFog>();
    // The road runs at about y = 0: the band covers it and the doors' feet, and sets in past
    // the first stretch of road, full well before the far plane.
    fog->horizontalPlane = 0;
    fog->fogHeight = 3;
    fog->fogStartDistance = 50;
    fog->fogEndDistance = 200;
    fog->fogColor = engine::RenderSettings::SkyBottom();
    camera.AddComponent<HorizonFog>();
}

void ApplySkyLook(float hellBlend) {
    const SkyLook& s = GameSkyLook();
    // A clamp would let NaN through, hence the finite test first; infinity therefore also counts
    // as 0, not 1.
    float t = std::isfinite(hellBlend) ? std::clamp(hellBlend, 0.0f, 1.0f) : 0.0f;
    using RS = engine::RenderSettings;
    // The sky gets both sides and a blend, while fog and ambient light are mixed right here.
    // Changing skyBlend alone later leaves those two at the old mix, so call this function again
    // instead.
    RS::heavenSky = {s.heavenTop, s.heavenBottom};
    RS::hellSky = {s.hellTop, s.hellBottom};
    RS::skyBlend = t;
    RS::fog = true;
    RS::fogMode = engine::FogMode::Linear;
    RS::fogColor = engine::math::Lerp(s.heavenFog, s.hellFog, t);
    RS::fogStartDistance = s.fogStart;
    RS::fogEndDistance = s.fogEnd;
    RS::ambientLight = engine::math::Lerp(s.heavenAmbient, s.hellAmbient, t);
}

void RegisterSkyArt(engine::Engine& engine) {
    auto& res = engine.resources();
    res.materials.Register("Materials/Cloud", CloudMaterial());
    for (int i = 0; i < kCloudVariants; ++i) {
        std::string path = "FX/Cloud_" + std::to_string(i);
        res.meshes.Register(path, CloudMesh(i));
        // The index is captured by value, so the function stays valid after the loop has ended.
        // Mesh and prefab share one path.
        res.RegisterPrefab(path, [i] { return BuildCloud(i); });
    }
    for (int i = 0; i < kSmokeCloudVariants; ++i) {
        std::string path = "FX/SmokeCloud_" + std::to_string(i);
        res.meshes.Register(path, SmokeCloudMesh(i));
        res.RegisterPrefab(path, [i] { return BuildCloud(i, nullptr, true); });
    }
}

}  // namespace content
