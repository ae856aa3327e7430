#include "content/art/Wings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/BlobShadow.h"
#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

using namespace content::art;
using engine::Quat;
using engine::Vec3;
namespace prim = engine::primitives;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- angel ---------------------------------------------------------------------------------

struct FeatherSkin {
    int feathers;      // flight feathers hanging from the wing's arm
    float reach;       // length of the longest
    float rise;        // how high the wing's tip stands over its root
    Color feather, covert, arm, tip;
    float tipLength;   // fraction of a feather painted `tip` (0: none)
};

// 0 pure white, 1 white with gilded tips, 2 golden, 3 white with sky-blue coverts and tips.
const std::array<FeatherSkin, kWingSkinCount> kAngelSkins = {{
    {7, 0.46f, 0.62f, kFeather, kFeatherShade, kFeather, kFeather, 0},
    {8, 0.5f, 0.66f, kFeather, Rgb(0xF1EEE4), kFeather, kGold, 0.3f},
    {8, 0.48f, 0.6f, Rgb(0xFFEDB5), Rgb(0xFFD76E), kGold, kGoldDeep, 0.28f},
    {9, 0.52f, 0.7f, kFeather, Rgb(0xBFE4FF), kFeather, kSkyBlue, 0.24f},
}};

// The wing's arm, s from the root (0) to the tip (1): rising steeply, then reaching out.
Vec3 Arm(const FeatherSkin& k, float s) {
    const Vec3 p1{0.22f, k.rise * 0.95f, 0}, p2{0.8f, k.rise, 0};
    return p1 * (2 * s * (1 - s)) + p2 * (s * s);
}

// One feather: a long, thin faceted blade from `root` along `angleDeg` in the wing's plane,
// `depth` toward the show side (−z) so rows overlap like shingles.
void AddFeather(MeshBuilder& b, const Vec3& root, float angleDeg, float length, float width, float depth,
                const Color& color, const Color& tip, float tipLength) {
    static const Mesh blade = prim::IcoSphere(1, 1, false);
    float a = glm::radians(angleDeg);
    Vec3 dir{std::cos(a), std::sin(a), 0};
    Vec3 euler{0, 0, angleDeg - 90};  // the blade's long axis (+y) turned onto dir
    Mesh painted = blade;
    // The blade runs from y = −1 (root) to +1 (tip): its last `tipLength` takes the tip colour.
    float edge = 1 - 2 * tipLength;
    GradientY(painted, edge - 0.12f, edge + 0.12f, color, tipLength > 0 ? tip : color);
    b.Add(painted, Trs(root + dir * (length * 0.5f) + Vec3(0, 0, -depth), euler, {width * 0.5f, length * 0.5f, 0.018f}));
}

