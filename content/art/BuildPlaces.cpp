/*
 * Builds Heaven and Hell as object trees whose meshes are made in code from primitives. A place is
 * a root with its groups as children; a group holds its button anchor first and its named parts
 * after it, and the content check finds groups by index and parts by name, so order and names both
 * matter. Draw gives a node a mesh from a process-wide cache keyed by name, Move adds a PropMotion
 * that plays around the node's starting pose, and AddSparks hangs particles on it. The
 * surroundings are separate root objects laid out on the same group spacing.
 */
#include "content/art/BuildPlaces.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "content/art/Sky.h"
#include "content/art/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

using namespace content::art;
using engine::GameObject;
using engine::Transform;
namespace prim = engine::primitives;
using Make = std::function<void(MeshBuilder&)>;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- the palette of the places ---------------------------------------------------------------

constexpr Color kMarble = Rgb(0xF6F3EC);
constexpr Color kMarbleShade = Rgb(0xDCE3EE);
constexpr Color kMeadow = Rgb(0xA9E5A0);
constexpr Color kMeadowDeep = Rgb(0x6FC27A);
constexpr Color kBlossom = Rgb(0xFFB3CF);
constexpr Color kLavender = Rgb(0xC7B5FF);
constexpr Color kWater = Rgb(0x8FD9FF);
constexpr Color kBark = Rgb(0xC99A66);
constexpr Color kSkin = Rgb(0xFFD9BF);
constexpr Color kPalaceBlue = Rgb(0x3E7FD6);

constexpr Color kBasalt = Rgb(0x34202F);
constexpr Color kBasaltLight = Rgb(0x4F3042);
constexpr Color kObsidian = Rgb(0x1B1020);
constexpr Color kBone = Rgb(0xEADFC8);
constexpr Color kLava = Rgb(0xFF5A1A);
constexpr Color kIron = Rgb(0x5E5866);
constexpr Color kBlade = Rgb(0xD3D8E3);
constexpr Color kLacquer = Rgb(0x8E1626);

// ---- shared materials and meshes ---------------------------------------------------------------

std::shared_ptr<engine::Material> LitMaterial() {
    // The material is plain white because the colours are in the meshes themselves, so one
    // material serves differently coloured parts. The static keeps it until the process ends,
    // across scene changes and engines.
    static const auto m = [] {
        auto mat = std::make_shared<engine::Material>("BuildProps", kStandardShader);
        mat->SetColor("_Color", Color::White());
        return mat;
    }();
    return m;
}

// Things that give light rather than take it: lava, flames, glowing fruit, the sea of clouds.
std::shared_ptr<engine::Material> GlowMaterial() {
    static const auto m = [] {
        auto mat = std::make_shared<engine::Material>("BuildGlow", kUnlitShader);
        mat->SetColor("_Color", Color::White());
        return mat;
    }();
    return m;
}

std::shared_ptr<engine::Material> SparkMaterial() {
    static const auto m = [] {
        // Additive blending adds light to what lies behind, so overlapping sparks brighten each
        // other and the order they are drawn in does not show.
        auto mat = std::make_shared<engine::Material>("BuildSparks", "Particles/Additive");
        mat->blend = engine::BlendMode::Additive;
        mat->SetTexture("_MainTex", GlowSprite());
        return mat;
    }();
    return m;
}

// Each part's mesh is built once per process and shared by every visit to its scene.
std::shared_ptr<Mesh> SharedMesh(const std::string& name, const Make& make, float jitter) {
    // The name is the whole key: a second call with a known name gets the first mesh back, and its
    // `make` and `jitter` are ignored. Whatever changes the shape or the colours therefore has to
    // be part of the name, as the bush number is in the garden. The map has no lock, so the places
    // have to be built on one thread.
    static std::map<std::string, std::shared_ptr<Mesh>> meshes;
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second;
    // `make` runs here, before the call returns, and is not kept. That is why callers may capture
    // loop variables and local colour arrays by reference.
    MeshBuilder b;
    make(b);
    return meshes.emplace(name, Finish(b, name, jitter)).first->second;
}

// The pose is set as the node is made, before a caller adds components. Move depends on this:
// PropMotion takes the pose it finds in Awake as its rest pose.
GameObject* Node(const std::string& name, Transform* parent, Vec3 position = {0, 0, 0}, Vec3 euler = {0, 0, 0},
                 Vec3 scale = Vec3(1)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    return go;
}

// Gives `go` a renderer with the cached mesh called `mesh`. `glow` picks the unlit material and
// turns shadow casting off, since a thing that shines should not darken the ground. `jitter` is
// passed on for the first build of that name; thin or moving pieces such as butterfly wings and
// stars use 0.
void Draw(GameObject* go, const std::string& mesh, const Make& make, bool glow = false, float jitter = 0.035f) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = SharedMesh(mesh, make, jitter);
    r->SetSharedMaterial(glow ? GlowMaterial() : LitMaterial());
    if (glow) r->castShadows = false;
}

// `phase` is in seconds, the same unit as `period`, and shifts where in the cycle the motion
// starts. The component is returned so that a Spin, which reads `speed` and ignores the amount,
// period and phase, can be given its speed by the caller.
PropMotion* Move(GameObject* go, PropMotion::Kind kind, float amount, float period, float phase = 0) {
    auto* m = go->AddComponent<PropMotion>();
    m->kind = kind;
    m->amount = amount;
    m->period = period;
    m->phase = phase;
    return m;
}

// Callers fill this with designated initializers, which C++ requires in the order the members are
// declared; reordering the fields breaks those calls. Fields left out keep the gentle rising
// glitter set here.
struct Sparks {
    Vec3 at{0, 0, 0};
    Color from = Color::White(), to = Color::White();
    float rate = 8;
    float radius = 0.5f;
    engine::FloatRange speed{0.2f, 0.6f};
    engine::FloatRange lifetime{1.5f, 2.5f};
    engine::FloatRange size{0.12f, 0.3f};
    float gravity = -0.05f;  // negative rises
    int max = 60;
    std::uint32_t seed = 1;
};

engine::ParticleEffect* AddSparks(const std::string& name, Transform* parent, const Sparks& s) {
    GameObject* go = Node(name, parent, s.at);
    auto* fx = go->AddComponent<engine::ParticleEffect>();
    fx->shape.type = engine::ParticleEffect::ShapeType::Sphere;
    fx->shape.radius = s.radius;
    fx->startColor = engine::ColorRange(s.from, s.to);
    fx->startSpeed = s.speed;
    fx->startLifetime = s.lifetime;
    fx->startSize = s.size;
    fx->gravityModifier = s.gravity;
    fx->rateOverTime = s.rate;
    // The cap has to stay above rate times the longest lifetime, or emission would stall when it
    // is reached. The defaults need 8 * 2.5 = 20 of 60; the densest effect, the fire at 30 a
    // second for up to 1.6 seconds, needs 48 of its 70.
    fx->maxParticles = s.max;
    fx->randomSeed = s.seed;
    fx->endSizeMultiplier = 0.4f;
    // In world space a spark that has left its emitter no longer follows it, so sparks trail
    // behind a swinging lantern or a bobbing halo where they would otherwise move rigidly with it.
    fx->simulationSpace = engine::ParticleEffect::SimulationSpace::World;
    fx->SetSharedMaterial(SparkMaterial());
    fx->castShadows = false;
    return fx;
}

// ---- shapes the parts share ----------------------------------------------------------------------

void Column(MeshBuilder& b, Vec3 at, float radius, float height, const Color& shaft, const Color& trim) {
    // Base and capital are 0.35 high and the shaft fills what is between them, so the column ends
    // exactly `height` above `at`. At the gate a height of 6.3 gives a shaft of 5.6. A height of
    // 0.7 or less would leave no shaft.
    b.Add(prim::Box({radius * 2.6f, 0.35f, radius * 2.6f}), Trs(at + Vec3(0, 0.175f, 0)), trim);
    b.Add(prim::Prism(radius, height - 0.7f, 8), Trs(at + Vec3(0, height * 0.5f, 0)), shaft);
    b.Add(prim::Box({radius * 2.6f, 0.35f, radius * 2.6f}), Trs(at + Vec3(0, height - 0.175f, 0)), trim);
}

// A little figure standing at the origin, about `h` tall: robe, head, optional wings or horns.
struct FigureLook {
    // The three colours have no defaults, so a caller names all of them; a statue is made by
    // giving robe and skin the same marble. `wing` is read only when `wings` is set.
    Color robe, skin, hair;
    bool wings = false, horns = false, halo = false;
    Color wing = kFeather;
};

void Figure(MeshBuilder& b, float h, const FigureLook& look) {
    // The measures below are written for a figure 2.2 tall and scaled from there: a 2.6 tall demon
    // uses s of about 1.18. The hair tops out at about 2.17 * s, so a halo at 2.3 * s or a pair of
    // horns stands above `h`.
    const float s = h / 2.2f;
    b.Add(prim::Cone(0.55f * s, 1.5f * s, 10), Trs({0, 0.75f * s, 0}), look.robe);
    b.Add(prim::Capsule(0.18f * s, 1.0f * s, 8, 2), Trs({-0.42f * s, 1.15f * s, 0}, {0, 0, 28}), look.robe);
    b.Add(prim::Capsule(0.18f * s, 1.0f * s, 8, 2), Trs({0.42f * s, 1.15f * s, 0}, {0, 0, -28}), look.robe);
    b.Add(prim::IcoSphere(0.36f * s, 1), Trs({0, 1.78f * s, 0}), look.skin);
    b.Add(prim::IcoSphere(0.38f * s, 1), Trs({0, 1.9f * s, 0.06f * s}, {0, 0, 0}, {1, 0.7f, 1}), look.hair);
    // The eyes sit at negative z, which makes that the front of the figure; the gate titles, doors
    // and steps face the same way. The wings below go to positive z, behind the back.
    b.Add(prim::Box({0.08f * s, 0.08f * s, 0.04f * s}), Trs({-0.12f * s, 1.8f * s, -0.33f * s}), kInk);
    b.Add(prim::Box({0.08f * s, 0.08f * s, 0.04f * s}), Trs({0.12f * s, 1.8f * s, -0.33f * s}), kInk);
    if (look.halo) b.Add(prim::Torus(0.32f * s, 0.05f * s, 16, 4), Trs({0, 2.3f * s, 0}), kGold);
    if (look.horns) {
        b.Add(prim::Cone(0.1f * s, 0.45f * s, 6), Trs({-0.22f * s, 2.15f * s, 0}, {0, 0, 25}), kBone);
        b.Add(prim::Cone(0.1f * s, 0.45f * s, 6), Trs({0.22f * s, 2.15f * s, 0}, {0, 0, -25}), kBone);
    }
    if (look.wings)
        for (float m : {-1.0f, 1.0f}) {
            // `m` mirrors the x coordinates for the left wing and the right one. Both inner
            // corners start 0.25 * s out, inside the robe and shoulders, so no gap shows between
            // wing and back.
            const float x0 = m * 0.25f * s;
            AddPanel(b,
                     {{x0, 1.45f * s, 0.3f * s}, {m * 1.3f * s, 2.1f * s, 0.5f * s}, {m * 1.5f * s, 1.5f * s, 0.55f * s},
                      {m * 1.1f * s, 0.8f * s, 0.5f * s}, {x0, 0.9f * s, 0.3f * s}},
                     look.wing);
        }
}

// A long, low, puffy heap: the tops of the cloud island and the tufts parts stand on.
void CloudHeap(MeshBuilder& b, Vec3 at, float width, float depth, float height, int puffs, const Color& top,
               const Color& under) {
    for (int i = 0; i < puffs; ++i) {
        // `t` runs from -0.5 to 0.5 along the width. A single puff is placed at 0, since the
        // division would otherwise be 0 by 0.
        const float t = puffs > 1 ? static_cast<float>(i) / static_cast<float>(puffs - 1) - 0.5f : 0;
        // Puffs shrink towards the ends, down to 65 percent at t = 0.5. With width 6.5 and depth
        // 2.6 the end puffs have radius 0.845, sit 2.83 from the centre and so reach 3.67, a
        // little past half the width. Leave that overhang in mind when fitting a heap under a
        // part.
        const float r = std::min(width, depth) * 0.5f * (1.0f - 0.35f * std::abs(t) * 2);
        const float wobble = std::sin(static_cast<float>(i) * 2.3f) * 0.25f * depth;
        MeshBuilder puff;
        // Dividing by `r` cancels the sphere's own radius, so each puff is `height` high above its
        // centre and as much below, however wide it is.
        puff.Add(prim::IcoSphere(r, 1), Trs({0, 0, 0}, {0, 37.0f * static_cast<float>(i), 0}, {1, height / r, 1}));
        Mesh m = puff.Build("puff");
        // The shading is applied while the puff is still centred on the origin, so it runs from
        // its own underside to its own top. After placing, heaps at different heights would need
        // different limits.
        GradientY(m, -height, height * 0.6f, under, top);
        b.Add(m, Trs(at + Vec3(t * (width - r), 0, wobble)));
    }
}

