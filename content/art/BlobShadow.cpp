#include "content/art/BlobShadow.h"

#include <cmath>
#include <vector>

#include "content/art/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace content::art {
namespace {

constexpr int kSegments = 20;
constexpr int kShadowSortingOrder = -1000;
// A little over the ground, so the road never hides it.
constexpr float kLift = 0.03f;
// The alpha from the centre out: a soft core fading to nothing at the rim.
constexpr float kRings[][2] = {{0, 0.42f}, {0.55f, 0.3f}, {0.85f, 0.1f}, {1, 0}};

}  // namespace

std::shared_ptr<engine::Mesh> BlobShadowMesh() {
    static const auto mesh = [] {
        std::vector<engine::Vertex> vertices;
        std::vector<std::uint32_t> indices;
        const engine::Color ink{0.05f, 0.03f, 0.1f, 1};
        engine::Vertex centre;
        centre.position = {0, kLift, 0};
        centre.color = {ink.r, ink.g, ink.b, kRings[0][1]};
        vertices.push_back(centre);
        const int rings = static_cast<int>(std::size(kRings)) - 1;
        for (int r = 1; r <= rings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                const float a = 2 * 3.14159265f * static_cast<float>(s) / kSegments;
                engine::Vertex v;
                v.position = {kRings[r][0] * std::cos(a), kLift, kRings[r][0] * std::sin(a)};
                v.color = {ink.r, ink.g, ink.b, kRings[r][1]};
                vertices.push_back(v);
            }
        auto at = [](int ring, int s) { return static_cast<std::uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments)); };
        for (int s = 0; s < kSegments; ++s) {  // the core fan, facing up
            indices.insert(indices.end(), {0u, at(1, s + 1), at(1, s)});
        }
        for (int r = 1; r < rings; ++r)
            for (int s = 0; s < kSegments; ++s)
                indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        auto m = std::make_shared<engine::Mesh>("Shadows/Blob");
        m->SetGeometry(std::move(vertices), std::move(indices));
        return m;
    }();
    return mesh;
}

std::shared_ptr<engine::Material> BlobShadowMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("BlobShadow", kUnlitShader);
        m->SetColor("_Color", engine::Color::White());
        m->blend = engine::BlendMode::Alpha;
        return m;
    }();
    return material;
}

engine::GameObject* AddBlobShadow(engine::GameObject* parent, engine::Vec2 size, engine::Vec3 at) {
    engine::GameObject* go = engine::GameObject::Create("BlobShadow", parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale({size.x * 0.5f, 1, size.y * 0.5f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = BlobShadowMesh();
    r->SetSharedMaterial(BlobShadowMaterial());
    r->castShadows = false;
    r->receiveShadows = false;
    // Before every other see-through thing: the shadows lie flat under all of them, and drawn
    // next to each other they go out as one draw rather than one each between the others.
    r->sortingOrder = kShadowSortingOrder;
    return go;
}

}  // namespace content::art
