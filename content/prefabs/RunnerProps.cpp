#include "content/prefabs/RunnerProps.h"

#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "content/art/Runner.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using engine::GameObject;
using engine::ParticleEffect;
using namespace content::art;

struct Burst {
    const char* name;
    Color from, to;
    int count;
    float speed;
    float size;
    float lifetime;
    float gravity;  // × 9.81 down; negative rises
};

GameObject* BuildBurst(const Burst& b, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(b.name, parent);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->loop = false;
    fx->duration = b.lifetime;
    fx->rateOverTime = 0;
    fx->burstCount = b.count;
    fx->maxParticles = b.count;
    fx->startLifetime = {b.lifetime * 0.6f, b.lifetime};
    fx->startSpeed = {b.speed * 0.5f, b.speed};
    fx->startSize = {b.size * 0.6f, b.size};
    fx->startColor.min = b.from;
    fx->startColor.max = b.to;
    fx->gravityModifier = b.gravity;
    fx->endSizeMultiplier = 0.3f;
    fx->shape.type = ParticleEffect::ShapeType::Sphere;
    fx->shape.radius = 0.4f;
    fx->simulationSpace = ParticleEffect::SimulationSpace::World;
    return go;
}

// A soft column of motes rising around the runner, for as long as it is switched on.
GameObject* BuildGlow(const char* name, const Color& from, const Color& to, bool rising, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* fx = go->AddComponent<ParticleEffect>();
    fx->loop = true;
    fx->duration = 2;
    fx->rateOverTime = 14;
    fx->maxParticles = 40;
    fx->startLifetime = {1.2f, 1.8f};
    fx->startSpeed = {1.0f, 2.0f};
    fx->startSize = {0.25f, 0.45f};
    fx->startColor.min = from;
    fx->startColor.max = to;
    fx->gravityModifier = rising ? -0.1f : 0.05f;
    fx->shape.type = ParticleEffect::ShapeType::Cone;
    fx->shape.radius = 1.1f;
    fx->shape.angle = 10;
    fx->shape.rotation = {-90, 0, 0};  // the cone's +z points up
    fx->simulationSpace = ParticleEffect::SimulationSpace::World;
    return go;
}

// A plump pink heart over the kiss, in a shower of pink motes.
GameObject* BuildHeart() {
    GameObject* go = BuildBurst({"Heart_FX", Rgb(0xFF5C8A), Rgb(0xFFB3C7), 30, 1, 0.12f, 2.0f, -0.1f});
    static const auto mesh = [] {
        namespace prim = engine::primitives;
        const Color pink = Rgb(0xFF3D7A);
        MeshBuilder b;
        // Half a unit across: the scene shows it two and a half times as big over the kiss.
        b.Add(prim::IcoSphere(0.15f, 1), Trs({-0.11f, 0.06f, 0}, {0, 0, 0}, {1, 1, 0.6f}), pink);
        b.Add(prim::IcoSphere(0.15f, 1), Trs({0.11f, 0.06f, 0}, {0, 0, 0}, {1, 1, 0.6f}), pink);
        b.Add(prim::Cone(0.23f, 0.3f, 10), Trs({0, -0.1f, 0}, {180, 0, 0}, {1, 1, 0.55f}), pink);
        return Finish(b, "FX/Heart_FX", 0.01f);
    }();
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("Heart", kUnlitShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    GameObject* heart = GameObject::Create("Heart", &go->transform());
    auto* r = heart->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(material);
    return go;
}

}  // namespace

GameObject* BuildRunnerEffect(RunnerEffect kind, engine::Transform* parent) {
    GameObject* go = nullptr;
    switch (kind) {
        case RunnerEffect::AngelBurst:
            go = BuildBurst({"angelFX", kGold, kFeather, 36, 6, 0.35f, 0.9f, 0.3f}, parent);
            break;
        case RunnerEffect::DevilBurst:
            go = BuildBurst({"devilFX", kHellRed, kEmber, 36, 6, 0.35f, 0.9f, -0.2f}, parent);
            break;
        case RunnerEffect::AngelGlow: go = BuildGlow("angelFX_Up", kGold, kFeather, true, parent); break;
        case RunnerEffect::DevilGlow: go = BuildGlow("devilFX_Up", kEmber, kViolet, false, parent); break;
    }
    auto* fx = go->GetComponent<ParticleEffect>();
    fx->playOnAwake = false;
    go->transform().SetLocalPosition({0, 1.4f, 0});
    go->SetActive(false);
    return go;
}

void RegisterRunnerProps(engine::Engine& engine) {
    auto& res = engine.resources();
    // The lust door's woman: a runner in a skirt with her hair up, turned toward the road.
    res.RegisterPrefab("ElseFolder/nv", [] {
        RunnerLook look = DefaultRunnerLook(Sex::Female);
        look.name = "nv";
        look.shirt = Rgb(0xFF5C8A);
        look.trousers = Rgb(0xB3202E);
        look.hairStyle = HairStyle::Bun;
        // The level places the root at its own scale; the figure inside stands as tall as the runner.
        GameObject* root = GameObject::Create("nv");
        GameObject* woman = BuildRunner(look, &root->transform());
        woman->transform().SetLocalScale({2.8f, 2.8f, 2.8f});
        return root;
    });
    res.RegisterPrefab("FX/Heart_FX", BuildHeart);
}

}  // namespace content