void Steps(MeshBuilder& b, Vec3 front, int count, float width, float rise, float tread, const Color& a, const Color& edge) {
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        // Each step is 0.3 narrower than the one below it, so `count` has to stay under width /
        // 0.3. The widest flight here, 4.2, ends its three steps at 3.6.
        const float w = width - 0.3f * fi;
        // Lower steps run back under the higher ones as solid blocks. For the gate of Heaven, with
        // a tread of 0.7 from z = -3.0, the depths are 2.1, 1.4 and 0.7 and the fronts -3.0, -2.3
        // and -1.6, so all three backs meet at -0.9.
        const float depth = tread * static_cast<float>(count - i);
        b.Add(prim::Box({w, rise, depth}), Trs(front + Vec3(0, rise * (fi + 0.5f), depth * 0.5f + tread * fi * 0)), a);
        // The edge strip is 0.02 wider than its step and rises to 1.005 of the step's height, so
        // its faces do not lie in the same planes as the step's and flicker against them.
        b.Add(prim::Box({w + 0.02f, rise * 0.25f, 0.06f}), Trs(front + Vec3(0, rise * (fi + 0.88f), 0.0f)), edge);
        // `front` is a copy, so moving it forward for the next step leaves the caller's point
        // alone.
        front.z += tread;
    }
}

// An arc of `n` points from `a` to `b`, rising `height` in the middle.
std::vector<Vec3> Arc(Vec3 a, Vec3 b, float height, int n) {
    // Returns n + 1 points, both ends included, and needs n of at least 1. The half sine is 0 at
    // the ends and 1 in the middle, so the ends stay exactly on `a` and `b`; a negative `height`
    // makes the line sag, which the chain in Hell uses.
    std::vector<Vec3> points;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        points.push_back(a + (b - a) * t + Vec3(0, height * std::sin(kPi * t), 0));
    }
    return points;
}

// The key has to equal the group's place among the root's children, because groups are looked up
// by child index. Nothing here checks that: it holds as long as the groups are made in key order
// and nothing else is put under the root before them.
Transform* Group(GameObject* root, const std::string& name, int key, Vec3 anchor) {
    GameObject* group = Node(name, &root->transform(), PlaceGroupPosition(key));
    // The anchor is made before any part so that it stays the first child of the group. Its
    // position is relative to the group and lies in front of the parts, at negative z.
    Node("BuildButtonAnchor", &group->transform(), anchor);
    return &group->transform();
}

// The name is what the build data refers to, so it must match its spelling there exactly; a
// renamed part is reported by the content check. Parts sit directly under the group, while helper
// nodes such as "Body" go one level deeper.
GameObject* Part(Transform* group, const std::string& name, Vec3 at = {0, 0, 0}, Vec3 euler = {0, 0, 0}) {
    return Node(name, group, at, euler);
}

// ---- Heaven ---------------------------------------------------------------------------------------

void HeavenGate(GameObject* root) {
    Transform* g = Group(root, "天门", 0, {0, 1.2f, -2.6f});
    Draw(Part(g, "云阶"), "Build/Heaven/云阶", [](MeshBuilder& b) {
        CloudHeap(b, {0, 0.1f, -1.4f}, 6.5f, 2.6f, 0.5f, 4, kCloud, kCloudShade);
        Steps(b, {0, 0.15f, -3.0f}, 3, 4.2f, 0.32f, 0.7f, kMarble, kGold);
        b.Add(prim::Box({4.6f, 0.3f, 2.0f}), Trs({0, 1.11f, 0.2f}), kMarble);
        b.Add(prim::Box({4.7f, 0.08f, 2.1f}), Trs({0, 1.28f, 0.2f}), kGold);
    });
    for (float side : {-1.0f, 1.0f}) {
        // The two pillars are separate parts with names of their own but share one mesh, which
        // works because the shape is symmetric. Their columns start at 0.2 and are 6.3 high, so
        // they end at 6.5, the height at which the lintel is centred.
        GameObject* pillar = Part(g, side < 0 ? "左天柱" : "右天柱", {side * 2.6f, 0, 0.3f});
        Draw(pillar, "Build/Heaven/天柱", [](MeshBuilder& b) {
            CloudHeap(b, {0, 0.1f, 0}, 2.0f, 1.8f, 0.45f, 2, kCloud, kCloudShade);
            Column(b, {0, 0.2f, 0}, 0.5f, 6.3f, kMarble, kGold);
            for (int i = 0; i < 3; ++i)
                b.Add(prim::Torus(0.52f, 0.06f, 16, 4), Trs({0, 1.6f + 1.6f * static_cast<float>(i), 0}), kGoldDeep);
            b.Add(prim::IcoSphere(0.45f, 1), Trs({0, 6.95f, 0}), kGold);
        });
    }
    GameObject* lintel = Part(g, "天门门楣", {0, 6.5f, 0.3f});
    Draw(lintel, "Build/Heaven/天门门楣", [](MeshBuilder& b) {
        b.Add(prim::Box({7.0f, 0.6f, 1.2f}), Trs({0, 0, 0}), kMarble);
        b.Add(prim::Box({7.3f, 0.16f, 1.35f}), Trs({0, 0.38f, 0}), kGold);
        b.Add(prim::Wedge({7.6f, 0.7f, 0.8f}), Trs({0, 0.8f, -0.35f}, {0, 180, 0}), kSkyBlue);
        b.Add(prim::Wedge({7.6f, 0.7f, 0.8f}), Trs({0, 0.8f, 0.35f}), kSkyBlue);
        b.Add(prim::Box({2.4f, 0.95f, 0.12f}), Trs({0, -0.55f, -0.62f}), kPalaceBlue);
        b.Add(prim::Box({2.6f, 1.1f, 0.08f}), Trs({0, -0.55f, -0.58f}), kGold);
    });
    // The title stands at z = -0.72, just in front of the blue board, whose face is at -0.62 -
    // 0.06 = -0.68. Further back the board would hide the letters.
    GameObject* title = Node("Title", &lintel->transform(), {0, -0.55f, -0.72f});
    auto* text = title->AddComponent<engine::TextMesh>();
    text->text = "天门";
    text->characterSize = 0.75f;
    text->fontSize = 96;
    text->color = kGold;

    GameObject* halo = Part(g, "门顶光环", {0, 9.0f, 0.3f});
    // A torus lies flat by default, as the rings round the pillars show, so this node is stood up
    // by 90 degrees to face the front. It is a child of its own because the halo above it bobs
    // while the ring spins, and each PropMotion drives the transform of one node.
    GameObject* ring = Node("Ring", &halo->transform(), {0, 0, 0}, {90, 0, 0});
    Draw(ring, "Build/Heaven/门顶光环", [](MeshBuilder& b) {
        b.Add(prim::Torus(1.2f, 0.16f, 28, 6), Mat4(1.0f), kGold);
        b.Add(prim::Torus(0.8f, 0.05f, 24, 4), Mat4(1.0f), Rgb(0xFFF2B0));
    }, true);
    // Spin takes its rate from `speed`, in degrees per second, so 35 gives one turn in about 10
    // seconds; the amount and period passed here have no effect.
    Move(ring, PropMotion::Kind::Spin, 0, 1)->speed = 35;
    Move(halo, PropMotion::Kind::Bob, 0.18f, 3.4f);
    AddSparks("Glitter", &halo->transform(), {.from = kGold, .to = Color::White(), .rate = 10, .radius = 1.3f,
                                              .size = {0.1f, 0.28f}, .seed = 11});

    GameObject* angel = Part(g, "守门天使", {3.7f, 0.3f, -2.3f}, {0, -20, 0});
    // The motion goes on this child, so the named part keeps the position and turn it was given
    // while the body floats above it.
    GameObject* body = Node("Body", &angel->transform());
    Draw(body, "Build/Heaven/守门天使", [](MeshBuilder& b) {
        CloudHeap(b, {0, 0, 0}, 1.8f, 1.6f, 0.35f, 2, kCloud, kCloudShade);
        // Figure works from the origin, so it is built on its own and then lifted as a whole onto
        // the cloud.
        MeshBuilder f;
        Figure(f, 2.4f, {.robe = kFeather, .skin = kSkin, .hair = kGold, .wings = true, .halo = true});
        b.Add(f.Build("figure"), Trs({0, 0.25f, 0}));
    });
    Move(body, PropMotion::Kind::Bob, 0.12f, 2.8f, 0.7f);
}

