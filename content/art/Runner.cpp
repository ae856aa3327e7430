/*
 * Builds runner figures in code: coloured part meshes carried by named bones, plus wings, halo,
 * tail and horns that start hidden. A look goes through MeshesFor, which makes one mesh per bone
 * the first time and hands the same set to later figures of that look. BuildRunner then creates
 * the bone tree, pairs meshes with bones, and adds the items, the animator and the poser. Parts
 * are modelled in their own bone's space, so their numbers and those in RunnerSkeleton must change
 * together. RegisterRunnerArt publishes the shared pieces and a prefab for each look.
 */
#include "content/art/Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "content/art/RunnerAnimation.h"
#include "content/art/Wings.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec3;
namespace prim = engine::primitives;

// Head sphere: where the face's features are laid on.
constexpr float kHeadRadius = 0.155f;
// In the head bone's space, whose origin is the base of the neck. With the scale below, the
// sphere's underside is at 0.155 - 0.155 × 0.96, about 0.006, so the head rests just above the
// joint and the neck cylinder bridges the gap.
constexpr Vec3 kHeadCentre{0, 0.155f, 0.005f};
constexpr Vec3 kHeadScale{1.0f, 0.96f, 0.94f};

// The depth of the face at (x, y) in the head bone's space: features sit on it.
float FaceZ(float x, float y) {
    // Undoes the squash in y so that the rest can treat the head as a true sphere. For (0, 0.117),
    // ys is -0.038 / 0.96, about -0.040, and the result is about 0.146.
    float ys = (y - kHeadCentre.y) / kHeadScale.y;
    // x goes in unscaled only because kHeadScale.x is 1; another width there would need the same
    // division as y.
    float inside = kHeadRadius * kHeadRadius - x * x - ys * ys;
    // Past the outline `inside` is negative. Clamping it gives the depth of the head's centre
    // instead of the square root of a negative number, so a stray feature cannot get a NaN
    // position.
    return kHeadCentre.z + kHeadScale.z * std::sqrt(std::max(inside, 0.0f));
}

// A sphere of radius 1, built once and shared, so the scale given to Trs reads directly as the
// radii of the ellipsoid.
const Mesh& Ball() {
    static const Mesh m = prim::Sphere(1, 10, 7);
    return m;
}
// The same unit sphere with fewer facets, for features too small to show the difference.
const Mesh& SmallBall() {
    static const Mesh m = prim::Sphere(1, 7, 5);
    return m;
}

// Darkens for k below 1 and keeps alpha. Scale does not clamp, so a k above 1 could push a channel
// past 1.
Color Shade(const Color& c, float k) { return Scale(c, k); }

// ---- parts -------------------------------------------------------------------------------------

std::shared_ptr<Mesh> HeadMesh(const RunnerLook& look) {
    // Colours are baked into the vertices as parts are added, which lets the whole head share the
    // single body material.
    MeshBuilder b;
    b.Add(prim::Cylinder(0.036f, 0.08f, 8), Trs({0, 0.02f, 0}), Shade(look.skin, 0.94f));
    b.Add(prim::Sphere(kHeadRadius, 12, 8), Trs(kHeadCentre, {0, 0, 0}, kHeadScale), look.skin);
    // Multiplying x and the sideways angles by `side` gives both halves of the face from one set
    // of numbers.
    for (float side : {-1.0f, 1.0f}) {
        b.Add(SmallBall(), Trs({side * 0.151f, 0.138f, -0.005f}, {0, 0, 0}, {0.018f, 0.03f, 0.024f}),
              Shade(look.skin, 0.93f));
        // Big dark eyes with a glint: what makes the face read at a distance.
        float ex = side * 0.056f, ey = 0.143f;
        // The centre is 0.002 in front of the skin and the half depth is 0.012, so the eye bulges
        // by about 0.014 while its back stays sunk in the head and leaves no gap.
        b.Add(Ball(), Trs({ex, ey, FaceZ(ex, ey) + 0.002f}, {0, 0, 0}, {0.021f, 0.029f, 0.012f}), kInk);
        // The x offset is not multiplied by `side`: both glints sit on the same side of their
        // eyes, as one light would put them. At 0.011 + 0.0075 in front of the skin they stand
        // clear of the eye's 0.014.
        b.Add(SmallBall(), Trs({ex + 0.007f, ey + 0.011f, FaceZ(ex, ey) + 0.011f}, {0, 0, 0}, Vec3(0.0075f)),
              Color::White());
        // The cheek patches are flat, so each is turned 30 degrees, in opposite directions, to
        // follow the curve of the head.
        float bx = side * 0.094f, by = 0.106f;
        b.Add(SmallBall(), Trs({bx, by, FaceZ(bx, by) - 0.001f}, {0, side * 30, 0}, {0.026f, 0.012f, 0.006f}), kBlush);
        // FaceZ squares x, so the positive 0.074 gives the right depth for both sides.
        if (look.sex == Sex::Female)
            b.Add(SmallBall(), Trs({side * 0.074f, 0.17f, FaceZ(0.074f, 0.17f) + 0.001f}, {0, 0, -side * 28},
                                   {0.013f, 0.004f, 0.004f}),
                  kInk);
    }
    // The centre lies just under the skin, so the rest of the small ball stands out as a bump; the
    // mouth below is set in the same way.
    b.Add(SmallBall(), Trs({0, 0.117f, FaceZ(0, 0.117f) - 0.002f}, {0, 0, 0}, Vec3(0.011f)), Shade(look.skin, 0.92f));
    b.Add(SmallBall(), Trs({0, 0.083f, FaceZ(0, 0.083f) - 0.001f}, {0, 0, 0}, {0.018f, 0.008f, 0.006f}),
          Rgb(0xC4505E));
    return Finish(b, "Runner/Head", 0.02f);
}