// A wing is modelled as the right one; the left is its mirror. Both get the faceted look.
WingMeshes MirroredPair(Mesh right, const std::string& name, float facetJitter) {
    MeshBuilder mirror;
    mirror.Add(right, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    WingMeshes out;
    std::string meshName = right.name;
    out.right = std::make_shared<Mesh>(std::move(right));
    out.left = std::make_shared<Mesh>(mirror.Build(meshName));
    Facet(*out.right, facetJitter);
    Facet(*out.left, facetJitter);
    out.right->name = name + "/R";
    out.left->name = name + "/L";
    return out;
}

WingMeshes BuildAngelWing(int skin) {
    const FeatherSkin& k = kAngelSkins[static_cast<size_t>(skin)];
    MeshBuilder b;
    // Flight feathers hang from the arm: straight down near the body, fanning out to point
    // down and away at the tip, longest in the middle so the trailing edge curves.
    for (int i = 0; i < k.feathers; ++i) {
        float s = 0.12f + 0.88f * static_cast<float>(i) / static_cast<float>(k.feathers - 1);
        float angle = -98 + 62 * std::pow(s, 1.4f);
        float length = k.reach * (0.78f + 0.4f * std::sin(s * 3.0f) - 0.25f * s * s);
        AddFeather(b, Arm(k, s), angle, length, 0.13f, 0.004f * static_cast<float>(k.feathers - i), k.feather, k.tip,
                   k.tipLength);
    }
    // Coverts: a row of short, rounder feathers over the flight feathers' roots.
    int coverts = k.feathers - 2;
    for (int i = 0; i < coverts; ++i) {
        float s = 0.1f + 0.82f * static_cast<float>(i) / static_cast<float>(coverts - 1);
        float angle = -100 + 55 * s;
        AddFeather(b, Arm(k, s) + Vec3(0, -0.015f, 0), angle, k.reach * 0.48f, 0.15f, 0.045f, k.covert, k.covert, 0);
    }
    // The arm: a rounded leading edge from the root to the tip.
    std::vector<Vec3> arm;
    std::vector<float> radii;
    for (int i = 0; i <= 6; ++i) {
        float s = static_cast<float>(i) / 6.0f;
        arm.push_back(Arm(k, s) + Vec3(0, 0, -0.02f));
        radii.push_back(0.055f * (1 - 0.6f * s) + 0.012f);
    }
    b.Add(Tube(arm, radii, 6), Mat4(1.0f), k.arm);
    return MirroredPair(b.Build("AngelWing"), "Wings/Angel_" + std::to_string(skin), 0.04f);
}

// ---- devil ---------------------------------------------------------------------------------

struct BatSkin {
    std::vector<float> fingerAngles;  // degrees from +x, from the top finger down
    std::vector<float> fingerLengths;
    Color membraneTop, membraneBottom, bone, claw;
    float scallop;  // how deep the edge between two fingers cuts in
};

// 0 red with violet bones, 1 violet with ember bones, 2 ember fading to red, 3 near black
// with red bones and golden claws.
const std::array<BatSkin, kWingSkinCount> kDevilSkins = {{
    {{62, 24, -14}, {0.50f, 0.62f, 0.52f}, Rgb(0xF0474F), Rgb(0xB3202E), kViolet, kVioletDeep, 0.34f},
    {{66, 34, 2, -30}, {0.46f, 0.60f, 0.60f, 0.46f}, Rgb(0x6A2A8C), Rgb(0x3B1452), kEmber, kEmberGlow, 0.30f},
    {{60, 28, -4, -36}, {0.52f, 0.64f, 0.58f, 0.44f}, kEmberGlow, kHellRed, Rgb(0x4A1020), kVioletDeep, 0.38f},
    {{70, 44, 18, -8, -36}, {0.44f, 0.58f, 0.64f, 0.56f, 0.42f}, Rgb(0x35143F), kVioletDeep, kHellRed, kGold, 0.26f},
}};

WingMeshes BuildDevilWing(int skin) {
    const BatSkin& k = kDevilSkins[static_cast<size_t>(skin)];
    MeshBuilder b;
    const Vec3 root{0, 0, 0}, wrist{0.34f, 0.30f, 0};
    const Vec3 body{0.04f, -0.30f, 0};  // where the membrane's lower edge meets the back
    std::vector<Vec3> tips;
    for (size_t i = 0; i < k.fingerAngles.size(); ++i) {
        float a = glm::radians(k.fingerAngles[i]);
        tips.push_back(wrist + Vec3(std::cos(a), std::sin(a), 0) * k.fingerLengths[i]);
    }
    float yTop = wrist.y + 0.5f, yBottom = body.y;
    auto membrane = [&](const Vec3& p) {
        return engine::math::Lerp(k.membraneBottom, k.membraneTop, std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f));
    };
    auto panel = [&](std::vector<Vec3> corners) {
        // Each corner painted by its height; both faces, so the wing reads from behind too.
        for (size_t c = 1; c + 1 < corners.size(); ++c) {
            engine::Vertex v0, v1, v2;
            v0.position = corners[0];
            v1.position = corners[c];
            v2.position = corners[c + 1];
            v0.color = membrane(v0.position);
            v1.color = membrane(v1.position);
            v2.color = membrane(v2.position);
            b.AddTriangle(v0, v1, v2);
            b.AddTriangle(v0, v2, v1);
        }
    };
    // Membrane between neighbouring fingers, cut in toward the wrist between their tips.
    for (size_t i = 0; i + 1 < tips.size(); ++i) {
        Vec3 mid = engine::math::Lerp((tips[i] + tips[i + 1]) * 0.5f, wrist, k.scallop);
        panel({wrist, tips[i], mid});
        panel({wrist, mid, tips[i + 1]});
    }
    // From the lowest finger back to the body, and the inner web to the shoulder.
    Vec3 lowMid = engine::math::Lerp((tips.back() + body) * 0.5f, wrist, k.scallop * 0.8f);
    panel({wrist, tips.back(), lowMid});
    panel({wrist, lowMid, body});
    panel({root, wrist, body});
    // Bones: the arm to the wrist and a finger to each tip, with a claw at the wrist.
    Mesh arm = Tube({root, (root + wrist) * 0.5f + Vec3(0, 0.03f, 0), wrist}, {0.035f, 0.03f, 0.024f}, 6);
    arm.SetColor(k.bone);
    b.Add(arm);
    for (const Vec3& tip : tips) {
        Mesh finger = Tube({wrist, tip}, {0.018f, 0.006f}, 5);
        finger.SetColor(k.bone);
        b.Add(finger, glm::translate(Mat4(1.0f), Vec3(0, 0, -0.004f)));
    }
    static const Mesh claw = prim::Cone(0.022f, 0.09f, 5);
    b.Add(claw, Trs(wrist + Vec3(-0.02f, 0.05f, 0), {0, 0, 20}, {1, 1, 1}), k.claw);
    b.Add(prim::IcoSphere(0.035f, 0, true), Trs(wrist), k.bone);

    return MirroredPair(b.Build("DevilWing"), "Wings/Devil_" + std::to_string(skin), 0.05f);
}