void HeavenGarden(GameObject* root) {
    Transform* g = Group(root, "云中花园", 1, {0, 1.2f, -2.6f});
    Draw(Part(g, "云朵草地"), "Build/Heaven/云朵草地", [](MeshBuilder& b) {
        CloudHeap(b, {0, 0.15f, 0}, 8.5f, 5.0f, 0.6f, 5, kCloud, kCloudShade);
        MeshBuilder lawn;
        // A unit disc is scaled to an ellipse, 4.4 by 2.6 in half widths. The gradient limits are
        // half of its 0.3 thickness, which puts the deep green at the rim's foot and the light
        // green on the lawn's top.
        lawn.Add(prim::Cylinder(1, 0.3f, 18), Trs({0, 0, 0}, {0, 0, 0}, {4.4f, 1, 2.6f}));
        Mesh m = lawn.Build("lawn");
        GradientY(m, -0.15f, 0.15f, kMeadowDeep, kMeadow);
        b.Add(m, Trs({0, 0.55f, 0.2f}));
        b.Add(prim::Box({1.0f, 0.06f, 3.8f}), Trs({0, 0.72f, -0.9f}, {0, 8, 0}), Rgb(0xFFF4D6));
    });
    const Color flowerColors[] = {kBlossom, Color::White(), kGold, kLavender};
    for (int k = 0; k < 2; ++k) {
        GameObject* bush = Part(g, k == 0 ? "花丛_1" : "花丛_2", k == 0 ? Vec3{-3.0f, 0.65f, -0.9f} : Vec3{3.1f, 0.65f, 0.9f});
        // The scale is on the part and the swing is on the child below it, so the motion does not
        // disturb the scale. Sizes inside the mesh are multiplied by 1.6 on screen.
        bush->transform().SetLocalScale(Vec3(1.6f));
        GameObject* leaves = Node("Leaves", &bush->transform());
        // The leaf angles and the flower colours depend on `k`, so `k` is part of the mesh name;
        // under a common name the second bush would come out as a copy of the first.
        Draw(leaves, "Build/Heaven/花丛_" + std::to_string(k), [&](MeshBuilder& b) {
            for (int i = 0; i < 5; ++i) {
                const float a = static_cast<float>(i) * 1.3f + static_cast<float>(k);
                b.Add(prim::IcoSphere(0.55f, 1), Trs({std::cos(a) * 0.55f, 0.35f + 0.1f * static_cast<float>(i % 2), std::sin(a) * 0.4f}),
                      i % 2 ? kMeadowDeep : kMeadow);
            }
            for (int i = 0; i < 11; ++i) {
                // A step of 2.4 radians is close to the golden angle of 137.5 degrees, so
                // successive flowers land well apart and do not form spokes. The radius cycles
                // through 0.35, 0.5 and 0.65 as `i % 3` goes 0, 1, 2.
                const float a = static_cast<float>(i) * 2.4f;
                const float r = 0.35f + 0.3f * static_cast<float>(i % 3) / 2;
                const Vec3 at{std::cos(a) * r * 1.4f, 0.75f + 0.2f * std::sin(a * 3), std::sin(a) * r - 0.25f};
                b.Add(prim::IcoSphere(0.17f, 0), Trs(at), flowerColors[(i + k) % 4]);
                b.Add(prim::IcoSphere(0.07f, 0), Trs(at + Vec3(0, 0.05f, -0.14f)), kGold);
            }
        });
        Move(leaves, PropMotion::Kind::Swing, 3, 4.0f, static_cast<float>(k));
    }
    GameObject* fountain = Part(g, "许愿喷泉", {0.2f, 0.7f, 1.0f});
    fountain->transform().SetLocalScale(Vec3(1.5f));
    Draw(fountain, "Build/Heaven/许愿喷泉", [](MeshBuilder& b) {
        // The profile is a list of radius and height pairs that is turned about the y axis. It
        // goes out along the bottom, up over the rim at 0.55 and back in along the inner floor at
        // 0.3, which gives a hollow basin. The water disc at 0.38 then lies above that floor and
        // below the rim.
        Mesh basin = Lathe({{0, 0}, {1.5f, 0}, {1.7f, 0.5f}, {1.5f, 0.55f}, {1.3f, 0.3f}, {0, 0.3f}}, 18);
        b.Add(basin, Mat4(1.0f), kMarble);
        b.Add(prim::Cylinder(1.3f, 0.06f, 18), Trs({0, 0.38f, 0}), kWater);
        b.Add(prim::Cylinder(0.22f, 1.5f, 8), Trs({0, 1.0f, 0}), kMarbleShade);
        Mesh bowl = Lathe({{0, 0}, {0.25f, 0}, {0.8f, 0.35f}, {0.7f, 0.4f}, {0, 0.2f}}, 14);
        b.Add(bowl, Trs({0, 1.7f, 0}), kMarble);
        b.Add(prim::Torus(0.78f, 0.05f, 16, 4), Trs({0, 2.08f, 0}), kGold);
        b.Add(prim::IcoSphere(0.28f, 1), Trs({0, 2.3f, 0}), kWater);
    });
    // Positive gravity pulls the drops back down, against the rising default, after they leave the
    // upper basin at 1.2 to 2.0. Lifetimes of a second or less end them soon after. The emitter is
    // a child of the scaled fountain, so its height of 2.4 becomes 3.6.
    AddSparks("Spray", &fountain->transform(), {.at = {0, 2.4f, 0}, .from = kWater, .to = Color::White(), .rate = 26,
                                                .radius = 0.2f, .speed = {1.2f, 2.0f}, .lifetime = {0.7f, 1.0f},
                                                .size = {0.1f, 0.2f}, .gravity = 0.35f, .max = 40, .seed = 12});
    GameObject* bench = Part(g, "云朵长椅", {-1.0f, 0.7f, -2.0f}, {0, 12, 0});
    bench->transform().SetLocalScale(Vec3(1.4f));
    Draw(bench, "Build/Heaven/云朵长椅", [](MeshBuilder& b) {
        for (float x : {-0.8f, 0.8f}) b.Add(prim::Box({0.12f, 0.45f, 0.5f}), Trs({x, 0.22f, 0}), kGoldDeep);
        b.Add(prim::Capsule(0.25f, 2.1f, 10, 3), Trs({0, 0.55f, 0}, {0, 0, 90}, {1, 1, 1.4f}), kCloud);
        b.Add(prim::Capsule(0.22f, 2.1f, 10, 3), Trs({0, 0.95f, 0.3f}, {0, 0, 90}), kCloud);
        b.Add(prim::IcoSphere(0.3f, 1), Trs({-1.05f, 0.75f, 0.1f}), kCloud);
        b.Add(prim::IcoSphere(0.3f, 1), Trs({1.05f, 0.75f, 0.1f}), kCloud);
    });
    GameObject* flutter = Part(g, "彩蝶", {0.5f, 3.0f, -0.8f});
    flutter->transform().SetLocalScale(Vec3(2.2f));
    const Color wings[] = {kBlossom, kLavender, Rgb(0xFFE27A), Rgb(0x9EE7FF)};
    for (int i = 0; i < 4; ++i) {
        GameObject* fly = Node("Butterfly_" + std::to_string(i), &flutter->transform(),
                               {std::cos(static_cast<float>(i) * 1.6f) * 2.2f, 0.4f * static_cast<float>(i % 2), std::sin(static_cast<float>(i) * 1.6f) * 1.2f});
        fly->transform().SetLocalEulerAngles({0, 40.0f * static_cast<float>(i), 0});
        for (float m : {-1.0f, 1.0f}) {
            // Each wing flaps about the body, which lies along z.
            GameObject* wing = Node(m < 0 ? "Wing_L" : "Wing_R", &fly->transform());
            // Colour comes from `i` and shape from `m`, so the mesh name carries both and the four
            // butterflies use eight meshes. The jitter is 0 so that the shared edge along the body
            // stays straight.
            Draw(wing, "Build/Heaven/彩蝶_" + std::to_string(i) + (m < 0 ? "L" : "R"), [&](MeshBuilder& b) {
                AddPanel(b, {{0, 0, 0.05f}, {m * 0.42f, 0.12f, 0.32f}, {m * 0.5f, 0.05f, 0}, {m * 0.3f, 0.04f, -0.28f}, {0, 0, -0.1f}},
                         wings[i]);
                AddPanel(b, {{0, 0.01f, 0.02f}, {m * 0.22f, 0.08f, 0.16f}, {m * 0.25f, 0.06f, 0}}, Color::White());
                // The body is added to the left wing alone, or it would be drawn twice in the same
                // place. It tilts with that wing, which hardly shows on a capsule only 0.04 in
                // radius that lies on the axis of the swing.
                if (m < 0) b.Add(prim::Capsule(0.04f, 0.35f, 6, 2), Trs({0, 0, 0}, {90, 0, 0}), kInk);
            }, false, 0);
            // The amount changes sign with the side, so the wings turn in opposite directions and
            // rise together. Every wing starts level, at a sine near 0, and reaches 35 degrees a
            // quarter period later, after about 0.09 seconds.
            Move(wing, PropMotion::Kind::Swing, m * 35, 0.35f, static_cast<float>(i) * 0.1f);
        }
        // Both the radius and the period grow with `i`, from 0.7 and 4.5 seconds to 1.15 and 7.5,
        // so the butterflies drift in and out of step and do not circle as one group.
        Move(fly, PropMotion::Kind::Orbit, 0.7f + 0.15f * static_cast<float>(i), 4.5f + static_cast<float>(i), static_cast<float>(i) * 1.1f);
    }
}