// The Hair bone rests at zero offset from the Head bone, so hair and face share coordinates. That
// is why FaceZ can place the bangs here; moving the bone would slide the hair off the head.
std::shared_ptr<Mesh> HairMesh(const RunnerLook& look) {
    MeshBuilder b;
    // The ponytail's band and the bun's ring take the shirt's colour; the other styles leave `tie`
    // unused.
    const Color hair = look.hair, tie = look.shirt;
    // The cap sits higher and further back than the face, so the hairline falls just above
    // the eyes and the face stays clear.
    b.Add(prim::Sphere(0.166f, 12, 8), Trs({0, 0.19f, -0.018f}, {0, 0, 0}, {1.0f, 0.95f, 1.0f}), hair);
    // Lays `count` locks in an arc across the forehead, the outer ones 0.012 lower and rolled by
    // 25 degrees. With three, u is -1, 0 and 1, so they land at x = -0.085, 0 and 0.085.
    auto bangs = [&](int count, float y) {
        for (int i = 0; i < count; ++i) {
            // A single lock goes in the middle; without this case it would divide by zero.
            float u = count == 1 ? 0 : static_cast<float>(i) / static_cast<float>(count - 1) * 2 - 1;
            float x = u * 0.085f;
            b.Add(Ball(), Trs({x, y - std::abs(u) * 0.012f, FaceZ(x, y) - 0.006f}, {-20, 0, -u * 25},
                              {0.05f, 0.034f, 0.03f}),
                  hair);
        }
    };
    // The cap above is common to all styles, and each case only adds to it. A style with no case
    // would show the bare cap without bangs.
    switch (look.hairStyle) {
        case HairStyle::Short:
            bangs(3, 0.218f);
            b.Add(Ball(), Trs({0, 0.12f, -0.13f}, {0, 0, 0}, {0.1f, 0.07f, 0.05f}), hair);
            break;
        case HairStyle::Spiky:
            bangs(3, 0.222f);
            // Seven spikes 360 / 7, about 51 degrees, apart on a ring that is 0.8 as deep as it is
            // wide. The tilt follows the same angle, so the spikes fan around the upright one
            // added after the loop.
            for (int i = 0; i < 7; ++i) {
                float a = static_cast<float>(i) / 7.0f * 360.0f;
                float ar = glm::radians(a);
                Vec3 p{0.09f * std::sin(ar), 0.31f, -0.02f + 0.09f * std::cos(ar) * 0.8f};
                b.Add(prim::Cone(0.045f, 0.11f, 5), Trs(p, {std::cos(ar) * 30, 0, -std::sin(ar) * 30}), hair);
            }
            b.Add(prim::Cone(0.05f, 0.12f, 5), Trs({0, 0.345f, -0.01f}), hair);
            break;
        case HairStyle::Bob:
            bangs(4, 0.215f);
            for (float side : {-1.0f, 1.0f})
                b.Add(Ball(), Trs({side * 0.128f, 0.115f, -0.02f}, {0, 0, side * 6}, {0.06f, 0.105f, 0.13f}), hair);
            b.Add(Ball(), Trs({0, 0.11f, -0.09f}, {0, 0, 0}, {0.145f, 0.115f, 0.09f}), hair);
            break;
        case HairStyle::Ponytail:
            bangs(3, 0.218f);
            // The band sits between the cap and the first point of the tail and hides where they
            // meet. The tube takes one radius per point, so the two lists must keep the same
            // length.
            b.Add(SmallBall(), Trs({0, 0.235f, -0.168f}, {0, 0, 0}, Vec3(0.026f)), tie);
            b.Add(Tube({{0, 0.235f, -0.18f}, {0, 0.17f, -0.235f}, {0, 0.07f, -0.228f}, {0, -0.02f, -0.19f}},
                       {0.04f, 0.05f, 0.035f, 0.006f}, 7),
                  Mat4(1.0f), hair);
            break;
        case HairStyle::Long:
            bangs(4, 0.215f);
            // The long back piece reaches down to y = 0.05 - 0.19, about -0.14 before its tilt,
            // which is below the neck and behind the torso.
            b.Add(Ball(), Trs({0, 0.05f, -0.085f}, {8, 0, 0}, {0.152f, 0.19f, 0.07f}), hair);
            for (float side : {-1.0f, 1.0f})
                b.Add(Ball(), Trs({side * 0.128f, 0.07f, 0.02f}, {0, 0, side * 4}, {0.042f, 0.125f, 0.05f}), hair);
            break;
        case HairStyle::Bun:
            bangs(3, 0.218f);
            b.Add(prim::IcoSphere(0.068f, 1, false), Trs({0, 0.325f, -0.07f}), hair);
            b.Add(prim::Torus(0.05f, 0.012f, 10, 4), Trs({0, 0.285f, -0.055f}, {-25, 0, 0}), tie);
            break;
    }
    return Finish(b, "Runner/Hair", 0.025f);
}