int WrapSkin(int skin) { return ((skin % kWingSkinCount) + kWingSkinCount) % kWingSkinCount; }

// ---- the devil pickups' glow ------------------------------------------------------------------

// Red wings vanish on the red road of Hell: the pickups' devil wings carry a glowing ember rim,
// a flat copy of the wing a little larger and just behind it, drawn without light so it reads
// the same on any side of the sun.
constexpr float kGlowGrowth = 1.16f;
constexpr float kGlowBehind = 0.03f;  // along the wing's back (+z: away from the runner)
inline constexpr Color kWingGlow = kEmberGlow;

std::shared_ptr<Mesh> GlowCopy(const Mesh& wing, const std::string& name) {
    std::vector<engine::Vertex> vertices = wing.vertices();
    const Vec3 centre = wing.bounds().center;
    for (engine::Vertex& v : vertices) {
        v.position = centre + (v.position - centre) * kGlowGrowth + Vec3(0, 0, kGlowBehind);
        v.color = kWingGlow;
    }
    auto glow = std::make_shared<Mesh>(name);
    glow->SetGeometry(std::move(vertices), wing.indices());
    return glow;
}

const WingMeshes& DevilGlowMeshes(int skin) {
    static const auto all = [] {
        std::array<WingMeshes, kWingSkinCount> m;
        for (int s = 0; s < kWingSkinCount; ++s) {
            const WingMeshes& wing = GetWingMeshes(WingKind::Devil, s);
            std::string name = "Wings/Devil_" + std::to_string(s) + "/Glow";
            m[static_cast<size_t>(s)] = {GlowCopy(*wing.right, name + "/R"), GlowCopy(*wing.left, name + "/L")};
        }
        return m;
    }();
    return all[static_cast<size_t>(skin)];
}