void HeavenRainbowBridge(GameObject* root) {
    Transform* g = Group(root, "彩虹桥", 2, {0, 1.2f, -2.6f});
    // The piers are centred 3.7 from the middle and topped at 2.55 + 0.125 = 2.675. The bridge
    // arcs start at x = 3.7 and y = 2.7, so a change to either measure has to be made in both
    // places.
    for (float side : {-1.0f, 1.0f}) {
        Draw(Part(g, side < 0 ? "桥墩_左" : "桥墩_右", {side * 3.7f, 0, 0.3f}), "Build/Heaven/桥墩", [](MeshBuilder& b) {
            CloudHeap(b, {0, 0.1f, 0}, 2.6f, 2.2f, 0.55f, 3, kCloud, kCloudShade);
            b.Add(prim::Prism(0.95f, 2.4f, 8), Trs({0, 1.3f, 0}), kMarble);
            b.Add(prim::Prism(1.1f, 0.25f, 8), Trs({0, 2.55f, 0}), kGold);
            b.Add(prim::Prism(1.0f, 0.2f, 8), Trs({0, 0.3f, 0}), kGold);
        });
    }
    const Color bands[] = {Rgb(0xFF6B6B), Rgb(0xFFA94D), Rgb(0xFFE066), Rgb(0x8CE99A), Rgb(0x74C0FC), Rgb(0xB197FC)};
    Draw(Part(g, "彩虹桥面", {0, 0, 0.3f}), "Build/Heaven/彩虹桥面", [&](MeshBuilder& b) {
        for (int i = 0; i < 6; ++i) {
            // The six bands lie side by side from z = -0.55 to 0.55. They are 0.22 apart and 0.28
            // thick, so neighbours overlap a little and leave no gap to see through.
            const float z = -0.55f + 0.22f * static_cast<float>(i);
            std::vector<Vec3> arc = Arc({-3.7f, 2.7f, z}, {3.7f, 2.7f, z}, 2.2f - 0.0f * static_cast<float>(i), 18);
            // Tube takes one radius for each point of its path, so a band of even thickness needs
            // a list as long as the arc. The tree's roots and the demon's horns pass different
            // radii to taper instead.
            b.Add(Tube(arc, std::vector<float>(arc.size(), 0.14f), 6), Mat4(1.0f), bands[i]);
        }
    }, true, 0.02f);
    Draw(Part(g, "白玉栏杆", {0, 0, 0.3f}), "Build/Heaven/白玉栏杆", [](MeshBuilder& b) {
        for (float z : {-0.78f, 0.78f}) {
            // The rail has the same rise and number of points as the deck, which keeps it 0.75
            // above the deck along the whole arch. At z = 0.78 it stands outside the last band,
            // whose edge is at 0.69.
            std::vector<Vec3> rail = Arc({-3.7f, 3.45f, z}, {3.7f, 3.45f, z}, 2.2f, 18);
            b.Add(Tube(rail, std::vector<float>(rail.size(), 0.07f), 5), Mat4(1.0f), kMarble);
            // Posts stand on the odd points 1 to 17 of the 19, nine on each side. The end points
            // are left out because the piers are there. Each post is 0.7 long and hangs from the
            // rail, so it follows the arch without knowing the deck.
            for (size_t i = 1; i + 1 < rail.size(); i += 2) {
                b.Add(prim::Box({0.12f, 0.7f, 0.12f}), Trs(rail[i] - Vec3(0, 0.35f, 0)), kMarble);
                b.Add(prim::IcoSphere(0.09f, 0), Trs(rail[i] + Vec3(0, 0.05f, 0)), kGold);
            }
        }
    });
    const Vec3 lamps[] = {{-5.3f, 0, -0.6f}, {0, 0.0f, -2.6f}, {5.3f, 0, -0.6f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* lamp = Part(g, "星灯_" + std::to_string(i + 1), lamps[i]);
        Draw(lamp, "Build/Heaven/星灯", [](MeshBuilder& b) {
            CloudHeap(b, {0, 0.1f, 0}, 1.2f, 1.1f, 0.3f, 2, kCloud, kCloudShade);
            b.Add(prim::Cylinder(0.07f, 2.2f, 6), Trs({0, 1.2f, 0}), kGoldDeep);
            b.Add(prim::Torus(0.2f, 0.04f, 12, 4), Trs({0, 2.2f, 0}), kGold);
        });
        // The star is a node of its own so that it can spin while the lamp stands still. All three
        // lamps share both meshes and differ in place, spin speed and spark seed.
        GameObject* star = Node("Star", &lamp->transform(), {0, 2.55f, 0});
        Draw(star, "Build/Heaven/星", [](MeshBuilder& b) {
            for (int k = 0; k < 5; ++k) {
                // The angle is in degrees because Trs takes degrees, and is converted for the sine
                // and cosine. Position and turn use the same angle: at 72 degrees the cone is
                // moved to the right and a little up and is turned by -72 about z, so its tip
                // points away from the centre.
                const float a = static_cast<float>(k) * 72;
                b.Add(prim::Cone(0.13f, 0.5f, 4), Trs(Vec3(std::sin(a * kPi / 180), std::cos(a * kPi / 180), 0) * 0.2f, {0, 0, -a}), kGold);
            }
            b.Add(prim::IcoSphere(0.16f, 0), Mat4(1.0f), Rgb(0xFFF6C8));
        }, true, 0);
        // The stars turn at 60, 75 and 90 degrees per second, so they do not stay aligned with
        // each other.
        Move(star, PropMotion::Kind::Spin, 0, 1, 0)->speed = 60 + 15.0f * static_cast<float>(i);
        AddSparks("Shine", &star->transform(), {.from = kGold, .to = Color::White(), .rate = 5, .radius = 0.3f,
                                                .size = {0.15f, 0.35f}, .max = 20, .seed = 20u + static_cast<std::uint32_t>(i)});
    }
}

void HeavenPalace(GameObject* root) {
    Transform* g = Group(root, "天宫", 3, {0, 1.4f, -3.2f});
    Draw(Part(g, "宫殿基座"), "Build/Heaven/宫殿基座", [](MeshBuilder& b) {
        CloudHeap(b, {0, 0.1f, 0.5f}, 9.5f, 5.5f, 0.6f, 5, kCloud, kCloudShade);
        // The plinth's gold slab ends at 1.12 + 0.075 = 1.195, and the hall, bell tower and
        // statues stand at y = 1.2. Raising the plinth means raising those parts too, since they
        // are siblings and do not move with it.
        b.Add(prim::Box({8.2f, 0.9f, 5.0f}), Trs({0, 0.65f, 0.6f}), kMarble);
        b.Add(prim::Box({8.4f, 0.15f, 5.2f}), Trs({0, 1.12f, 0.6f}), kGold);
        Steps(b, {0, 0.2f, -2.9f}, 3, 3.0f, 0.3f, 0.35f, kMarbleShade, kGold);
    });
    Draw(Part(g, "白玉大殿", {0, 1.2f, 1.0f}), "Build/Heaven/白玉大殿", [](MeshBuilder& b) {
        b.Add(prim::Box({5.8f, 2.9f, 3.2f}), Trs({0, 1.45f, 0.3f}), kMarble);
        b.Add(prim::Box({1.2f, 1.9f, 0.1f}), Trs({0, 0.95f, -1.32f}), kPalaceBlue);
        b.Add(prim::Box({1.4f, 0.12f, 0.14f}), Trs({0, 1.95f, -1.34f}), kGold);
        for (int i = 0; i < 6; ++i) {
            const float x = -2.5f + static_cast<float>(i);
            // Of the six places at -2.5, -1.5, -0.5, 0.5, 1.5 and 2.5 the middle two fall in front
            // of the door and are skipped, which leaves four columns.
            if (std::abs(x) < 0.6f) continue;
            Column(b, {x, 0, -1.55f}, 0.18f, 2.9f, Color::White(), kGold);
        }
        b.Add(prim::Box({6.4f, 0.35f, 3.9f}), Trs({0, 3.05f, 0.05f}), kGold);
    });
    // The hall's roof slab ends at 1.2 + 3.05 + 0.175 = 4.425, and the dome is set down just above
    // it. The dome is a sibling of the hall, so it can be shown or hidden without the hall but has
    // to be placed in the group's space.
    GameObject* dome = Part(g, "金色穹顶", {0, 4.45f, 1.3f});
    Draw(dome, "Build/Heaven/金色穹顶", [](MeshBuilder& b) {
        b.Add(prim::Cylinder(1.7f, 0.8f, 16), Trs({0, 0.4f, 0}), kMarble);
        b.Add(prim::Torus(1.72f, 0.08f, 20, 4), Trs({0, 0.8f, 0}), kGoldDeep);
        b.Add(Lathe({{1.65f, 0}, {1.6f, 0.55f}, {1.35f, 1.1f}, {0.95f, 1.55f}, {0.45f, 1.85f}, {0, 1.95f}}, 16), Trs({0, 0.8f, 0}), kGold);
        b.Add(prim::Cylinder(0.06f, 1.2f, 6), Trs({0, 3.2f, 0}), kGoldDeep);
        b.Add(prim::IcoSphere(0.22f, 1), Trs({0, 3.8f, 0}), Rgb(0xFFF2B0));
    });
    AddSparks("Gleam", &dome->transform(), {.at = {0, 1.8f, 0}, .from = kGold, .to = Color::White(), .rate = 6,
                                             .radius = 1.8f, .size = {0.1f, 0.25f}, .seed = 31});
    GameObject* tower = Part(g, "钟楼", {3.9f, 1.2f, 2.0f});
    Draw(tower, "Build/Heaven/钟楼", [](MeshBuilder& b) {
        b.Add(prim::Box({1.4f, 4.6f, 1.4f}), Trs({0, 2.3f, 0}), kMarble);
        b.Add(prim::Box({1.6f, 0.15f, 1.6f}), Trs({0, 4.65f, 0}), kGold);
        for (float x : {-0.6f, 0.6f})
            for (float z : {-0.6f, 0.6f}) b.Add(prim::Box({0.2f, 1.3f, 0.2f}), Trs({x, 5.35f, z}), kMarble);
        b.Add(prim::Box({1.6f, 0.15f, 1.6f}), Trs({0, 6.05f, 0}), kGold);
        b.Add(prim::Prism(1.1f, 0.01f, 4), Trs({0, 6.1f, 0}, {0, 45, 0}), kPalaceBlue);
        b.Add(prim::Cone(1.1f, 1.5f, 4), Trs({0, 6.85f, 0}, {0, 45, 0}), kPalaceBlue);
        b.Add(prim::IcoSphere(0.14f, 0), Trs({0, 7.7f, 0}), kGold);
        b.Add(prim::Box({0.9f, 0.9f, 0.08f}), Trs({0, 3.6f, -0.72f}), Color::White());
        b.Add(prim::Torus(0.42f, 0.05f, 16, 4), Trs({0, 3.6f, -0.76f}, {90, 0, 0}), kGold);
    });
    // The bell's profile starts at 0 and goes down to -0.62, so the node's origin is the point it
    // hangs from and the swing turns it about its top. Centred on its own middle it would rock in
    // mid-air. At 5.85 it hangs just under the roof plate.
    GameObject* bell = Node("Bell", &tower->transform(), {0, 5.85f, 0});
    Draw(bell, "Build/Heaven/钟", [](MeshBuilder& b) {
        b.Add(Lathe({{0.02f, 0}, {0.18f, -0.05f}, {0.28f, -0.35f}, {0.42f, -0.62f}, {0.0f, -0.62f}}, 12), Mat4(1.0f), kGold);
    });
    Move(bell, PropMotion::Kind::Swing, 10, 2.6f);
    // The statues share one mesh and are turned by 15 degrees in opposite directions.
    for (float side : {-1.0f, 1.0f}) {
        Draw(Part(g, side < 0 ? "天使雕像_左" : "天使雕像_右", {side * 3.2f, 1.2f, -1.6f}, {0, side * -15, 0}),
             "Build/Heaven/天使雕像", [](MeshBuilder& b) {
                 b.Add(prim::Box({1.1f, 0.9f, 1.1f}), Trs({0, 0.45f, 0}), kMarbleShade);
                 b.Add(prim::Box({1.25f, 0.14f, 1.25f}), Trs({0, 0.93f, 0}), kGold);
                 MeshBuilder f;
                 Figure(f, 2.0f, {.robe = kMarble, .skin = kMarble, .hair = kMarbleShade, .wings = true, .halo = true,
                                  .wing = kMarble});
                 b.Add(f.Build("statue"), Trs({0, 1.0f, 0}));
             });
    }
}

void HeavenTree(GameObject* root) {
    Transform* g = Group(root, "生命之树", 4, {0, 1.3f, -3.0f});
    Draw(Part(g, "树根"), "Build/Heaven/树根", [](MeshBuilder& b) {
        CloudHeap(b, {0, 0.1f, 0.4f}, 8.0f, 5.0f, 0.6f, 5, kCloud, kCloudShade);
        MeshBuilder mound;
        mound.Add(prim::IcoSphere(1.0f, 2), Trs({0, 0, 0}, {0, 0, 0}, {2.8f, 0.5f, 2.1f}));
        Mesh m = mound.Build("mound");
        GradientY(m, -0.2f, 0.5f, kMeadowDeep, kMeadow);
        b.Add(m, Trs({0, 0.55f, 0.5f}));
        for (int i = 0; i < 7; ++i) {
            // Seven roots are spaced evenly round the trunk, and the 0.3 turns them so that none
            // points exactly along the x axis. The factor 0.8 flattens the circle to suit the
            // mound, which is also less deep than it is wide.
            const float a = static_cast<float>(i) / 7 * 2 * kPi + 0.3f;
            const Vec3 out{std::cos(a), 0, std::sin(a) * 0.8f};
            b.Add(Tube({{0, 1.0f, 0.5f}, Vec3(0, 0.95f, 0.5f) + out * 1.5f, Vec3(0, 0.75f, 0.5f) + out * 2.6f,
                        Vec3(0, 0.5f, 0.5f) + out * 3.3f},
                       {0.36f, 0.26f, 0.14f, 0.04f}, 6),
                  Mat4(1.0f), kBark);
        }
    });
    Draw(Part(g, "树干"), "Build/Heaven/树干", [](MeshBuilder& b) {
        // Five points go with five radii, from 0.8 at the ground to 0.3 at the top. The trunk ends
        // at 5.6, inside the lower puffs of the crown that is centred at 6.6. The branches begin
        // inside the trunk, so their open ends are not seen.
        b.Add(Tube({{0, 0.6f, 0.5f}, {0.25f, 2.0f, 0.5f}, {-0.2f, 3.4f, 0.6f}, {0.1f, 4.8f, 0.5f}, {0, 5.6f, 0.5f}},
                   {0.8f, 0.62f, 0.5f, 0.42f, 0.3f}, 8),
              Mat4(1.0f), kBark);
        b.Add(Tube({{0, 3.9f, 0.5f}, {-1.0f, 4.7f, 0.4f}, {-1.9f, 5.2f, 0.5f}}, {0.3f, 0.2f, 0.08f}, 6), Mat4(1.0f), kBark);
        b.Add(Tube({{0.1f, 4.4f, 0.5f}, {1.1f, 5.1f, 0.6f}, {1.9f, 5.7f, 0.5f}}, {0.28f, 0.18f, 0.08f}, 6), Mat4(1.0f), kBark);
        b.Add(Tube({{0, 4.2f, 0.5f}, {0.1f, 4.9f, 1.4f}, {0.1f, 5.5f, 2.0f}}, {0.25f, 0.15f, 0.06f}, 6), Mat4(1.0f), kBark);
    });
    GameObject* crown = Part(g, "树冠", {0, 6.6f, 0.6f});
    // The leaves sway on this child about the crown's centre, while the falling leaves below are
    // emitted from the still part.
    GameObject* leaves = Node("Leaves", &crown->transform());
    Draw(leaves, "Build/Heaven/树冠", [](MeshBuilder& b) {
        const Vec3 puffs[] = {{0, 0.2f, 0}, {-1.6f, -0.4f, 0.1f}, {1.6f, -0.2f, 0.2f}, {-0.8f, 0.9f, 0.3f}, {0.9f, 1.0f, -0.1f},
                              {0, -0.7f, -0.8f}, {-1.9f, 0.5f, 0.8f}, {1.9f, 0.6f, 0.9f}, {0, 1.5f, 0.6f}};
        const Color tints[] = {Rgb(0x9FE39A), Rgb(0x7FD48A), Rgb(0xC9F5C2), Rgb(0xFFF0B8)};
        for (int i = 0; i < 9; ++i)
            b.Add(prim::IcoSphere(1.25f - 0.07f * static_cast<float>(i % 4), 1), Trs(puffs[i]), tints[i % 4]);
    });
    Move(leaves, PropMotion::Kind::Swing, 1.5f, 5.0f);
    AddSparks("Falling leaves", &crown->transform(), {.from = kMeadow, .to = Rgb(0xFFF3C4), .rate = 4, .radius = 2.2f,
                                                      .speed = {0.05f, 0.2f}, .lifetime = {3, 4}, .size = {0.12f, 0.22f},
                                                      .gravity = 0.03f, .max = 20, .seed = 41});
    // The fruit has the same origin as the crown, so its coordinates can be read against the leaf
    // puffs. It is a separate part because the build data names parts one by one, and moving the
    // crown means moving the fruit with it.
    GameObject* fruit = Part(g, "金色圣果", {0, 6.6f, 0.6f});
    GameObject* fruits = Node("Fruits", &fruit->transform());
    Draw(fruits, "Build/Heaven/金色圣果", [](MeshBuilder& b) {
        const Vec3 at[] = {{-1.2f, -0.9f, -1.1f}, {0.6f, -1.0f, -1.3f}, {1.9f, -0.2f, -0.8f}, {-2.1f, 0.1f, -0.6f},
                           {0.1f, 0.4f, -1.4f}, {-0.7f, 1.1f, -0.9f}, {1.1f, 1.2f, -0.7f}, {2.4f, -0.9f, 0.0f}};
        for (const Vec3& p : at) {
            b.Add(prim::IcoSphere(0.24f, 1), Trs(p), kGold);
            b.Add(prim::Cone(0.05f, 0.18f, 4), Trs(p + Vec3(0, 0.26f, 0)), kMeadowDeep);
        }
    }, true);
    // The pulse scales the whole set about the crown's centre, so the fruit swells and also moves
    // outwards: at a distance of 1.9 a change of 4 percent shifts it by about 0.08.
    Move(fruits, PropMotion::Kind::Pulse, 0.04f, 2.2f);
    AddSparks("Holy light", &fruit->transform(), {.from = kGold, .to = Color::White(), .rate = 12, .radius = 2.4f,
                                                  .size = {0.12f, 0.3f}, .gravity = -0.04f, .max = 50, .seed = 42});
}

// ---- Hell -------------------------------------------------------------------------------------------

void Embers(MeshBuilder& b, Vec3 at, float width, float depth, int n, std::uint32_t seed) {
    for (int i = 0; i < n; ++i) {
        // The sine of a large, uneven step serves as a repeatable scatter: the same `i` and `seed`
        // give the same place on each run. The half keeps `u` and `v` between -0.5 and 0.5, so
        // centres stay within `width` by `depth` around `at`. A different seed gives a different
        // scatter.
        const float u = std::sin(static_cast<float>(i * 7 + static_cast<int>(seed)) * 12.9898f) * 0.5f;
        const float v = std::sin(static_cast<float>(i * 13 + static_cast<int>(seed)) * 78.233f) * 0.5f;
        b.Add(prim::Box({0.35f, 0.04f, 0.12f}), Trs(at + Vec3(u * width, 0, v * depth), {0, static_cast<float>(i) * 47, 0}), kEmber);
    }
}

void RockSlab(MeshBuilder& b, Vec3 at, Vec3 size, const Color& top, const Color& side) {
    MeshBuilder slab;
    // The prism has radius 0.5 and height 1, so `size` reads as full width, height and depth, and
    // `at` is the centre. The slab at y = 0.2 with a height of 0.5 therefore has its top at 0.45.
    slab.Add(prim::Prism(0.5f, 1, 7), Trs({0, 0, 0}, {0, 10, 0}, size));
    Mesh m = slab.Build("slab");
    // The gradient is laid before the slab is moved, so its limits are simply half the height
    // either way.
    GradientY(m, -size.y * 0.5f, size.y * 0.5f, side, top);
    b.Add(m, Trs(at));
}

void HellGate(GameObject* root) {
    Transform* g = Group(root, "鬼门关", 0, {0, 1.2f, -2.6f});
    Draw(Part(g, "黑石阶"), "Build/Hell/黑石阶", [](MeshBuilder& b) {
        RockSlab(b, {0, 0.2f, -1.2f}, {6.8f, 0.5f, 3.2f}, kBasaltLight, kObsidian);
        Steps(b, {0, 0.35f, -3.0f}, 3, 4.2f, 0.3f, 0.65f, kBasalt, kEmber);
        b.Add(prim::Box({4.6f, 0.3f, 2.0f}), Trs({0, 1.2f, 0.2f}), kBasalt);
        // The flat embers are 0.04 thick and the landing ends at 1.2 + 0.15 = 1.35. Centred at
        // 1.37 they rest on its surface; any lower and they would sink into it.
        Embers(b, {0, 1.37f, 0.2f}, 4, 1.6f, 5, 3);
    });
    for (float side : {-1.0f, 1.0f}) {
        Draw(Part(g, side < 0 ? "左骨柱" : "右骨柱", {side * 2.6f, 0, 0.3f}), "Build/Hell/骨柱", [side](MeshBuilder& b) {
            RockSlab(b, {0, 0.3f, 0}, {2.0f, 0.6f, 1.8f}, kBasaltLight, kObsidian);
            for (int i = 0; i < 6; ++i) {
                const float y = 0.9f + 0.95f * static_cast<float>(i);
                b.Add(prim::Cylinder(0.36f, 0.7f, 8), Trs({0, y, 0}), kBone);
                b.Add(prim::IcoSphere(0.46f, 0), Trs({0, y + 0.45f, 0}, {0, 0, 0}, {1, 0.45f, 1}), Rgb(0xD5C7AA));
            }
            b.Add(prim::IcoSphere(0.5f, 1), Trs({0, 6.8f, 0}), kBone);
            b.Add(prim::Box({0.16f, 0.14f, 0.05f}), Trs({-0.17f, 6.85f, -0.46f}), kInk);
            b.Add(prim::Box({0.16f, 0.14f, 0.05f}), Trs({0.17f, 6.85f, -0.46f}), kInk);
            b.Add(prim::Cone(0.2f, 1.4f, 6), Trs({side * 0.45f, 7.4f, 0}, {0, 0, -side * 35}), kBone);
        });
    }
    GameObject* plaque = Part(g, "鬼门匾额", {0, 6.3f, 0.3f});
    Draw(plaque, "Build/Hell/鬼门匾额", [](MeshBuilder& b) {
        b.Add(prim::Box({6.8f, 0.5f, 1.0f}), Trs({0, 0.25f, 0}), kObsidian);
        b.Add(prim::Box({7.2f, 0.25f, 1.2f}), Trs({0, 0.6f, 0}, {0, 0, 0}), kBlood);
        b.Add(prim::Cone(0.18f, 0.9f, 4), Trs({-3.6f, 0.9f, 0}, {0, 0, 40}), kBone);
        b.Add(prim::Cone(0.18f, 0.9f, 4), Trs({3.6f, 0.9f, 0}, {0, 0, -40}), kBone);
        b.Add(prim::Box({2.9f, 1.05f, 0.14f}), Trs({0, -0.5f, -0.45f}), kLacquer);
        b.Add(prim::Box({3.1f, 1.2f, 0.08f}), Trs({0, -0.5f, -0.4f}), kGoldDeep);
    });
    // The letters have to clear the lacquer board, whose face is at -0.45 - 0.07 = -0.52, so they
    // stand at -0.56.
    GameObject* title = Node("Title", &plaque->transform(), {0, -0.5f, -0.56f});
    auto* text = title->AddComponent<engine::TextMesh>();
    text->text = "鬼门关";
    text->characterSize = 0.7f;
    text->fontSize = 96;
    text->color = kEmberGlow;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* lantern = Part(g, side < 0 ? "鬼火灯笼_左" : "鬼火灯笼_右", {side * 1.6f, 6.0f, 0.0f});
        // The cord begins at this node's origin and the lantern hangs below it, so the swing turns
        // about the point where it is tied to the lintel. The named part above it stays still.
        GameObject* swinging = Node("Swing", &lantern->transform());
        Draw(swinging, "Build/Hell/鬼火灯笼", [](MeshBuilder& b) {
            b.Add(prim::Cylinder(0.02f, 0.6f, 4), Trs({0, -0.3f, 0}), kIron);
            b.Add(prim::Cylinder(0.22f, 0.12f, 8), Trs({0, -0.65f, 0}), kObsidian);
            b.Add(Lathe({{0.2f, 0}, {0.45f, -0.25f}, {0.5f, -0.6f}, {0.42f, -0.95f}, {0.2f, -1.1f}}, 10), Trs({0, -0.7f, 0}),
                  Rgb(0xE0282F));
            b.Add(prim::Cylinder(0.22f, 0.12f, 8), Trs({0, -1.85f, 0}), kObsidian);
            b.Add(prim::Cylinder(0.03f, 0.35f, 4), Trs({0, -2.1f, 0}), kEmber);
        }, true);
        // The phases are -1 and 1 second in a period of 3, so the two lanterns sway out of step.
        Move(swinging, PropMotion::Kind::Swing, 6, 3.0f, side);
        AddSparks("Ghost fire", &swinging->transform(), {.at = {0, -1.3f, 0}, .from = kEmberGlow, .to = Rgb(0xB26BFF),
                                                         .rate = 8, .radius = 0.35f, .speed = {0.1f, 0.3f},
                                                         .lifetime = {0.8f, 1.4f}, .size = {0.15f, 0.35f}, .gravity = -0.08f,
                                                         .max = 20, .seed = side < 0 ? 51u : 52u});
    }
    GameObject* demon = Part(g, "守门恶鬼", {3.8f, 0.3f, -2.3f}, {0, -25, 0});
    GameObject* body = Node("Body", &demon->transform());
    Draw(body, "Build/Hell/守门恶鬼", [](MeshBuilder& b) {
        RockSlab(b, {0, 0, 0}, {1.7f, 0.4f, 1.5f}, kBasaltLight, kObsidian);
        MeshBuilder f;
        Figure(f, 2.6f, {.robe = kBlood, .skin = Rgb(0xD9434B), .hair = kObsidian, .horns = true});
        b.Add(f.Build("demon"), Trs({0, 0.2f, 0}));
        // The club is part of the body mesh, so it bobs with the demon. Its radius grows from 0.08
        // to 0.22 towards the top, where the spikes are turned by -90 degrees about x to point to
        // the front.
        b.Add(Tube({{0.7f, 1.0f, -0.2f}, {0.95f, 1.9f, -0.3f}, {1.05f, 2.9f, -0.3f}}, {0.08f, 0.12f, 0.22f}, 6), Mat4(1.0f), kIron);
        for (int i = 0; i < 4; ++i)
            b.Add(prim::Cone(0.06f, 0.25f, 4), Trs({1.05f, 2.4f + 0.18f * static_cast<float>(i), -0.5f}, {-90, 0, 0}), kBlade);
    });
    Move(body, PropMotion::Kind::Bob, 0.06f, 1.8f);
}