std::shared_ptr<Mesh> TorsoMesh(const RunnerLook& look) {
    MeshBuilder b;
    bool female = look.sex == Sex::Female;
    // Pairs are radius and height from the waist up. Both outlines close in to 0.02 above the neck
    // joint at 0.225, so the neck cylinder covers the top; the female one is narrower throughout
    // up to there.
    std::vector<Vec2> profile =
        female ? std::vector<Vec2>{{0.082f, 0}, {0.086f, 0.05f}, {0.1f, 0.12f}, {0.106f, 0.165f}, {0.096f, 0.203f},
                                   {0.058f, 0.226f}, {0.02f, 0.234f}}
               : std::vector<Vec2>{{0.088f, 0}, {0.096f, 0.05f}, {0.106f, 0.12f}, {0.113f, 0.17f}, {0.102f, 0.205f},
                                   {0.06f, 0.228f}, {0.02f, 0.236f}};
    b.Add(Lathe(profile, 10, 0.7f), Mat4(1.0f), look.shirt);
    // The arm joints are at x = 0.125, y = 0.19 in RunnerSkeleton. A ball of 0.04 centred at 0.112
    // reaches 0.152, so it covers the joint and hides the seam when the arm swings.
    float shoulder = female ? 0.112f : 0.118f;
    for (float side : {-1.0f, 1.0f})
        b.Add(Ball(), Trs({side * shoulder, 0.186f, 0}, {0, 0, 0}, Vec3(female ? 0.04f : 0.044f)), look.shirt);
    b.Add(prim::Torus(0.042f, 0.012f, 10, 4), Trs({0, 0.228f, 0.004f}, {0, 0, 0}, {1, 1, 0.8f}), Shade(look.shirt, 0.85f));
    // A round badge on the chest: a spot of colour that shows which way the runner faces.
    b.Add(prim::Cylinder(0.026f, 0.01f, 8), Trs({0.045f, 0.15f, 0.074f}, {90, 0, 0}), Mix(look.shirt, Color::White(), 0.65f));
    if (!female)
        b.Add(prim::Cylinder(0.094f, 0.03f, 10), Trs({0, 0.008f, 0}, {0, 0, 0}, {1, 1, 0.72f}), Shade(look.trousers, 0.8f));
    return Finish(b, "Runner/Torso");
}

std::shared_ptr<Mesh> HipsMesh(const RunnerLook& look) {
    MeshBuilder b;
    // A skirt takes its colour from `trousers`, since a look has no separate field for it. The hem
    // at -0.128 stays above the knee, which is 0.025 + 0.165 = 0.19 below the hips.
    if (look.skirt) {
        // Flat facets of a twelve-sided cone read as pleats.
        b.Add(Lathe({{0.165f, -0.128f}, {0.142f, -0.06f}, {0.106f, 0.012f}, {0.094f, 0.045f}, {0.0f, 0.05f}}, 12, 0.8f),
              Mat4(1.0f), look.trousers);
        b.Add(prim::Cylinder(0.098f, 0.022f, 12), Trs({0, 0.036f, 0}, {0, 0, 0}, {1, 1, 0.8f}), Shade(look.trousers, 0.8f));
    } else {
        b.Add(Ball(), Trs({0, -0.004f, 0}, {0, 0, 0}, {0.102f, 0.066f, 0.074f}), look.trousers);
    }
    return Finish(b, "Runner/Hips");
}

// The limbs of the right side; the left ones are their mirror images.
std::shared_ptr<Mesh> Mirrored(const Mesh& right, bool left, const std::string& name) {
    // Both sides go through the builder, the right one with an identity matrix, so each gets its
    // own named mesh. Flipping x turns a thumb at -0.02 on the right hand into one at 0.02 on the
    // left; both point toward the body.
    MeshBuilder b;
    b.Add(right, left ? glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) : Mat4(1.0f));
    return Finish(b, name);
}

// Limb meshes have their joint at the origin and hang down along -y, so turning the bone swings
// them about the joint. The elbow is 0.115 down, and the arm is centred about half way there.
Mesh UpperArmRight(const RunnerLook& look) {
    MeshBuilder b;
    b.Add(prim::Capsule(0.03f, 0.125f, 8, 2), Trs({0, -0.055f, 0}), look.skin);
    // The sleeve is wider than the arm and closes to a point above the joint, capping the
    // shoulder.
    b.Add(Lathe({{0.043f, -0.068f}, {0.045f, -0.025f}, {0.04f, 0.012f}, {0.0f, 0.03f}}, 8), Mat4(1.0f), look.shirt);
    return b.Build("UpperArm");
}

Mesh LowerArmRight(const RunnerLook& look) {
    MeshBuilder b;
    b.Add(prim::Capsule(0.027f, 0.112f, 8, 2), Trs({0, -0.05f, 0}), look.skin);
    return b.Build("LowerArm");
}

Mesh HandRight(const RunnerLook& look) {
    MeshBuilder b;
    b.Add(Ball(), Trs({0, -0.026f, 0.004f}, {0, 0, 0}, {0.034f, 0.04f, 0.03f}), look.skin);
    // The thumb sits on the side facing the body and makes the hand differ from its mirror image.
    b.Add(SmallBall(), Trs({-0.02f, -0.014f, 0.02f}, {0, 0, 0}, Vec3(0.014f)), look.skin);
    return b.Build("Hand");
}