std::shared_ptr<engine::Material> GlowMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("WingGlow", kUnlitShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

// A glow under each wing ("L/Glow", "R/Glow") of a devil pair, following its beat.
void AddDevilGlow(engine::GameObject& holder, int skin) {
    const WingMeshes& glow = DevilGlowMeshes(WrapSkin(skin));
    for (const char* side : {"L", "R"}) {
        engine::Transform* wing = holder.transform().Find(side);
        if (!wing) continue;
        auto* go = engine::GameObject::Create("Glow", wing);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = side[0] == 'L' ? glow.left : glow.right;
        r->SetSharedMaterial(GlowMaterial());
        r->castShadows = false;
    }
}

void PlacePair(engine::GameObject& holder, WingKind kind, int skin, float span) {
    const WingMeshes& meshes = GetWingMeshes(kind, skin);
    for (const char* side : {"L", "R"}) {
        engine::Transform* t = holder.transform().Find(side);
        engine::GameObject* go = t ? &t->gameObject() : engine::GameObject::Create(side, &holder.transform());
        auto* r = go->GetComponent<engine::MeshRenderer>();
        if (!r) {
            r = go->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(WingMaterial());
        }
        bool left = side[0] == 'L';
        r->mesh = left ? meshes.left : meshes.right;
        if (!t) {
            go->transform().SetLocalPosition({left ? -0.03f * span : 0.03f * span, 0, 0});
            go->transform().SetLocalScale({span, span, span});
        }
    }
}

engine::GameObject* BuildPickup(WingKind kind, int skin) {
    bool angel = kind == WingKind::Angel;
    auto* root = engine::GameObject::Create((angel ? "Angel_" : "Devil_") + std::to_string(skin));
    root->SetTag(angel ? "angel" : "devil");
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetCenter({0, 1.5f, 0});
    box->SetSize({1.8f, 1.6f, 0.8f});
    engine::GameObject* model = BuildWingPair("Model", kind, skin, 1.0f, &root->transform());
    // Hovering at the chest of a runner scaled up for the road, show side toward the runner
    // that comes along +z.
    model->transform().SetLocalPosition({0, 1.3f, 0});
    auto* flutter = model->GetComponent<Flutter>();
    flutter->sweep = angel ? 10.0f : 14.0f;
    flutter->lift = angel ? 12.0f : 6.0f;
    flutter->flap = angel ? 14.0f : 18.0f;
    flutter->flapsPerSecond = angel ? 1.1f : 1.6f;
    flutter->bob = 0.12f;
    flutter->swing = {0, 8, 0};
    flutter->phase = 0.37f * static_cast<float>(skin);
    if (!angel) AddDevilGlow(*model, skin);
    content::art::AddBlobShadow(root, {1.7f, 1.0f});
    return root;
}

// Draws the pair into `rgba` (rows top to bottom): a small rasteriser with a depth buffer, four
// samples a pixel, facets lit by a light from the upper left in front.
void PaintWingIcon(WingKind kind, int skin, std::uint8_t* rgba, int w, int h) {
    struct Tri {
        Vec3 p[3];
        Color c;
    };
    const WingMeshes& m = GetWingMeshes(kind, skin);
    std::vector<Tri> tris;
    const Vec3 light = glm::normalize(Vec3(-0.35f, 0.55f, -0.75f));
    auto add = [&](const Mesh& mesh, const Mat4& place) {
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Tri tri;
            Color sum{0, 0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const engine::Vertex& vert = v[idx[t + static_cast<size_t>(k)]];
                tri.p[k] = Vec3(place * engine::Vec4(vert.position, 1));
                sum = {sum.r + vert.color.r / 3, sum.g + vert.color.g / 3, sum.b + vert.color.b / 3, 1};
            }
            Vec3 n = Mesh::FacetNormal(tri.p[0], tri.p[1], tri.p[2]);
            if (glm::dot(n, n) < 1e-14f) continue;
            n = glm::normalize(n);
            if (n.z > 0) n = -n;  // the side that faces the viewer
            float k = 0.62f + 0.45f * std::max(0.0f, glm::dot(n, light));
            tri.c = {std::min(1.0f, sum.r * k), std::min(1.0f, sum.g * k), std::min(1.0f, sum.b * k), 1};
            tris.push_back(tri);
        }
    };
    add(*m.right, Trs({0.03f, 0, 0}, {0, 0, 12}));
    add(*m.left, Trs({-0.03f, 0, 0}, {0, 0, -12}));
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Tri& t : tris)
        for (const Vec3& p : t.p) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const int s = 2, sw = w * s, sh = h * s;
    // Centred, the larger side filling 86 % of the picture.
    float span = std::max(hi.x - lo.x, hi.y - lo.y);
    float scale = 0.86f * static_cast<float>(std::min(sw, sh)) / std::max(span, 1e-4f);
    Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    std::vector<float> depth(static_cast<size_t>(sw * sh), 1e9f);
    std::vector<Color> colour(static_cast<size_t>(sw * sh), Color(0, 0, 0, 0));
    for (const Tri& t : tris) {
        Vec2 q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = {(t.p[k].x - centre.x) * scale + static_cast<float>(sw) * 0.5f,
                    static_cast<float>(sh) * 0.5f - (t.p[k].y - centre.y) * scale};
        float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
        if (std::abs(area) < 1e-8f) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].x, q[1].x, q[2].x}))));
        int x1 = std::min(sw - 1, static_cast<int>(std::ceil(std::max({q[0].x, q[1].x, q[2].x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({q[0].y, q[1].y, q[2].y}))));
        int y1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({q[0].y, q[1].y, q[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                float b0 = ((q[1].x - px) * (q[2].y - py) - (q[2].x - px) * (q[1].y - py)) / area;
                float b1 = ((q[2].x - px) * (q[0].y - py) - (q[0].x - px) * (q[2].y - py)) / area;
                float b2 = 1 - b0 - b1;
                if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                float z = b0 * t.p[0].z + b1 * t.p[1].z + b2 * t.p[2].z;
                size_t i = static_cast<size_t>(y * sw + x);
                if (z >= depth[i]) continue;  // the viewer looks along +z: nearer is smaller
                depth[i] = z;
                colour[i] = t.c;
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx) {
                    const Color& c = colour[static_cast<size_t>((y * s + dy) * sw + x * s + dx)];
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            PutPixel(rgba, w, x, y, Color{a > 0 ? r / a : 0, a > 0 ? g / a : 0, a > 0 ? b / a : 0, a / static_cast<float>(s * s)});
        }
}

// The big wings ("BigAngelWings", "BigDevilWings", worth three times the small ones): one
// look whatever the skin, half as large again, with a glowing halo or an ember heart between.
engine::GameObject* BuildBigPickup(WingKind kind) {
    bool angel = kind == WingKind::Angel;
    auto* root = engine::GameObject::Create(angel ? "BigAngelWings" : "BigDevilWings");
    root->SetTag(angel ? "d_angel" : "d_devil");
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetCenter({0, 1.8f, 0});
    box->SetSize({2.8f, 2.2f, 1.0f});
    engine::GameObject* model = BuildWingPair("Model", kind, angel ? 2 : 3, 1.5f, &root->transform());
    model->transform().SetLocalPosition({0, 1.5f, 0});
    auto* flutter = model->GetComponent<Flutter>();
    flutter->sweep = 8;
    flutter->lift = angel ? 14.0f : 8.0f;
    flutter->flap = angel ? 12.0f : 16.0f;
    flutter->flapsPerSecond = angel ? 0.9f : 1.3f;
    flutter->bob = 0.15f;
    static const std::shared_ptr<Mesh> hearts[2] = {
        [] {
            MeshBuilder b;
            b.Add(prim::Torus(0.3f, 0.06f, 20, 6), Trs({0, 0, 0}, {90, 0, 0}), kGold);
            return Finish(b, "Wings/BigAngelWings/Halo", 0.06f);
        }(),
        [] {
            Mesh orb = prim::IcoSphere(0.26f, 1, false);
            GradientY(orb, -0.26f, 0.26f, kViolet, kEmberGlow);
            MeshBuilder b;
            b.Add(orb);
            for (float side : {-1.0f, 1.0f})
                b.Add(prim::Cone(0.07f, 0.22f, 5), Trs({side * 0.16f, 0.24f, 0}, {0, 0, -side * 30}), kHellRed);
            return Finish(b, "Wings/BigDevilWings/Heart", 0.06f);
        }(),
    };
    auto* heart = engine::GameObject::Create("Heart", &model->transform());
    heart->transform().SetLocalPosition({0, 0.25f, -0.05f});
    auto* r = heart->AddComponent<engine::MeshRenderer>();
    r->mesh = hearts[angel ? 0 : 1];
    static const auto glow = [] {
        auto m = std::make_shared<engine::Material>("WingHeart", kUnlitShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    r->SetSharedMaterial(glow);
    if (!angel) AddDevilGlow(*model, 3);
    content::art::AddBlobShadow(root, {2.6f, 1.4f});
    return root;
}

}  // namespace

std::shared_ptr<engine::Sprite> WingIconSprite(WingKind kind, int skin) {
    static const auto sprites = [] {
        std::array<std::array<std::shared_ptr<engine::Sprite>, kWingSkinCount>, 2> all;
        for (int k = 0; k < 2; ++k)
            for (int s = 0; s < kWingSkinCount; ++s) {
                WingKind wk = k == 0 ? WingKind::Angel : WingKind::Devil;
                all[static_cast<size_t>(k)][static_cast<size_t>(s)] = engine::Sprite::Create(
                    std::string(k == 0 ? "Angel_" : "Devil_") + std::to_string(s), 256, 256,
                    [wk, s](std::uint8_t* rgba, int w, int h) { PaintWingIcon(wk, s, rgba, w, h); });
            }
        return all;
    }();
    return sprites[kind == WingKind::Angel ? 0 : 1][static_cast<size_t>(WrapSkin(skin))];
}

// ---- Flutter ---------------------------------------------------------------------------------

engine::Transform* Flutter::Child(const char* name) const { return transform().Find(name); }

void Flutter::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    hasRest_ = true;
}

void Flutter::LateUpdate() {
    time_ += engine::Time::deltaTime();
    Pose(time_);
}

void Flutter::Pose(float seconds) {
    if (!hasRest_) Awake();
    float t = seconds + phase;
    constexpr float kTau = 2 * kPi;
    // A beat spends longer on the downstroke than the upstroke, as real wings do.
    float beat = std::sin(kTau * flapsPerSecond * t);
    beat = beat > 0 ? beat : beat * 0.7f;
    float up = lift + flap * beat;
    float back = sweep + flap * 0.25f * beat;
    // The wings are found once by name; a copy's references follow to the copy's own wings.
    if (!right_) right_ = Child("R");
    if (!left_) left_ = Child("L");
    // The left wing turns by the mirror image of the right one's turn (about y and z the other
    // way): the same quaternion with y and z negated, so one Euler serves both.
    const engine::Quat right = engine::math::Euler(0, back, up);
    if (engine::Transform* r = right_.get()) r->SetLocalRotation(right);
    if (engine::Transform* l = left_.get()) l->SetLocalRotation(engine::Quat(right.w, right.x, -right.y, -right.z));
    if (bob != 0 || swing != Vec3(0) || spinDegreesPerSecond != 0) {
        float s = std::sin(kTau * swingsPerSecond * t);
        Vec3 turn = swing * s + Vec3(0, spinDegreesPerSecond * t, 0);
        transform().SetLocalPosition(restPosition_ + Vec3(0, bob * std::sin(kTau * bobsPerSecond * t), 0));
        transform().SetLocalRotation(restRotation_ * engine::math::Euler(turn));
    }
}

// ---- meshes and prefabs ------------------------------------------------------------------------

const WingMeshes& GetWingMeshes(WingKind kind, int skin) {
    static const auto all = [] {
        std::array<std::array<WingMeshes, kWingSkinCount>, 2> m;
        for (int s = 0; s < kWingSkinCount; ++s) {
            m[0][static_cast<size_t>(s)] = BuildAngelWing(s);
            m[1][static_cast<size_t>(s)] = BuildDevilWing(s);
        }
        return m;
    }();
    return all[kind == WingKind::Angel ? 0 : 1][static_cast<size_t>(WrapSkin(skin))];
}

std::shared_ptr<engine::Material> WingMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("Wings", kStandardShader);
        m->SetColor("_Color", engine::Color::White());
        return m;
    }();
    return material;
}

engine::GameObject* BuildWingPair(const std::string& name, WingKind kind, int skin, float span,
                                  engine::Transform* parent) {
    auto* holder = engine::GameObject::Create(name, parent);
    PlacePair(*holder, kind, skin, span);
    holder->AddComponent<Flutter>();
    return holder;
}

void SetWingPairSkin(engine::GameObject& holder, WingKind kind, int skin) {
    const WingMeshes& meshes = GetWingMeshes(kind, skin);
    for (const char* side : {"L", "R"})
        if (engine::Transform* t = holder.transform().Find(side))
            if (auto* r = t->gameObject().GetComponent<engine::MeshRenderer>())
                r->mesh = side[0] == 'L' ? meshes.left : meshes.right;
}

void RegisterWingArt(engine::Engine& engine) {
    auto& res = engine.resources();
    res.materials.Register("Materials/Wings", WingMaterial());
    res.RegisterPrefab("Wings/BigAngelWings", [] { return BuildBigPickup(WingKind::Angel); });
    res.RegisterPrefab("Wings/BigDevilWings", [] { return BuildBigPickup(WingKind::Devil); });
    for (WingKind kind : {WingKind::Angel, WingKind::Devil})
        for (int s = 0; s < kWingSkinCount; ++s) {
            std::string path = std::string(kind == WingKind::Angel ? "Wings/Angel_" : "Wings/Devil_") + std::to_string(s);
            const WingMeshes& m = GetWingMeshes(kind, s);
            res.meshes.Register(path + "/R", m.right);
            res.meshes.Register(path + "/L", m.left);
            res.RegisterPrefab(path, [kind, s] { return BuildPickup(kind, s); });
            res.sprites.Register(std::string(kind == WingKind::Angel ? "Sprite/Angel_" : "Sprite/Devil_") + std::to_string(s),
                                 WingIconSprite(kind, s));
        }
}

}  // namespace content