void HellRiver(GameObject* root) {
    Transform* g = Group(root, "忘川河", 1, {0, 1.6f, -2.8f});
    Draw(Part(g, "焦土河岸"), "Build/Hell/焦土河岸", [](MeshBuilder& b) {
        for (float z : {-2.2f, 2.6f}) {
            RockSlab(b, {0, 0.2f, z}, {9.0f, 0.6f, 2.0f}, Rgb(0x3B2230), kObsidian);
            // The seed is taken from z so that the two banks differ: -2.2 gives 18 and 2.6 gives
            // 66. The 40 keeps the number positive, since converting a negative float to an
            // unsigned type is undefined.
            Embers(b, {0, 0.52f, z}, 8, 1.2f, 7, static_cast<std::uint32_t>(z * 10 + 40));
            for (int i = 0; i < 4; ++i)
                b.Add(prim::IcoSphere(0.35f + 0.1f * static_cast<float>(i % 2), 0), Trs({-3.5f + 2.4f * static_cast<float>(i), 0.6f, z + 0.5f}), kBasaltLight);
        }
    });
    GameObject* river = Part(g, "熔岩河", {0, 0.25f, 0.2f});
    // The flow pulses on a child centred on the river, so it grows evenly both ways. An amount of
    // 0.015 moves the ends, 4.6 from the centre, by about 0.07, which stays small against the
    // banks.
    GameObject* flow = Node("Flow", &river->transform());
    Draw(flow, "Build/Hell/熔岩河", [](MeshBuilder& b) {
        MeshBuilder lava;
        lava.Add(prim::Box({9.2f, 0.2f, 2.8f}));
        Mesh m = lava.Build("lava");
        GradientY(m, -0.1f, 0.1f, kBlood, kLava);
        b.Add(m);
        for (int i = 0; i < 9; ++i)
            b.Add(prim::Box({0.7f, 0.05f, 0.18f}), Trs({-4 + static_cast<float>(i), 0.12f, std::sin(static_cast<float>(i) * 2.1f) * 0.9f}, {0, 15.0f * static_cast<float>(i), 0}), kEmberGlow);
    }, true, 0.06f);
    Move(flow, PropMotion::Kind::Pulse, 0.015f, 2.0f);
    AddSparks("Embers", &river->transform(), {.from = kEmber, .to = kEmberGlow, .rate = 14, .radius = 2.2f,
                                              .speed = {0.1f, 0.4f}, .lifetime = {1.5f, 2.6f}, .size = {0.1f, 0.24f},
                                              .gravity = -0.1f, .max = 50, .seed = 61});
    Draw(Part(g, "奈何桥", {0, 0, 0.2f}), "Build/Hell/奈何桥", [](MeshBuilder& b) {
        // The bridge crosses the river along z and ends on the two banks. Its thirteen points
        // carry one slab each; they are about 0.42 apart and the slabs 0.5 deep, so the slabs
        // overlap on the slope.
        std::vector<Vec3> arc = Arc({0, 0.5f, -2.4f}, {0, 0.5f, 2.6f}, 1.3f, 12);
        for (size_t i = 0; i < arc.size(); ++i) {
            // The last point has no successor and is compared with itself. Its rise is then 0, and
            // the floor of 0.01 on the run keeps the slope at 0, so the final slab lies level.
            const Vec3 next = arc[std::min(i + 1, arc.size() - 1)];
            // The slab is tilted to the line towards the next point. At the start the arc rises
            // 0.336 over 0.417, which gives -38.9 degrees; the minus sign is what lifts the far
            // end.
            const float pitch = -std::atan2(next.y - arc[i].y, std::max(next.z - arc[i].z, 0.01f)) * 180 / kPi;
            b.Add(prim::Box({1.9f, 0.25f, 0.5f}), Trs(arc[i], {pitch, 0, 0}), i % 2 ? kBasaltLight : Rgb(0x5C3A4D));
        }
        for (float x : {-1.0f, 1.0f}) {
            // The rail starts 0.8 above the deck and uses the same rise and points, so posts 0.8
            // long hung from it reach the deck everywhere. Every third of the 13 points gets one,
            // which includes both ends.
            std::vector<Vec3> rail = Arc({x, 1.3f, -2.4f}, {x, 1.3f, 2.6f}, 1.3f, 12);
            b.Add(Tube(rail, std::vector<float>(rail.size(), 0.06f), 5), Mat4(1.0f), kLacquer);
            for (size_t i = 0; i < rail.size(); i += 3) b.Add(prim::Box({0.12f, 0.8f, 0.12f}), Trs(rail[i] - Vec3(0, 0.4f, 0)), kObsidian);
        }
    });
    Draw(Part(g, "孟婆亭", {3.6f, 0.45f, 2.7f}), "Build/Hell/孟婆亭", [](MeshBuilder& b) {
        b.Add(prim::Prism(1.4f, 0.3f, 6), Trs({0, 0.15f, 0}), kBasalt);
        for (int i = 0; i < 6; ++i) {
            // Six columns stand 60 degrees apart on a circle of 1.1, inside the floor's 1.4. They
            // run from 0.3, the floor's top, to 2.3, where the roof plate's underside at 2.25
            // covers their ends.
            const float a = static_cast<float>(i) / 6 * 2 * kPi;
            b.Add(prim::Cylinder(0.09f, 2.0f, 6), Trs({std::cos(a) * 1.1f, 1.3f, std::sin(a) * 1.1f}), kLacquer);
        }
        b.Add(prim::Prism(1.9f, 0.2f, 6), Trs({0, 2.35f, 0}), kObsidian);
        b.Add(prim::Cone(1.8f, 1.2f, 6), Trs({0, 3.0f, 0}), kBlood);
        b.Add(prim::IcoSphere(0.16f, 0), Trs({0, 3.7f, 0}), kEmberGlow);
        b.Add(prim::Cylinder(0.3f, 0.25f, 8), Trs({0, 0.45f, 0}), kBone);
        b.Add(prim::Cylinder(0.18f, 0.35f, 8), Trs({0, 0.72f, 0}), Rgb(0x6B3FA0));
    });
    for (int k = 0; k < 2; ++k) {
        GameObject* lilies = Part(g, k == 0 ? "彼岸花_1" : "彼岸花_2", k == 0 ? Vec3{-3.4f, 0.5f, -2.3f} : Vec3{-2.4f, 0.5f, 2.5f});
        // The stems start at this node's height, so the swing turns them about the ground and the
        // blossoms move the most. The second bed starts 1.3 seconds later in the cycle.
        GameObject* heads = Node("Flowers", &lilies->transform());
        Draw(heads, "Build/Hell/彼岸花_" + std::to_string(k), [k](MeshBuilder& b) {
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 2.1f + static_cast<float>(k);
                const Vec3 base{std::cos(a) * 0.6f, 0, std::sin(a) * 0.45f};
                // The stem height cycles through 0.7, 0.95 and 1.2, and `k` shifts the cycle so
                // the beds differ. The petals and the heart are placed from `h`, so they stay on
                // the stem's end.
                const float h = 0.7f + 0.25f * static_cast<float>((i + k) % 3);
                b.Add(prim::Cylinder(0.03f, h, 4), Trs(base + Vec3(0, h * 0.5f, 0)), Rgb(0x3E6B3A));
                for (int p = 0; p < 6; ++p) {
                    const float q = static_cast<float>(p) * 60;
                    b.Add(prim::Cone(0.05f, 0.42f, 4), Trs(base + Vec3(0, h + 0.08f, 0), {0, q, 62}), Rgb(0xF0202E));
                }
                b.Add(prim::IcoSphere(0.07f, 0), Trs(base + Vec3(0, h + 0.1f, 0)), kEmberGlow);
            }
        });
        Move(heads, PropMotion::Kind::Swing, 4, 3.5f, static_cast<float>(k) * 1.3f);
    }
}