Mesh UpperLegRight(const RunnerLook& look) {
    MeshBuilder b;
    // Under a skirt the legs are bare; the lower leg makes the same choice, so the two must agree
    // or the knee would change colour.
    b.Add(prim::Capsule(0.047f, 0.19f, 8, 2), Trs({0, -0.08f, 0}), look.skirt ? look.skin : look.trousers);
    return b.Build("UpperLeg");
}

Mesh LowerLegRight(const RunnerLook& look) {
    MeshBuilder b;
    b.Add(prim::Capsule(0.041f, 0.18f, 8, 2), Trs({0, -0.075f, 0}), look.skirt ? look.skin : look.trousers);
    // Skirted looks get a white sock and the others a trouser cuff, both just above the ankle at
    // -0.16.
    if (look.skirt)
        b.Add(prim::Cylinder(0.044f, 0.045f, 8), Trs({0, -0.135f, 0}), Color::White());
    else
        b.Add(prim::Cylinder(0.046f, 0.026f, 8), Trs({0, -0.142f, 0}), Shade(look.trousers, 0.88f));
    return b.Build("LowerLeg");
}

Mesh FootRight(const RunnerLook& look) {
    MeshBuilder b;
    b.Add(Ball(), Trs({0, -0.02f, 0.024f}, {0, 0, 0}, {0.048f, 0.034f, 0.08f}), look.shoes);
    // The sole decides where the ground is: its underside is at -0.043 - 0.007 = -0.05, and the
    // ankle rests at 0.40 - 0.025 - 0.165 - 0.16 = 0.05. Changing a leg length or the hip height
    // without the other lifts or sinks the feet.
    b.Add(prim::Box({0.09f, 0.014f, 0.152f}), Trs({0, -0.043f, 0.024f}), Shade(look.shoes, 0.55f));
    return b.Build("Foot");
}

// ---- per look --------------------------------------------------------------------------------

using PartMeshes = std::array<std::shared_ptr<Mesh>, kRunnerBoneCount>;

// Slots start as null pointers and are filled by bone, so a bone added to the skeleton needs a
// mesh here too.
PartMeshes BuildPartMeshes(const RunnerLook& look) {
    PartMeshes m;
    m[Index(RunnerBone::Head)] = HeadMesh(look);
    m[Index(RunnerBone::Hair)] = HairMesh(look);
    m[Index(RunnerBone::Torso)] = TorsoMesh(look);
    m[Index(RunnerBone::Hips)] = HipsMesh(look);
    struct Limb {
        RunnerBone left, right;
        Mesh mesh;
        const char* name;
    };
    // Each limb is modelled once for the right side, then copied into the two slots it names.
    Limb limbs[] = {
        {RunnerBone::UpperArmL, RunnerBone::UpperArmR, UpperArmRight(look), "Runner/UpperArm"},
        {RunnerBone::LowerArmL, RunnerBone::LowerArmR, LowerArmRight(look), "Runner/LowerArm"},
        {RunnerBone::HandL, RunnerBone::HandR, HandRight(look), "Runner/Hand"},
        {RunnerBone::UpperLegL, RunnerBone::UpperLegR, UpperLegRight(look), "Runner/UpperLeg"},
        {RunnerBone::LowerLegL, RunnerBone::LowerLegR, LowerLegRight(look), "Runner/LowerLeg"},
        {RunnerBone::FootL, RunnerBone::FootR, FootRight(look), "Runner/Foot"},
    };
    for (auto& limb : limbs) {
        m[Index(limb.left)] = Mirrored(limb.mesh, true, std::string(limb.name) + "_L");
        m[Index(limb.right)] = Mirrored(limb.mesh, false, std::string(limb.name) + "_R");
    }
    return m;
}

// Looks are few and instances many (every figure on the road is a runner), so each look's
// meshes are built once. The key is everything that shapes or paints them.
std::string LookKey(const RunnerLook& look) {
    // Rounds to the byte the colour is written as, so 0xFF8FB1 becomes "ff8fb1." and differences
    // too small for a byte share one entry. Alpha is not part of the key.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::string key;
    // Clamping keeps each channel to two digits, so a colour needs 6 + 1 characters and the
    // terminator, well within 16.
    char buf[16];
    for (const Color* c : {&look.skin, &look.hair, &look.shirt, &look.trousers, &look.shoes}) {
        std::snprintf(buf, sizeof buf, "%02x%02x%02x.", channel(c->r), channel(c->g), channel(c->b));
        key += buf;
    }
    // The name is left out, so looks that differ only in name share meshes. Any new field that
    // changes a mesh must be added here, or the second look would be given the first one's meshes.
    key += std::to_string(static_cast<int>(look.sex)) + std::to_string(static_cast<int>(look.hairStyle)) +
           (look.skirt ? "s" : "t");
    return key;
}