void HellBlades(GameObject* root) {
    Transform* g = Group(root, "刀山火海", 2, {0, 1.4f, -3.0f});
    GameObject* fire = Part(g, "火海", {0, 0.3f, -0.4f});
    // The flames and the lava under them are one mesh on this child, and the pulse scales them
    // together. The sparks hang on the part, so their emitter keeps its size.
    GameObject* flames = Node("Flames", &fire->transform());
    Draw(flames, "Build/Hell/火海", [](MeshBuilder& b) {
        MeshBuilder lava;
        lava.Add(prim::Cylinder(1, 0.2f, 16), Trs({0, 0, 0}, {0, 0, 0}, {4.4f, 1, 2.2f}));
        Mesh m = lava.Build("pool");
        GradientY(m, -0.1f, 0.1f, kBlood, kLava);
        b.Add(m);
        for (int i = 0; i < 14; ++i) {
            // The 2.4 radian step spreads the flames without visible rows, and radius and height
            // repeat every four and every three, so no short pattern shows.
            const float a = static_cast<float>(i) * 2.4f;
            const float r = 0.5f + 0.25f * static_cast<float>(i % 4);
            const Vec3 at{std::cos(a) * r * 3.6f, 0, std::sin(a) * r * 1.6f};
            const float h = 0.7f + 0.35f * static_cast<float>(i % 3);
            b.Add(prim::Cone(0.32f, h, 5), Trs(at + Vec3(0, h * 0.5f, 0)), i % 2 ? kEmber : kEmberGlow);
            b.Add(prim::Cone(0.16f, h * 0.6f, 5), Trs(at + Vec3(0.05f, h * 0.4f, -0.1f)), Rgb(0xFFF0B0));
        }
    }, true, 0.05f);
    Move(flames, PropMotion::Kind::Pulse, 0.06f, 0.8f);
    AddSparks("Fire", &fire->transform(), {.at = {0, 0.6f, 0}, .from = kEmber, .to = kEmberGlow, .rate = 30, .radius = 3.0f,
                                           .speed = {0.3f, 0.8f}, .lifetime = {0.8f, 1.6f}, .size = {0.2f, 0.45f},
                                           .gravity = -0.15f, .max = 70, .seed = 71});
    Draw(Part(g, "刀山", {1.2f, 0.2f, 2.4f}), "Build/Hell/刀山", [](MeshBuilder& b) {
        MeshBuilder hill;
        hill.Add(prim::Cone(3.0f, 6.5f, 7), Trs({0, 3.25f, 0}));
        hill.Add(prim::Cone(1.9f, 4.2f, 6), Trs({-2.4f, 2.1f, -0.3f}));
        Mesh m = hill.Build("hill");
        GradientY(m, 0, 6.5f, kObsidian, kBasaltLight);
        b.Add(m);
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 2.4f;
            const float y = 0.8f + 0.35f * static_cast<float>(i);
            // The blades follow the main cone, which is 3 wide at the base and 6.5 high: at y =
            // 0.8 the radius is 2.73 and at 6.05, the sixteenth blade, 0.31. The added 0.1 keeps
            // them outside the slope. These numbers repeat the cone's measures and have to change
            // with them.
            const float r = 3.0f * (1 - y / 6.5f) + 0.1f;
            // Stops short of the tip, where the radius runs out and the separate top blade stands.
            // Sixteen blades reach 6.05, so the limit matters once more are added.
            if (y > 6.2f) break;
            const Vec3 at{std::cos(a) * r, y, std::sin(a) * r * 0.8f - 0.3f};
            b.Add(prim::Box({0.12f, 1.1f, 0.4f}), Trs(at, {std::sin(a) * 25, -a * 180 / kPi, std::cos(a) * 30}), kBlade);
        }
        b.Add(prim::Box({0.15f, 1.4f, 0.5f}), Trs({0, 7.0f, 0}), kBlade);
    });
    GameObject* chains = Part(g, "铁索", {0, 0, -2.3f});
    Draw(chains, "Build/Hell/铁索柱", [](MeshBuilder& b) {
        for (float x : {-4.2f, 4.2f}) {
            b.Add(prim::Prism(0.3f, 2.8f, 6), Trs({x, 1.4f, 0}), kIron);
            b.Add(prim::IcoSphere(0.35f, 0), Trs({x, 2.9f, 0}), kIron);
        }
    });
    // The chain is separate from its posts so that it can move while they stand. It starts at 2.7,
    // just below the knobs at 2.9.
    GameObject* swing = Node("Chain", &chains->transform(), {0, 2.7f, 0});
    Draw(swing, "Build/Hell/铁索", [](MeshBuilder& b) {
        // The negative height turns the arc into a sag, down to 1.6 above the ground in the
        // middle.
        std::vector<Vec3> sag = Arc({-4.2f, 0, 0}, {4.2f, 0, 0}, -1.1f, 22);
        // Every second link is turned by 90 degrees about x, so neighbours stand crosswise as in a
        // real chain.
        for (size_t i = 0; i < sag.size(); ++i)
            b.Add(prim::Torus(0.16f, 0.045f, 8, 4), Trs(sag[i], {i % 2 ? 90.0f : 0.0f, 0, 90}), Rgb(0x8A8494));
    });
    Move(swing, PropMotion::Kind::Swing, 2, 2.4f);
    const Vec3 pillars[] = {{-4.0f, 0, 0.9f}, {-1.7f, 0, 2.6f}, {4.2f, 0, 0.4f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* pillar = Part(g, "烈焰柱_" + std::to_string(i + 1), pillars[i]);
        Draw(pillar, "Build/Hell/烈焰柱", [](MeshBuilder& b) {
            RockSlab(b, {0, 0.2f, 0}, {1.6f, 0.4f, 1.6f}, kBasaltLight, kObsidian);
            b.Add(prim::Prism(0.45f, 3.4f, 6), Trs({0, 2.0f, 0}), kBasalt);
            b.Add(prim::Prism(0.7f, 0.35f, 6), Trs({0, 3.8f, 0}), kBlood);
            b.Add(Lathe({{0.6f, 0}, {0.75f, 0.3f}, {0.4f, 0.35f}, {0, 0.2f}}, 8), Trs({0, 3.95f, 0}), kObsidian);
        });
        // The flame cones start at this node's origin, which lies in the bowl, so the pulse
        // stretches them upwards from their foot. With the origin at their middle they would sink
        // into the bowl and rise out of it again.
        GameObject* flame = Node("Flame", &pillar->transform(), {0, 4.2f, 0});
        Draw(flame, "Build/Hell/烈焰", [](MeshBuilder& b) {
            b.Add(prim::Cone(0.45f, 1.3f, 6), Trs({0, 0.65f, 0}), kEmber);
            b.Add(prim::Cone(0.25f, 0.9f, 6), Trs({0, 0.45f, -0.05f}), kEmberGlow);
        }, true, 0.05f);
        // The periods are 0.5, 0.6 and 0.7 seconds, so the three flames flicker out of step.
        Move(flame, PropMotion::Kind::Pulse, 0.12f, 0.5f + 0.1f * static_cast<float>(i));
        AddSparks("Blaze", &pillar->transform(), {.at = {0, 4.6f, 0}, .from = kEmber, .to = kEmberGlow, .rate = 16,
                                                  .radius = 0.35f, .speed = {0.4f, 1.0f}, .lifetime = {0.6f, 1.2f},
                                                  .size = {0.2f, 0.4f}, .gravity = -0.25f, .max = 30,
                                                  .seed = 72u + static_cast<std::uint32_t>(i)});
    }
}

void HellHall(GameObject* root) {
    Transform* g = Group(root, "阎罗殿", 3, {0, 1.4f, -3.2f});
    Draw(Part(g, "大殿基座"), "Build/Hell/大殿基座", [](MeshBuilder& b) {
        // The base ends at 1.32 + 0.075 = 1.395, and the hall, bench, judge and imp are placed at
        // y = 1.4 to stand on it.
        RockSlab(b, {0, 0.3f, 0.5f}, {10.0f, 0.7f, 6.0f}, kBasaltLight, kObsidian);
        b.Add(prim::Box({8.2f, 0.9f, 5.0f}), Trs({0, 0.85f, 0.6f}), kObsidian);
        b.Add(prim::Box({8.4f, 0.15f, 5.2f}), Trs({0, 1.32f, 0.6f}), kBlood);
        Steps(b, {0, 0.4f, -2.9f}, 3, 3.0f, 0.3f, 0.35f, kBasalt, kEmber);
    });
    Draw(Part(g, "黑曜大殿", {0, 1.4f, 1.0f}), "Build/Hell/黑曜大殿", [](MeshBuilder& b) {
        b.Add(prim::Box({6.0f, 3.0f, 3.3f}), Trs({0, 1.5f, 0.3f}), kObsidian);
        b.Add(prim::Box({1.5f, 2.1f, 0.1f}), Trs({0, 1.05f, -1.38f}), kEmber);
        // The bright inner door reaches z = -1.46 and the ember frame behind it -1.43. That small
        // step forward keeps the smaller panel visible.
        b.Add(prim::Box({1.1f, 1.7f, 0.12f}), Trs({0, 0.9f, -1.4f}), kEmberGlow);
        for (int i = 0; i < 6; ++i) {
            const float x = -2.6f + 1.04f * static_cast<float>(i);
            // The places are 1.04 apart, and the two at -0.52 and 0.52 would stand in the 1.5 wide
            // doorway, so four of the six are built.
            if (std::abs(x) < 0.7f) continue;
            Column(b, {x, 0, -1.6f}, 0.2f, 3.0f, kLacquer, kGoldDeep);
        }
    });
    Draw(Part(g, "骨角殿顶", {0, 4.4f, 1.3f}), "Build/Hell/骨角殿顶", [](MeshBuilder& b) {
        b.Add(prim::Box({6.8f, 0.3f, 4.0f}), Trs({0, 0.15f, 0}), kBlood);
        b.Add(prim::Wedge({7.0f, 1.3f, 2.1f}), Trs({0, 0.95f, -1.0f}, {0, 180, 0}), kBasalt);
        b.Add(prim::Wedge({7.0f, 1.3f, 2.1f}), Trs({0, 0.95f, 1.0f}), kBasalt);
        for (float side : {-1.0f, 1.0f}) {
            b.Add(Tube({{side * 3.2f, 0.3f, -1.8f}, {side * 4.0f, 0.9f, -2.0f}, {side * 4.3f, 2.0f, -1.9f}, {side * 3.9f, 2.9f, -1.7f}},
                       {0.3f, 0.24f, 0.14f, 0.02f}, 6),
                  Mat4(1.0f), kBone);
            // The horns end in a radius of 0.02 and not 0, which keeps a tiny tip. The factor
            // `side` mirrors x and leaves height and depth alone.
            b.Add(Tube({{side * 1.0f, 1.7f, 0}, {side * 1.5f, 2.5f, 0}, {side * 1.3f, 3.3f, 0}}, {0.22f, 0.14f, 0.02f}, 6),
                  Mat4(1.0f), kBone);
        }
        b.Add(prim::IcoSphere(0.45f, 1), Trs({0, 1.9f, -0.3f}), kBone);
        b.Add(prim::Box({0.14f, 0.14f, 0.05f}), Trs({-0.15f, 1.95f, -0.75f}), kEmberGlow);
        b.Add(prim::Box({0.14f, 0.14f, 0.05f}), Trs({0.15f, 1.95f, -0.75f}), kEmberGlow);
    });
    GameObject* bench = Part(g, "审判台", {0, 1.4f, -1.2f});
    Draw(bench, "Build/Hell/审判台", [](MeshBuilder& b) {
        b.Add(prim::Box({3.0f, 1.1f, 0.9f}), Trs({0, 0.55f, 0}), kLacquer);
        b.Add(prim::Box({3.2f, 0.14f, 1.05f}), Trs({0, 1.15f, 0}), kGoldDeep);
        b.Add(prim::Box({1.2f, 0.6f, 0.05f}), Trs({0, 0.55f, -0.47f}), kObsidian);
        b.Add(prim::Box({0.5f, 0.08f, 0.35f}), Trs({0.9f, 1.26f, 0}), Rgb(0xF2E8D0));
        for (float x : {-2.0f, 2.0f}) {
            b.Add(prim::Cylinder(0.1f, 1.1f, 6), Trs({x, 0.55f, -0.2f}), kIron);
            b.Add(Lathe({{0.1f, 0}, {0.45f, 0.2f}, {0.5f, 0.35f}, {0, 0.3f}}, 8), Trs({x, 1.1f, -0.2f}), kIron);
        }
    });
    // The sparks are objects and cannot be part of the bench's mesh, so the brazier positions are
    // repeated here. They start at 1.6, just over the bowls, whose rims are at 1.1 + 0.35 = 1.45.
    for (float x : {-2.0f, 2.0f})
        AddSparks(x < 0 ? "Brazier_L" : "Brazier_R", &bench->transform(),
                  {.at = {x, 1.6f, -0.2f}, .from = kEmber, .to = kEmberGlow, .rate = 14, .radius = 0.25f,
                   .speed = {0.4f, 0.9f}, .lifetime = {0.5f, 1.0f}, .size = {0.2f, 0.4f}, .gravity = -0.25f, .max = 20,
                   .seed = x < 0 ? 81u : 82u});
    GameObject* judge = Part(g, "判官", {-0.4f, 1.4f, -0.4f});
    GameObject* judgeBody = Node("Body", &judge->transform());
    Draw(judgeBody, "Build/Hell/判官", [](MeshBuilder& b) {
        MeshBuilder f;
        Figure(f, 2.6f, {.robe = Rgb(0x4A1F6B), .skin = Rgb(0x6A3B4A), .hair = kObsidian});
        b.Add(f.Build("judge"));
        // The hat has to cover the hair, which ends near 2.56 on a figure of 2.6; the box spans
        // 2.375 to 2.725. A change of the figure's height leaves hat, beard and brush where they
        // are.
        b.Add(prim::Box({1.1f, 0.35f, 0.7f}), Trs({0, 2.55f, 0.05f}), kObsidian);
        b.Add(prim::Box({1.8f, 0.08f, 0.12f}), Trs({0, 2.55f, 0.05f}), kObsidian);
        b.Add(prim::Cone(0.22f, 0.6f, 5), Trs({0, 1.5f, -0.35f}, {180, 0, 0}), kObsidian);
        b.Add(prim::Box({0.08f, 0.7f, 0.08f}), Trs({0.7f, 1.7f, -0.4f}, {0, 0, -20}), kBone);
    });
    Move(judgeBody, PropMotion::Kind::Bob, 0.05f, 3.0f);
    GameObject* imp = Part(g, "小鬼", {2.4f, 1.4f, -1.7f}, {0, -30, 0});
    GameObject* impBody = Node("Body", &imp->transform());
    Draw(impBody, "Build/Hell/小鬼", [](MeshBuilder& b) {
        MeshBuilder f;
        Figure(f, 1.4f, {.robe = kHellRed, .skin = Rgb(0xE8535B), .hair = kBlood, .horns = true});
        b.Add(f.Build("imp"));
        b.Add(prim::Cylinder(0.04f, 2.0f, 5), Trs({0.45f, 1.0f, -0.1f}), kIron);
        for (float x : {-0.12f, 0.0f, 0.12f}) b.Add(prim::Cone(0.04f, 0.3f, 4), Trs({0.45f + x, 2.1f, -0.1f}), kBlade);
    });
    Move(impBody, PropMotion::Kind::Bob, 0.14f, 0.9f);
}

void HellThrone(GameObject* root) {
    Transform* g = Group(root, "魔王宝座", 4, {0, 1.4f, -3.4f});
    GameObject* pool = Part(g, "熔岩池");
    // The whole mesh is unlit, the rock rim included, because one renderer carries one material
    // here.
    Draw(pool, "Build/Hell/熔岩池", [](MeshBuilder& b) {
        RockSlab(b, {0, 0.2f, 0.6f}, {10.0f, 0.5f, 6.4f}, kBasaltLight, kObsidian);
        MeshBuilder lava;
        // The pool is a unit disc stretched to 4.2 by 2.8, and the glowing ring is stretched to
        // 4.25 by 2.85 so that it covers the seam where lava meets rock.
        lava.Add(prim::Cylinder(1, 0.2f, 20), Trs({0, 0, 0}, {0, 0, 0}, {4.2f, 1, 2.8f}));
        Mesh m = lava.Build("pool");
        GradientY(m, -0.1f, 0.1f, kBlood, kLava);
        b.Add(m, Trs({0, 0.5f, 0.6f}));
        b.Add(prim::Torus(1, 0.12f, 28, 4), Trs({0, 0.55f, 0.6f}, {0, 0, 0}, {4.25f, 1, 2.85f}), kEmberGlow);
    }, true, 0.04f);
    AddSparks("Lava sparks", &pool->transform(), {.at = {0, 0.7f, 0.6f}, .from = kEmber, .to = kEmberGlow, .rate = 18,
                                                  .radius = 3.0f, .speed = {0.2f, 0.6f}, .lifetime = {1.2f, 2.2f},
                                                  .size = {0.12f, 0.3f}, .gravity = -0.12f, .max = 50, .seed = 91});
    Draw(Part(g, "宝座台阶", {0, 0.6f, 0.9f}), "Build/Hell/宝座台阶", [](MeshBuilder& b) {
        // The three steps are 0.5 high and end at 0.5, 1.0 and 1.5. With the part at y = 0.6 the
        // top one is at 2.1, exactly where the throne is placed.
        b.Add(prim::Prism(2.6f, 0.5f, 8), Trs({0, 0.25f, 0}, {0, 22.5f, 0}), kObsidian);
        b.Add(prim::Prism(2.0f, 0.5f, 8), Trs({0, 0.75f, 0.2f}, {0, 22.5f, 0}), kBasalt);
        b.Add(prim::Prism(1.5f, 0.5f, 8), Trs({0, 1.25f, 0.4f}, {0, 22.5f, 0}), kObsidian);
        // The ring has eight segments and the same 22.5 degree turn as the octagonal step, so it
        // runs along the step's edges. A rounder ring would cut across the corners.
        b.Add(prim::Torus(2.55f, 0.05f, 8, 3), Trs({0, 0.52f, 0}, {0, 22.5f, 0}), kEmber);
        b.Add(prim::Torus(1.95f, 0.05f, 8, 3), Trs({0, 1.02f, 0.2f}, {0, 22.5f, 0}), kEmber);
    });
    GameObject* throne = Part(g, "魔王宝座", {0, 2.1f, 1.3f});
    Draw(throne, "Build/Hell/魔王宝座", [](MeshBuilder& b) {
        b.Add(prim::Box({2.2f, 0.8f, 1.6f}), Trs({0, 0.4f, 0}), kBlood);
        b.Add(prim::Box({2.0f, 0.25f, 1.4f}), Trs({0, 0.9f, -0.05f}), Rgb(0xC4283A));
        b.Add(prim::Box({2.2f, 3.2f, 0.45f}), Trs({0, 2.2f, 0.65f}), kObsidian);
        b.Add(prim::Box({1.5f, 2.4f, 0.1f}), Trs({0, 2.1f, 0.42f}), kBlood);
        for (float x : {-1.1f, 1.1f}) {
            b.Add(prim::Box({0.3f, 0.9f, 1.6f}), Trs({x, 1.0f, 0}), kObsidian);
            b.Add(prim::IcoSphere(0.2f, 0), Trs({x, 1.5f, -0.75f}), kEmberGlow);
        }
        for (int i = 0; i < 5; ++i) {
            const float x = -1.0f + 0.5f * static_cast<float>(i);
            // The spikes rise to the middle: 0.8, 1.3, 1.8, 1.3 and 0.8. Half of `h` is added to
            // 3.8, the top of the back rest, so their feet are level whatever their height.
            const float h = 0.8f + 0.5f * (2 - std::abs(static_cast<float>(i) - 2));
            b.Add(prim::Cone(0.14f, h, 4), Trs({x, 3.8f + h * 0.5f, 0.65f}), kBone);
        }
        b.Add(prim::IcoSphere(0.32f, 1), Trs({0, 3.4f, 0.38f}), kEmberGlow);
    });
    GameObject* wings = Part(g, "恶魔之翼", {0, 4.2f, 2.2f});
    for (float side : {-1.0f, 1.0f}) {
        // The origin is the shoulder, 0.6 from the middle, and the bones spread out from it, so
        // the wing beats about the shoulder. The side is in the mesh name because the two meshes
        // are mirrored and not equal.
        GameObject* wing = Node(side < 0 ? "Wing_L" : "Wing_R", &wings->transform(), {side * 0.6f, 0, 0});
        Draw(wing, side < 0 ? "Build/Hell/恶魔之翼_L" : "Build/Hell/恶魔之翼_R", [side](MeshBuilder& b) {
            const float m = side;
            // These are the tips of the four fingers from top to bottom. Bones and skin both read
            // them, so moving a tip keeps the skin attached.
            const Vec3 bones[] = {{m * 4.2f, 2.6f, 0.3f}, {m * 4.8f, 0.6f, 0.4f}, {m * 4.1f, -1.4f, 0.4f}, {m * 2.6f, -2.3f, 0.3f}};
            const Vec3 root{0, 0, 0};
            b.Add(Tube({root, {m * 2.2f, 2.0f, 0.2f}, bones[0]}, {0.2f, 0.14f, 0.05f}, 6), Mat4(1.0f), kObsidian);
            for (int i = 0; i < 3; ++i)
                b.Add(Tube({{m * 2.2f, 2.0f, 0.2f}, bones[i + 1]}, {0.1f, 0.03f}, 5), Mat4(1.0f), kObsidian);
            // The two skins share the edge from the inner point at 1.5 to the second tip, so they
            // meet without a gap. They have different reds, which makes the fold visible.
            AddPanel(b, {root, {m * 2.2f, 2.0f, 0.25f}, bones[0], bones[1], {m * 1.5f, -0.3f, 0.3f}}, Rgb(0x5A1230));
            AddPanel(b, {root, {m * 1.5f, -0.3f, 0.3f}, bones[1], bones[2], bones[3]}, Rgb(0x7A1A36));
            b.Add(prim::Cone(0.12f, 0.6f, 4), Trs(bones[0] + Vec3(0, 0.25f, 0)), kBone);
        });
        // The amount takes the sign of the side, so both wings rise and fall together.
        Move(wing, PropMotion::Kind::Swing, side * 7, 3.2f);
    }
}

}  // namespace

// ---- motion -------------------------------------------------------------------------------------------

void PropMotion::Awake() {
    // The rest pose is taken once, so the node has to be in place before this runs. Afterwards the
    // driven property is written afresh each frame and a change made to it from outside is lost;
    // to move a prop, move its parent.
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
}

void PropMotion::LateUpdate() {
    // Time is added up per component, so a prop starts its cycle when it is made and a frame of
    // zero length leaves it where it was.
    time_ += engine::Time::deltaTime();
    // The angle makes one full turn per `period` seconds. With a period of 3.4 and an amount of
    // 0.18 the halo is at its highest after 0.85 seconds. The lower limit of 0.05 keeps a period
    // of 0 from dividing by zero.
    const float a = 2 * kPi * (time_ + phase) / std::max(period, 0.05f);
    switch (kind) {
        case Kind::Spin:
            // The spin is multiplied on the right of the rest rotation, so it turns about the
            // node's own y axis and not the parent's. Like the other kinds it starts from the rest
            // pose each frame, so rounding does not build up into drift.
            transform().SetLocalRotation(restRotation_ * engine::math::Euler({0, speed * time_, 0}));
            break;
        case Kind::Bob:
            transform().SetLocalPosition(restPosition_ + Vec3(0, amount * std::sin(a), 0));
            break;
        case Kind::Swing:
            transform().SetLocalRotation(restRotation_ * engine::math::Euler({0, 0, amount * std::sin(a)}));
            break;
        case Kind::Orbit:
            // The prop circles its rest position at radius `amount` and dips and rises twice per
            // round, by a quarter of the radius. At angle 0 it is already `amount` away along x.
            transform().SetLocalPosition(restPosition_ +
                                         Vec3(amount * std::cos(a), 0.25f * amount * std::sin(2 * a), amount * std::sin(a)));
            // The yaw is the negative angle, which keeps the local z axis along the path: at angle
            // 0 the prop moves towards positive z and has no turn. The rest rotation is not used
            // here.
            transform().SetLocalRotation(engine::math::Euler({0, -a * 180 / kPi, 0}));
            break;
        case Kind::Pulse:
            transform().SetLocalScale(restScale_ * (1 + amount * std::sin(a)));
            break;
    }
}