// The reference stays valid for the life of the program: map entries do not move when others are
// inserted, and nothing here erases or alters one.
const PartMeshes& MeshesFor(const RunnerLook& look) {
    static std::mutex mutex;
    static std::map<std::string, PartMeshes> cache;
    // Held while building as well, so two callers asking for a new look cannot both build it. The
    // mutex is not recursive: code reached from BuildPartMeshes must not call MeshesFor.
    std::lock_guard lock(mutex);
    std::string key = LookKey(look);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, BuildPartMeshes(look)).first;
    return it->second;
}

// ---- items ---------------------------------------------------------------------------------------

std::shared_ptr<engine::Material> GoldMaterial() {
    // One instance for all halos. The gold is in the mesh's vertices; the white _Color multiplies
    // it by one and leaves it as painted.
    static const auto m = [] {
        // Unlit: a halo gives light rather than catching it.
        auto mat = std::make_shared<engine::Material>("Halo", kUnlitShader);
        mat->SetColor("_Color", Color::White());
        return mat;
    }();
    return m;
}

const std::shared_ptr<Mesh>& HaloMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Add(prim::Torus(0.085f, 0.017f, 18, 6), Mat4(1.0f), kGold);
        return Finish(b, "Runner/Halo", 0.06f);
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& TailMesh() {
    // Six points with six radii, one each. The last point lies just below `tip`, so moving the end
    // of the curve means moving the spade with it.
    static const auto mesh = [] {
        MeshBuilder b;
        // Out of the small of the back, down, then curling up behind.
        b.Add(Tube({{0, 0, 0}, {0, -0.045f, -0.06f}, {0, -0.065f, -0.13f}, {0, -0.035f, -0.2f}, {0, 0.03f, -0.245f},
                    {0, 0.09f, -0.262f}},
                   {0.02f, 0.018f, 0.016f, 0.014f, 0.012f, 0.01f}, 6),
              Mat4(1.0f), kBlood);
        // The spade: a flat arrowhead over two lobes.
        Vec3 tip{0, 0.1f, -0.265f};
        // Four sides turned by 45 degrees and squashed to 0.35 in depth make the round cone into a
        // flat blade.
        b.Add(prim::Cone(0.05f, 0.08f, 4), Trs(tip + Vec3(0, 0.04f, 0), {-10, 45, 0}, {1, 1, 0.35f}), kHellRed);
        for (float side : {-1.0f, 1.0f})
            b.Add(prim::IcoSphere(0.028f, 0, true), Trs(tip + Vec3(side * 0.022f, 0.004f, 0), {0, 0, 0}, {1, 0.8f, 0.45f}),
                  kHellRed);
        return Finish(b, "Runner/Tail", 0.05f);
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& HornsMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        for (float side : {-1.0f, 1.0f}) {
            Mesh horn = Tube({{0, 0, 0}, {side * 0.012f, 0.035f, -0.004f}, {side * 0.03f, 0.064f, -0.018f},
                              {side * 0.052f, 0.082f, -0.04f}},
                             {0.026f, 0.02f, 0.012f, 0.002f}, 6);
            // Must come before the horn is placed: the range 0 to 0.08 is measured from the horn's
            // own base. After the move up by 0.305 the whole horn would lie above the range.
            GradientY(horn, 0.0f, 0.08f, kVioletDeep, kHellRed);
            // The place on the head is baked into the mesh, which is why the horns' mount has no
            // offset. No colour is passed here, so the gradient is what paints them.
            b.Add(horn, Trs({side * 0.072f, 0.305f, 0.035f}, {-12, 0, 0}));
        }
        return Finish(b, "Runner/Horns", 0.04f);
    }();
    return mesh;
}

// Returns the empty holder, with the mesh on a child. BuildItems looks that child up as "Model"
// and uses the result directly, so the name must not change in one place alone.
engine::GameObject* ItemWithMesh(const char* name, engine::Transform* root, const std::shared_ptr<Mesh>& mesh,
                                 std::shared_ptr<engine::Material> material) {
    auto* item = engine::GameObject::Create(name, root);
    auto* model = engine::GameObject::Create("Model", &item->transform());
    auto* r = model->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(std::move(material));
    return item;
}

// The index into kRunnerItemNames ties this function to RunnerItemMounts and SetRunnerWingSkins: 0
// and 1 are the angel pairs, 2 the halo, 3 the devil wings, 4 the tail and 5 the horns. Items hang
// from the runner's root rather than a bone; their mounts name the bone they belong to.
void BuildItems(engine::GameObject& runner) {
    engine::Transform* root = &runner.transform();
    // Upper angel wings: the big pair, raised; lower: a smaller pair swept down under them.
    auto* upper = BuildWingPair(kRunnerItemNames[0], WingKind::Angel, 0, 0.52f, root);
    auto* lower = BuildWingPair(kRunnerItemNames[1], WingKind::Angel, 0, 0.34f, root);
    auto* halo = ItemWithMesh(kRunnerItemNames[2], root, HaloMesh(), GoldMaterial());
    auto* devil = BuildWingPair(kRunnerItemNames[3], WingKind::Devil, 0, 0.36f, root);
    auto* tail = ItemWithMesh(kRunnerItemNames[4], root, TailMesh(), WingMaterial());
    auto* horns = ItemWithMesh(kRunnerItemNames[5], root, HornsMesh(), WingMaterial());

    // Relies on BuildWingPair having put a Flutter on the object it returns; the pointer is used
    // without a test.
    auto wings = [](engine::GameObject* go, float sweep, float lift, float flap, float rate) {
        auto* f = go->GetComponent<Flutter>();
        f->sweep = sweep;
        f->lift = lift;
        f->flap = flap;
        f->flapsPerSecond = rate;
    };
    wings(upper, 24, 16, 12, 1.3f);
    wings(lower, 34, -44, 8, 1.3f);
    wings(devil, 30, 10, 16, 1.8f);
    // Both angel pairs beat 1.3 times a second, so this offset between them stays constant and
    // keeps them from moving as one.
    lower->GetComponent<Flutter>()->phase = 0.12f;
    // The halo floats and turns slowly; the tail swishes. Their holders' "Model" moves, so
    // the item itself stays where the poser puts it.
    auto* haloMotion = halo->transform().Find("Model")->gameObject().AddComponent<Flutter>();
    haloMotion->bob = 0.008f;
    haloMotion->bobsPerSecond = 0.6f;
    haloMotion->spinDegreesPerSecond = 40;
    auto* tailMotion = tail->transform().Find("Model")->gameObject().AddComponent<Flutter>();
    tailMotion->swing = {6, 22, 0};
    tailMotion->swingsPerSecond = 0.9f;
    // A new runner shows only its body; an item appears once something activates it.
    for (auto* item : {upper, lower, halo, devil, tail, horns}) item->SetActive(false);
}

}  // namespace

// ---- looks -------------------------------------------------------------------------------------

RunnerLook DefaultRunnerLook(Sex sex) {
    // The male look changes nothing but the name, and the female one keeps the default skin.
    // Editing the defaults of RunnerLook therefore changes these two as well.
    RunnerLook look;
    look.sex = sex;
    if (sex == Sex::Female) {
        look.name = "Female";
        look.hair = Rgb(0x4A2C22);
        look.hairStyle = HairStyle::Long;
        look.shirt = Rgb(0xFF8FB1);
        look.trousers = Rgb(0x6C5CE0);
        look.shoes = Rgb(0xFFFFFF);
        look.skirt = true;
    } else {
        look.name = "Male";
    }
    return look;
}

namespace {
// One look from its colours in 0xRRGGBB.
RunnerLook MakeLook(const char* name, Sex sex, unsigned skin, unsigned hair, HairStyle style, unsigned shirt,
                    unsigned trousers, unsigned shoes, bool skirt) {
    // The five colours have the same type, so the compiler will not notice two of them swapped:
    // skin and hair come before the style, then shirt, trousers and shoes.
    RunnerLook l;
    l.name = name;
    l.sex = sex;
    l.skin = Rgb(skin);
    l.hair = Rgb(hair);
    l.hairStyle = style;
    l.shirt = Rgb(shirt);
    l.trousers = Rgb(trousers);
    l.shoes = Rgb(shoes);
    l.skirt = skirt;
    return l;
}
}  // namespace

// Built on the first call and kept. The names matter: RegisterRunnerArt turns "Preset_0" into the
// prefab path "Runner/Preset_0".
const std::vector<RunnerLook>& RunnerPresets() {
    static const std::vector<RunnerLook> presets = [] {
        std::vector<RunnerLook> p;
        auto add = [&](const char* name, Sex sex, unsigned skin, unsigned hair, HairStyle style, unsigned shirt,
                       unsigned trousers, unsigned shoes) {
            // The presets wear a skirt with every female hair style but the ponytail.
            bool skirt = sex == Sex::Female && style != HairStyle::Ponytail;
            p.push_back(MakeLook(name, sex, skin, hair, style, shirt, trousers, shoes, skirt));
        };
        add("Preset_0", Sex::Male, 0xFAD2B0, 0x3A2618, HairStyle::Short, 0x4FA3F7, 0x2F3A5E, 0xFFFFFF);
        add("Preset_1", Sex::Female, 0xFFDCC4, 0x5B3324, HairStyle::Long, 0xFF8FB1, 0x6C5CE0, 0xFFFFFF);
        add("Preset_2", Sex::Male, 0xC98E63, 0x17120F, HairStyle::Spiky, 0xFFB238, 0x3D4B3A, 0x3B3B48);
        add("Preset_3", Sex::Female, 0xF5C9A6, 0xE8B04C, HairStyle::Ponytail, 0x5ED6A0, 0x3F5C9E, 0xFF6F6F);
        add("Preset_4", Sex::Male, 0x8D5B3E, 0x1B1410, HairStyle::Short, 0xE8504F, 0x2C2C38, 0xF2F2F2);
        add("Preset_5", Sex::Female, 0xFFE0CC, 0x222030, HairStyle::Bob, 0xFFFFFF, 0xE2506A, 0x4A4A5A);
        add("Preset_6", Sex::Female, 0xD9A27C, 0x7A3B1E, HairStyle::Bun, 0xB98CF5, 0x4C3A6E, 0xFFFFFF);
        add("Preset_7", Sex::Male, 0xFAD2B0, 0x8C8C96, HairStyle::Short, 0x7A8C9E, 0x5A4632, 0x6B4A2E);
        return p;
    }();
    return presets;
}