// ---- the places ---------------------------------------------------------------------------------------

Vec3 PlaceGroupPosition(int key) {
    // The depths stagger the groups so that they do not stand in one straight row.
    static constexpr float kDepth[kPlaceGroups] = {0, 1.5f, 0, 2.0f, 1.0f};
    // The index is limited so that a key out of range cannot read past the table. The x position
    // below uses the key as given, so such a key still lands further along the row.
    const int k = std::clamp(key, 0, kPlaceGroups - 1);
    return {kGroupSpacing * static_cast<float>(key), 0, kDepth[k]};
}

GameObject* BuildHeavenPlace() {
    GameObject* root = GameObject::Create("Heaven");
    // The order of these calls fixes the child index of each group, and so must follow the keys 0
    // to 4 passed to Group. A new group goes at the end, and the root gets no other children
    // before it.
    HeavenGate(root);
    HeavenGarden(root);
    HeavenRainbowBridge(root);
    HeavenPalace(root);
    HeavenTree(root);
    return root;
}

GameObject* BuildHellPlace() {
    GameObject* root = GameObject::Create("Hell");
    HellGate(root);
    HellRiver(root);
    HellBlades(root);
    HellHall(root);
    HellThrone(root);
    return root;
}

namespace {

// The island reaches 8 past the first group and 8 past the last, and follows the spacing and the
// number of groups by itself.
constexpr float kIslandStart = -8, kIslandEnd = kGroupSpacing * (kPlaceGroups - 1) + 8;

void FloatingClouds(bool smoke) {
    GameObject* sky = GameObject::Create(smoke ? "Smoke" : "Clouds");
    // The first six spots are high up behind the island and the last five below it, in front. The
    // x values are fixed, so unlike the island they do not follow a change of the group spacing.
    const Vec3 spots[] = {{-6, 13, 18}, {8, 16, 24}, {20, 12, 20}, {31, 17, 26}, {43, 13, 19}, {54, 15, 23},
                          {-2, -6, -10}, {14, -7, -12}, {27, -5, -9}, {40, -7, -12}, {52, -6, -9}};
    int i = 0;
    for (const Vec3& at : spots) {
        // The variant wraps at the number there is of that kind, so neighbouring clouds differ and
        // the index stays in range.
        GameObject* cloud = BuildCloud(i % (smoke ? kSmokeCloudVariants : kCloudVariants), &sky->transform(), smoke);
        cloud->transform().SetLocalPosition(at);
        // The clouds below are all scaled by 2.4, while those above cycle through 1.8, 2.1 and
        // 2.4.
        const float s = at.y < 0 ? 2.4f : 1.8f + 0.3f * static_cast<float>(i % 3);
        cloud->transform().SetLocalScale({s, s * 0.8f, s});
        ++i;
    }
}

}  // namespace

void BuildHeavenSurroundings() {
    // Each piece here is a root object of its own and nothing is returned, so the caller has no
    // handle on them.
    GameObject* island = GameObject::Create("Island");
    Draw(island, "Build/Heaven/Island", [](MeshBuilder& b) {
        for (int i = 0; i < 9; ++i) {
            // Dividing by 8 puts the ninth heap exactly at the far end, so the nine cover the
            // island from edge to edge.
            const float x = kIslandStart + (kIslandEnd - kIslandStart) * static_cast<float>(i) / 8;
            CloudHeap(b, {x, -0.9f, 1.5f + std::sin(static_cast<float>(i) * 1.7f) * 0.8f}, 10, 11.0f, 1.1f, 3, kCloud,
                      kCloudShade);
            b.Add(prim::IcoSphere(2.6f, 1), Trs({x + 2.5f, -1.9f, 0.2f}, {0, 30.0f * static_cast<float>(i), 0}, {1.4f, 0.7f, 1.2f}),
                  kCloudShade);
        }
        // A golden path from gate to tree.
        for (int i = 0; i < 24; ++i) {
            // The path begins 4 in from the island's start, at x = -4, and its 24 tiles end at
            // 46.6. The sine lets it wander by 0.35 to either side.
            const float x = kIslandStart + 4 + static_cast<float>(i) * 2.2f;
            b.Add(prim::Cylinder(0.55f, 0.1f, 8), Trs({x, 0.22f, -3.6f + 0.35f * std::sin(static_cast<float>(i) * 0.9f)}, {0, 0, 0}, {1, 1, 0.6f}),
                  i % 2 ? Rgb(0xFFF1C2) : Rgb(0xFFE49A));
        }
    }, true, 0.015f);
    // The sea of clouds far below.
    GameObject* sea = GameObject::Create("CloudSea");
    Draw(sea, "Build/Heaven/CloudSea", [](MeshBuilder& b) {
        MeshBuilder floor;
        floor.Add(prim::Plane(260, 200, 8, 8));
        // The floor is built apart so that it can be coloured as a whole before it joins the mesh.
        // The heaps use the same pale sky colour on their undersides, which lets them melt into
        // it.
        Mesh m = floor.Build("cloud floor");
        m.SetColor(kSkyPale);
        b.Add(m, Trs({20, -9, 90}));
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 9; ++i) {
                // Every other row is shifted by 5, so the heaps behind show in the gaps between
                // those in front. Rows also rise and grow taller with distance.
                const float x = -30 + 12.0f * static_cast<float>(i) + 5.0f * static_cast<float>(row % 2);
                CloudHeap(b, {x, -8.5f + 0.5f * static_cast<float>(row), 14 + 26.0f * static_cast<float>(row) + 5 * std::sin(static_cast<float>(i))},
                          16, 18, 2.5f + static_cast<float>(row), 2, kCloud, kSkyPale);
            }
    }, true, 0.01f);
    FloatingClouds(false);
    // Soft tufts on the island between the groups, so it is not bare before anything is built.
    GameObject* tufts = GameObject::Create("Tufts");
    // Starting at -1 puts tufts half a spacing before the first group as well as between groups
    // and half a spacing after the last.
    for (int i = -1; i < kPlaceGroups; ++i)
        for (int k = 0; k < 2; ++k) {
            GameObject* tuft = BuildCloud(k == 0 ? 1 : 3, &tufts->transform());
            tuft->transform().SetLocalPosition({kGroupSpacing * (static_cast<float>(i) + 0.5f) + (k ? 1.4f : -0.6f), 0.1f, 5.0f - 2.0f * static_cast<float>(k)});
            tuft->transform().SetLocalScale(Vec3(k ? 0.9f : 1.3f));
        }
    GameObject* air = GameObject::Create("Light motes");
    for (int i = 0; i < 5; ++i)
        AddSparks("Motes", &air->transform(), {.at = {kGroupSpacing * static_cast<float>(i), 3, 0}, .from = Rgb(0xFFF6C8),
                                               .to = Color::White(), .rate = 3, .radius = 5, .speed = {0.05f, 0.2f},
                                               .lifetime = {3, 5}, .size = {0.1f, 0.22f}, .gravity = -0.01f, .max = 20,
                                               .seed = 100u + static_cast<std::uint32_t>(i)});
}

void BuildHellSurroundings() {
    // As in Heaven, these are loose root objects that belong to the scene and not to the place's
    // root, which keeps the root's child indices free for the groups.
    GameObject* island = GameObject::Create("Island");
    Draw(island, "Build/Hell/Island", [](MeshBuilder& b) {
        for (int i = 0; i < 9; ++i) {
            const float x = kIslandStart + (kIslandEnd - kIslandStart) * static_cast<float>(i) / 8;
            RockSlab(b, {x, -0.8f, 1.5f + std::sin(static_cast<float>(i) * 1.7f) * 0.7f}, {10.5f, 1.6f, 11.5f}, kBasalt, kObsidian);
            // The cones are turned by 180 degrees so that their points hang down. Centred at -3.4
            // and 5 high they reach from -0.9, inside the slabs, to -5.9, which gives the island a
            // ragged underside.
            b.Add(prim::Cone(3.0f, 5.0f, 6), Trs({x + 2, -3.4f, 0.5f}, {180, 20.0f * static_cast<float>(i), 0}), kObsidian);
            Embers(b, {x, 0.02f, -2.5f}, 8, 3, 6, static_cast<std::uint32_t>(i * 5 + 1));
        }
        // Jagged spires along the back edge, between the groups, so the island has a skyline
        // before anything is built.
        for (int i = -1; i < kPlaceGroups; ++i) {
            const float x = kGroupSpacing * (static_cast<float>(i) + 0.5f);
            for (int k = 0; k < 3; ++k) {
                // The 3 keeps the sum from going below zero: at i = -1 and k = 0 it gives 2 and a
                // height of 5.4, while -1 % 3 is -1 in C++ and would give 1.2. Heights are 2.6,
                // 4.0 or 5.4.
                const float h = 2.6f + 1.4f * static_cast<float>((i + k + 3) % 3);
                // Half the height minus 0.2 sets the foot of the spire 0.2 below the ground
                // whatever its height, so a tilted one shows no gap beneath it.
                const Vec3 at{x - 1.2f + 1.2f * static_cast<float>(k), h * 0.5f - 0.2f, 5.6f + 0.7f * static_cast<float>(k % 2)};
                MeshBuilder spire;
                spire.Add(prim::Cone(0.7f + 0.15f * static_cast<float>(k), h, 5), Trs({0, 0, 0}, {0, 25.0f * static_cast<float>(k), 4.0f * static_cast<float>(k - 1)}));
                Mesh m = spire.Build("spire");
                GradientY(m, -h * 0.5f, h * 0.5f, kObsidian, kBasaltLight);
                b.Add(m, Trs(at));
            }
        }
    }, false, 0.06f);
    // The sea of lava far below.
    GameObject* sea = GameObject::Create("LavaSea");
    Draw(sea, "Build/Hell/LavaSea", [](MeshBuilder& b) {
        MeshBuilder lava;
        lava.Add(prim::Plane(300, 220, 12, 10));
        Mesh m = lava.Build("sea");
        m.SetColor(kLava);
        // The lava lies at -12, and the streaks and volcanoes below are placed from that same
        // level, so the three have to be moved together.
        b.Add(m, Trs({20, -12, 95}));
        for (int i = 0; i < 40; ++i) {
            const float x = -40 + 3.0f * static_cast<float>(i);
            // The streaks float 0.1 above the lava so that they are not hidden in it. The absolute
            // sine scatters them between z = 12 and 42, the part of the sea nearest the island.
            b.Add(prim::Box({2.5f, 0.05f, 0.6f}), Trs({x, -11.9f, 12 + 30 * std::fabs(std::sin(static_cast<float>(i) * 1.3f))}, {0, 20.0f * static_cast<float>(i), 0}),
                  kEmberGlow);
        }
        // Far volcanoes on the horizon, smoking.
        for (int i = 0; i < 6; ++i) {
            const float x = -25 + 17.0f * static_cast<float>(i);
            // Heights vary between 9 and 14. Each cone is raised by half its height from -12, so
            // its foot is on the lava, and the glowing crater is set 0.6 below the tip, where its
            // disc is wider than the cone.
            const float h = 9 + 5 * std::fabs(std::sin(static_cast<float>(i) * 2.7f));
            b.Add(prim::Cone(9, h, 7), Trs({x, -12 + h * 0.5f, 85 + 12 * std::sin(static_cast<float>(i))}), kVioletDeep);
            b.Add(prim::Cylinder(1.8f, 0.4f, 7), Trs({x, -12 + h - 0.6f, 85 + 12 * std::sin(static_cast<float>(i))}), kEmber);
        }
    }, true, 0.05f);
    FloatingClouds(true);
    GameObject* air = GameObject::Create("Ash and embers");
    for (int i = 0; i < 5; ++i)
        AddSparks("Embers", &air->transform(), {.at = {kGroupSpacing * static_cast<float>(i), 1, -2}, .from = kEmber,
                                                .to = kEmberGlow, .rate = 5, .radius = 5, .speed = {0.05f, 0.25f},
                                                .lifetime = {2.5f, 4}, .size = {0.08f, 0.2f}, .gravity = -0.03f, .max = 25,
                                                .seed = 200u + static_cast<std::uint32_t>(i)});
}

}  // namespace content