// Unlike the presets, each entry states its skirt itself. The names become prefab paths such as
// "Roles/player0".
const std::vector<RunnerLook>& RoleLooks() {
    static const std::vector<RunnerLook> looks = [] {
        std::vector<RunnerLook> out;
        auto add = [&](auto&&... fields) { out.push_back(MakeLook(fields...)); };
        using H = HairStyle;
        const Sex M = Sex::Male, F = Sex::Female;
        // In the order of the role table; grey hair and sober colours for the old, bright ones
        // for the young.
        add("player0", F, 0xF2C7A5, 0xB9B7BF, H::Bun, 0xB5485A, 0x3D4A6B, 0x6B4A3A, true);        // 68
        add("player1", M, 0xF0C29E, 0x4A4646, H::Short, 0x6E8FB5, 0x3A3A44, 0x2A2A30, false);     // 52
        add("player2", F, 0xFFDCC4, 0x1F1A22, H::Ponytail, 0x5ED6A0, 0x3F5C9E, 0xFFFFFF, false);  // 24
        add("player3", M, 0xD9A27C, 0x1B1410, H::Short, 0x8C2F39, 0x25252E, 0x3A2A22, false);     // 45
        add("player4", F, 0xF5C9A6, 0x4A2C22, H::Bob, 0xB98CF5, 0x6A3F8C, 0xF2F2F2, true);        // 37
        add("player5", M, 0xC98E63, 0x17120F, H::Spiky, 0xFF9F43, 0x4B5D3A, 0xFFFFFF, false);     // 29
        add("player6", M, 0xE8B690, 0x9A9AA2, H::Short, 0x34508C, 0x9C8458, 0x5A3E2A, false);     // 61
        add("player7", F, 0xFFE0CC, 0x8A5A3A, H::Long, 0xFF8FB1, 0x7CC8FF, 0xFFFFFF, true);       // 19
        add("player8", M, 0xE6B48E, 0xDCDCE2, H::Short, 0xD9C8A0, 0x5A4632, 0x3A2A1E, false);     // 74
        add("player9", F, 0xFAD2B0, 0x1B1620, H::Bun, 0xE8504F, 0x2C2C38, 0x2C2C38, true);        // 33
        add("player10", M, 0xF5C9A6, 0x5B3A24, H::Short, 0x2FA4A9, 0x2F3A5E, 0xF2F2F2, false);   // 41
        add("player11", F, 0xF2C7A5, 0x5A5560, H::Bob, 0x7D5BA6, 0x2F5C5C, 0x3A3A44, true);       // 56
        return out;
    }();
    return looks;
}

// ---- skeleton ----------------------------------------------------------------------------------

const std::array<RunnerBoneRest, kRunnerBoneCount>& RunnerSkeleton() {
    using B = RunnerBone;
    // Positions are relative to the parent, and B::Count marks the bone without one. A parent must
    // come before its children because BuildRunner looks it up among the bones already made.
    // Adding up the chain, the base of the neck rests at 0.40 + 0.035 + 0.225 = 0.66.
    static const std::array<RunnerBoneRest, kRunnerBoneCount> bones = {{
        {B::Count, {0, 0.40f, 0}},             // Hips: the top of the legs
        {B::Hips, {0, 0.035f, 0}},             // Torso: the waist
        {B::Torso, {0, 0.225f, 0}},            // Head: the base of the neck
        {B::Head, {0, 0, 0}},                  // Hair
        {B::Torso, {-0.125f, 0.19f, 0}},       // UpperArm_L: the shoulder
        {B::UpperArmL, {0, -0.115f, 0}},       // LowerArm_L: the elbow
        {B::LowerArmL, {0, -0.105f, 0}},       // Hand_L: the wrist
        {B::Torso, {0.125f, 0.19f, 0}},
        {B::UpperArmR, {0, -0.115f, 0}},
        {B::LowerArmR, {0, -0.105f, 0}},
        {B::Hips, {-0.058f, -0.025f, 0}},      // UpperLeg_L: the hip joint
        {B::UpperLegL, {0, -0.165f, 0}},       // LowerLeg_L: the knee
        {B::LowerLegL, {0, -0.16f, 0}},        // Foot_L: the ankle, 5 cm above the ground
        {B::Hips, {0.058f, -0.025f, 0}},
        {B::UpperLegR, {0, -0.165f, 0}},
        {B::LowerLegR, {0, -0.16f, 0}},
    }};
    return bones;
}

const std::array<RunnerItemMount, kRunnerItemNames.size()>& RunnerItemMounts() {
    using B = RunnerBone;
    // Entries follow the order of kRunnerItemNames. The halo's 0.39 clears the hair cap, whose top
    // is at 0.19 + 0.166 × 0.95, about 0.348 in the same head space.
    static const std::array<RunnerItemMount, kRunnerItemNames.size()> mounts = {{
        {kRunnerItemNames[0], B::Torso, {0, 0.16f, -0.075f}, {0, 0, 0}},
        {kRunnerItemNames[1], B::Torso, {0, 0.1f, -0.07f}, {0, 0, 0}},
        {kRunnerItemNames[2], B::Head, {0, 0.39f, -0.012f}, {-12, 0, 0}},
        {kRunnerItemNames[3], B::Torso, {0, 0.15f, -0.07f}, {0, 0, 0}},
        {kRunnerItemNames[4], B::Hips, {0, -0.005f, -0.07f}, {0, 0, 0}},
        {kRunnerItemNames[5], B::Head, {0, 0, 0}, {0, 0, 0}},
    }};
    return mounts;
}

// Searches depth first and leaves out the root itself. A child's whole subtree is tried before its
// next sibling, so with duplicate names the first in that order wins; null means no match.
engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name) {
    for (engine::Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* deeper = FindDescendant(*c, name)) return deeper;
    }
    return nullptr;
}

// Goes by name, so it works on any object whose bones carry the names BuildRunner gives them, and
// returns null when the bone is absent.
engine::Transform* FindRunnerBone(const engine::GameObject& runner, RunnerBone bone) {
    return FindDescendant(runner.transform(), kRunnerBoneNames[Index(bone)]);
}

// A single material that every runner's body starts with. Writing to this instance changes all the
// bodies still sharing it, so a tint meant for one runner must not be written here.
std::shared_ptr<engine::Material> RunnerBodyMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("Runner/Body", kTintedShader);
        m->SetColor("_Color", kGold);
        m->SetFloat("_Yellow", 0);
        // A warm rim light on the edges the viewer sees side-on: the runner stands out of the
        // road and the sky behind it, whatever its clothes.
        m->SetColor("_RimColor", kRunnerRim);
        m->SetFloat("_RimPower", kRunnerRimPower);
        return m;
    }();
    return material;
}

engine::GameObject* BuildRunner(const RunnerLook& look, engine::Transform* parent) {
    // The meshes are shared by all runners of this look; only the objects and components below
    // belong to this one.
    const PartMeshes& meshes = MeshesFor(look);
    auto* runner = engine::GameObject::Create(look.name, parent);

    std::array<engine::Transform*, kRunnerBoneCount> bones{};
    const auto& skeleton = RunnerSkeleton();
    for (size_t i = 0; i < kRunnerBoneCount; ++i) {
        const RunnerBoneRest& rest = skeleton[i];
        // Hips hang from the runner itself, the rest from a bone made earlier in this loop.
        engine::Transform* up = rest.parent == RunnerBone::Count ? &runner->transform() : bones[Index(rest.parent)];
        bones[i] = &engine::GameObject::Create(kRunnerBoneNames[i], up)->transform();
        bones[i]->SetLocalPosition(rest.position);
    }

    // The body is a child of its own, beside the bones: the game tints the skinned renderers
    // of the model's direct children.
    auto* body = engine::GameObject::Create("Body", &runner->transform());
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMaterial(RunnerBodyMaterial());
    // Each part follows one bone as a rigid piece, with no blending across joints; overlapping
    // shapes hide the seams instead. All arrays use the same bone index.
    for (size_t i = 0; i < kRunnerBoneCount; ++i)
        skin->parts.push_back({kRunnerBoneNames[i], meshes[i], bones[i], 0});

    BuildItems(*runner);

    auto* animator = runner->AddComponent<engine::Animator>();
    animator->controller = RunnerController();
    // Comes last because the poser works on what was built above: the bones and the items it puts
    // in place.
    runner->AddComponent<RunnerPoser>()->ApplyNow();
    return runner;
}

// Sets skins on items 0 and 1 for the angel and 3 for the devil. They are direct children of the
// runner, so a plain Find reaches them; a runner without one is skipped quietly.
void SetRunnerWingSkins(engine::GameObject& runner, int angelSkin, int devilSkin) {
    for (int i : {0, 1})
        if (engine::Transform* t = runner.transform().Find(kRunnerItemNames[static_cast<size_t>(i)]))
            SetWingPairSkin(t->gameObject(), WingKind::Angel, angelSkin);
    if (engine::Transform* t = runner.transform().Find(kRunnerItemNames[3]))
        SetWingPairSkin(t->gameObject(), WingKind::Devil, devilSkin);
}

void RegisterRunnerArt(engine::Engine& engine) {
    auto& res = engine.resources();
    res.materials.Register("Materials/Runner/Body", RunnerBodyMaterial());
    res.materials.Register("Materials/Runner/Halo", GoldMaterial());
    res.meshes.Register("Runner/Halo", HaloMesh());
    res.meshes.Register("Runner/Tail", TailMesh());
    res.meshes.Register("Runner/Horns", HornsMesh());
    // The two default looks' part meshes are registered for reuse; the presets' are built the
    // first time one is instantiated, so start-up does not pay for looks a run never shows.
    for (Sex sex : {Sex::Male, Sex::Female}) {
        RunnerLook look = DefaultRunnerLook(sex);
        std::string path = "Runner/" + look.name;
        const PartMeshes& meshes = MeshesFor(look);
        for (size_t i = 0; i < kRunnerBoneCount; ++i) res.meshes.Register(path + "/" + kRunnerBoneNames[i], meshes[i]);
        // `look` is captured by value because the prefab function runs long after this loop's
        // variable is gone.
        res.RegisterPrefab(path, [look] { return BuildRunner(look); });
    }
    // Registering stores only a function with its look. The meshes are made by MeshesFor when the
    // prefab is first built.
    for (const RunnerLook& look : RunnerPresets())
        res.RegisterPrefab("Runner/" + look.name, [look] { return BuildRunner(look); });
    for (const RunnerLook& look : RoleLooks())
        res.RegisterPrefab("Roles/" + look.name, [look] { return BuildRunner(look); });
}

}  // namespace content
