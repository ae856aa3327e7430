// The world pass: lighting, sky, fog, blending order, material tints, image effects, batching
// and mesh uploads, read back from the offscreen picture.
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace render_test {
namespace {

// Plain albedo: no sun, white ambient.
void FlatLight() {
    // Touches only the ambient, so a scene that counts on plain colours must not add a Light.
    // TearDown resets it.
    RenderSettings::ambientLight = Color::White();
}

// The parameter picks the context: false for desktop GL, true for GLES. SetUp replaces the base
// version instead of calling it, so just one context is made per test.
class KnownSceneTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Start(GetParam()); }
};

// A red box lit head-on, a green UI square, a half-transparent blue square over the box and a
// square faded by its canvas group: on desktop GL and on GLES 3.0 alike.
TEST_P(KnownSceneTest, GivesExpectedColoursAtKnownPixels) {
    // The box's front face is 4 units away, where a 60° view shows about 69 pixels per unit. It
    // therefore covers roughly x 21 to 159 and y 91 to 229, which leaves the corner squares and
    // the probe at (170, 100) over bare background.
    MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0.2f, 1});
    auto* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();  // along +z, onto the box's front face
    light->intensity = 0.5f;
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    MakeBox({0, 0, 0}, {2, 2, 2}, Lit({1, 0, 0, 1}));
    Transform* canvas = MakeCanvas();
    MakeImage(canvas, {10, 10, 50, 50}, {0, 1, 0, 1});
    MakeImage(canvas, {70, 130, 110, 150}, {0, 0, 1, 0.5f});
    Image* faded = MakeImage(canvas, {10, 270, 50, 310}, {0, 1, 0, 1});
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frames(2);

    // 0.2 + 0.5 = 0.7, and 0.7 * 255 = 178.5. The probe at y 190 is on the box but above the blue
    // square, which ends at y 150.
    EXPECT_PRED3(Near, At(90, 190), (Rgb{179, 0, 0}), 3) << "ambient 0.2 + sun 0.5 on red";
    EXPECT_PRED3(Near, At(170, 100), (Rgb{0, 0, 51}), 2) << "background";
    EXPECT_PRED3(Near, At(30, 30), (Rgb{0, 255, 0}), 1) << "UI image";
    // Half of the box's 179 red remains, about 89, and half of full blue adds 128.
    EXPECT_PRED3(Near, At(90, 140), (Rgb{89, 0, 128}), 3) << "half-transparent UI over the box";
    // The image itself is opaque, so the fading comes from the group alone: half green is 128, and
    // half of the background's 51 blue is about 26.
    EXPECT_PRED3(Near, At(30, 290), (Rgb{0, 128, 26}), 3) << "canvas group alpha";
    EXPECT_PRED3(Near, At(5, 5), (Rgb{0, 0, 51}), 2) << "outside the UI image";
    EXPECT_GE(renderer().stats().drawCalls, 2);
    // 12 triangles for the box and two for each of the three UI squares.
    EXPECT_EQ(renderer().stats().triangles, 12 + 3 * 2);
}

INSTANTIATE_TEST_SUITE_P(Contexts, KnownSceneTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

TEST_F(RenderTest, SkyDomeBlendsBetweenHeavenAndHell) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    cam->clearFlags = Camera::ClearFlags::Skybox;
    struct Case { float blend, pitch; bool top; };
    // A negative pitch looks up and a positive one down. At 70° the centre pixel is near the
    // zenith or the nadir, where the dome should show its plain top or bottom colour.
    for (Case c : {Case{0, -70, true}, Case{1, -70, true}, Case{0.5f, -70, true}, Case{0, 70, false}, Case{1, 70, false}}) {
        RenderSettings::skyBlend = c.blend;
        cam->transform().SetEulerAngles({c.pitch, 0, 0});
        Frames(1);
        // SkyTop and SkyBottom are read after skyBlend is set, so the expected colour follows the
        // blend of the current case.
        Color want = c.top ? RenderSettings::SkyTop() : RenderSettings::SkyBottom();
        EXPECT_PRED3(Near, At(90, 160), ToRgb(want), 3) << "blend " << c.blend << " pitch " << c.pitch;
    }
    RenderSettings::skyBlend = 0;
    // Guards the cases above: if the two top colours were nearly alike, a sky that ignored the
    // blend would pass as well.
    EXPECT_FALSE(Near(ToRgb(RenderSettings::heavenSky.top), ToRgb(RenderSettings::hellSky.top), 30));
}

TEST_F(RenderTest, FogCoversFarGeometry) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    FlatLight();
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0, 1, 0, 1};
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 15;
    RenderSettings::fogDensity = 0.1f;
    // At the farthest case, 20 units, the view is about 23 units tall, so a 40-unit slab still
    // fills it and the centre pixel is on the slab.
    MeshRenderer* box = MakeBox({0, 0, 0}, {40, 40, 0.01f}, Lit({1, 0, 0, 1}));
    struct Case { FogMode mode; float distance; float amount; };
    // Linear fog runs from 5 to 15: distance 3 is clamped to 0, 10 gives (10 - 5) / 10 = 0.5, and
    // 20 is clamped to 1. Exponential fog at 10 with density 0.1 gives 1 - exp(-1), about 0.63.
    for (Case c : {Case{FogMode::Linear, 3, 0}, Case{FogMode::Linear, 10, 0.5f}, Case{FogMode::Linear, 20, 1},
                   Case{FogMode::Exponential, 10, 1 - std::exp(-1.0f)}}) {
        RenderSettings::fogMode = c.mode;
        box->transform().SetPosition({0, 0, c.distance});
        Frames(1);
        // Red fades out as green fog comes in, so an amount of 0.5 expects (128, 128, 0).
        EXPECT_PRED3(Near, At(90, 160), ToRgb({1 - c.amount, c.amount, 0, 1}), 3) << "distance " << c.distance;
    }
}

TEST_F(RenderTest, TransparentThingsBlendBackToFrontWhateverTheirOrder) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    FlatLight();
    // Creation order is the only thing that changes between the two passes; the picture must not.
    for (bool nearFirst : {true, false}) {
        std::vector<GameObject*> made;
        auto add = [&](float z, Color c) { made.push_back(&MakeBox({0, 0, z}, {4, 4, 0.01f}, Lit(c, BlendMode::Alpha))->gameObject()); };
        if (nearFirst) add(3, {0, 0, 1, 0.5f});
        add(5, {1, 0, 0, 0.5f});
        if (!nearFirst) add(3, {0, 0, 1, 0.5f});
        Frames(1);
        // The far red lands on black first, giving 128, and the near blue then halves it to 64 and
        // adds 128 of its own. Blending in the wrong order would give (128, 0, 64).
        EXPECT_PRED3(Near, At(90, 160), (Rgb{64, 0, 128}), 3) << (nearFirst ? "near one made first" : "far one made first");
        for (auto* go : made) Destroy(go);
        // Runs a frame with the old pair destroyed, so that they do not show behind the next one.
        Frames(1);
    }
}

// The art's shaders: "Standard" multiplies by _Color, "Tinted" floods the painted colours with
// _Color as _Yellow rises, "Unlit/Vertex" ignores the sun; _Invert and property blocks on top.
// Each case is drawn both merged with others (small mesh) and on its own (big mesh).
TEST_F(RenderTest, MaterialShadersTintsAndPropertyBlocks) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    // The sun shines along +z, straight at the surface under the centre pixel for the box and the
    // sphere alike. Lit cases therefore share one brightness, 0.2 + 0.5 = 0.7, or 179.
    GameObject::Create("Sun")->AddComponent<Light>()->intensity = 0.5f;  // onto the front faces
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    struct Case {
        const char* what;
        const char* shader;
        Color color;
        void (*setup)(Material&, MaterialProperties&);
        Rgb expected;
    };
    // _Invert acts on the lit result: 1 - 0.7 = 0.3 gives 76 red, and the two empty channels
    // become 255. Half-tinted blue mixes white paint with blue to (0.5, 0.5, 1) before lighting,
    // hence 89, 89, 179. A block's _Color replaces the material's; multiplying green by red would
    // give black.
    const Case cases[] = {
        {"standard", "Standard", {1, 0, 0, 1}, [](Material&, MaterialProperties&) {}, {179, 0, 0}},
        {"standard ignores _Yellow", "Standard", {1, 0, 0, 1}, [](Material& m, MaterialProperties&) { m.SetFloat("_Yellow", 1); },
         {179, 0, 0}},
        {"_Invert", "Standard", {1, 0, 0, 1}, [](Material& m, MaterialProperties&) { m.SetFloat("_Invert", 1); }, {76, 255, 255}},
        {"tinted at _Yellow 0 shows the paint", "Tinted", {1, 0, 0, 1}, [](Material&, MaterialProperties&) {}, {179, 179, 179}},
        {"tinted at _Yellow 1 is all _Color", "Tinted", {1, 0, 0, 1}, [](Material& m, MaterialProperties&) { m.SetFloat("_Yellow", 1); },
         {179, 0, 0}},
        {"tinted half way", "Tinted", {0, 0, 1, 1}, [](Material& m, MaterialProperties&) { m.SetFloat("_Yellow", 0.5f); },
         {89, 89, 179}},
        {"unlit ignores the sun", "Unlit/Vertex", {0, 1, 0, 1}, [](Material&, MaterialProperties&) {}, {0, 255, 0}},
        {"block _Color over the material's", "Standard", {1, 0, 0, 1},
         [](Material&, MaterialProperties& b) { b.SetColor("_Color", {0, 1, 0, 1}); }, {0, 179, 0}},
        {"block _Yellow on a tinted body", "Tinted", {0, 1, 0, 1},
         [](Material&, MaterialProperties& b) { b.SetFloat("_Yellow", 1); }, {0, 179, 0}},
    };
    auto small = std::make_shared<Mesh>(primitives::Box());
    auto big = std::make_shared<Mesh>(primitives::Sphere(1, 64, 48));
    for (bool merged : {true, false}) {
        for (const Case& c : cases) {
            auto m = std::make_shared<Material>("Case", c.shader);
            m->SetColor(c.color);
            auto* go = GameObject::Create("Thing");
            go->transform().SetLocalScale(Vec3(merged ? 2.0f : 1.5f));
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = merged ? small : big;
            r->SetSharedMaterial(m);
            // Runs after the material is assigned: m is the same object the renderer shares, and
            // the block belongs to this renderer alone.
            c.setup(*m, r->propertyBlock);
            Frames(1);
            EXPECT_PRED3(Near, At(90, 160), c.expected, 3) << c.what << (merged ? ", merged" : ", on its own");
            Destroy(go);
            Frames(1);
        }
    }
}

TEST_F(RenderTest, SmallMeshesDrawnAlikeGoOutAsOneDraw) {
    MakeCamera({0, 0, -30}, {0, 0, 0}, Color::Black());
    FlatLight();
    struct Case {
        const char* what;
        std::vector<const char*> shaders;  // one material each, colours all different
        int draws;
    };
    // Colour differences, and Standard beside Tinted, must not split a draw; lit beside unlit
    // must. In the last case neighbours alternate, so joining only consecutive boxes would take
    // 200 draws instead of 2.
    const Case cases[] = {
        {"one material", {"Standard"}, 1},
        {"three colours of one shader", {"Standard", "Standard", "Tinted"}, 1},
        {"lit and unlit interleaved", {"Standard", "Unlit/Vertex"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Material>> mats;
        for (size_t i = 0; i < c.shaders.size(); ++i) {
            mats.push_back(std::make_shared<Material>("M", c.shaders[i]));
            mats.back()->SetColor({1, static_cast<float>(i) / 3, 0, 1});
        }
        std::vector<GameObject*> made;
        // Ten columns by twenty rows, x from -5 to 4 and y from -10 to 9. From 30 units away the
        // view reaches about 9.7 sideways and 17.3 up and down, so no box is culled and the
        // triangle count can be exact.
        for (int i = 0; i < 200; ++i)
            made.push_back(&MakeBox({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 10, 0}, Vec3(0.5f),
                                    mats[static_cast<size_t>(i) % mats.size()])->gameObject());
        Frames(1);
        EXPECT_EQ(renderer().stats().sceneDrawCalls, c.draws) << c.what;
        EXPECT_EQ(renderer().stats().triangles, 200 * 12) << c.what;
        for (auto* go : made) Destroy(go);
        Frames(1);
    }
    // Out of view is not drawn at all.
    MakeBox({0, 0, -100}, Vec3(1), Lit({1, 1, 1, 1}));
    // The box is 70 units behind the camera, which sits at z -30 and looks along +z. The frame at
    // the end of the loop has already cleared the grid, so the count can reach 0.
    Frames(1);
    EXPECT_EQ(renderer().stats().triangles, 0);
}

TEST_F(RenderTest, BigMeshesUploadOnceAndAgainWhenTheyChange) {
    MakeCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    FlatLight();
    auto sphere = std::make_shared<Mesh>(primitives::Sphere(1, 64, 48));
    // A small mesh would be merged with others rather than kept as an upload of its own, so the
    // test first makes sure this one is big.
    ASSERT_GT(sphere->vertexCount(), 2000u);
    auto* go = GameObject::Create("Sphere");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = sphere;
    r->SetSharedMaterial(Lit(Color::White()));
    Frames(1);
    EXPECT_EQ(renderer().stats().meshUploads, 1);
    EXPECT_PRED3(Near, At(90, 160), (Rgb{255, 255, 255}), 2);
    Frames(2);
    // The counters cover the latest frame and do not add up; otherwise the first upload would
    // still show here.
    EXPECT_EQ(renderer().stats().meshUploads, 0);
    // Changes the mesh in place, behind the same pointer, so the renderer has to notice the new
    // content rather than a new object. The white material lets the vertex colour through
    // unchanged.
    sphere->SetColor({0, 1, 0, 1});
    Frames(1);
    EXPECT_EQ(renderer().stats().meshUploads, 1);
    EXPECT_PRED3(Near, At(90, 160), (Rgb{0, 255, 0}), 2);
    EXPECT_EQ(renderer().stats().sceneDrawCalls, 1);
}

// Big meshes are not merged on the CPU; copies of one are instances of a single draw, each
// with its own placement and colour. A mirrored copy (turned inside out) still shows its face.
TEST_F(RenderTest, CopiesOfABigMeshAreInstancesOfOneDraw) {
    MakeCamera({0, 0, -8}, {0, 0, 0}, Color::Black());
    FlatLight();
    auto sphere = std::make_shared<Mesh>(primitives::Sphere(0.7f, 64, 48));
    struct Copy { float x, y; float scaleX; Color color; Rgb expected; };
    // One copy per quadrant, each in its own colour, so a mixed-up placement or colour shows at
    // the probe pixels.
    const Copy copies[] = {
        {-1.5f, 1.5f, 1, {1, 0, 0, 1}, {255, 0, 0}},
        {1.5f, 1.5f, 1, {0, 1, 0, 1}, {0, 255, 0}},
        {-1.5f, -1.5f, 1, {0, 0, 1, 1}, {0, 0, 255}},
        {1.5f, -1.5f, -1, {1, 1, 0, 1}, {255, 255, 0}},  // mirrored
    };
    for (const Copy& c : copies) {
        auto* go = GameObject::Create("Copy");
        go->transform().SetPosition({c.x, c.y, 0});
        go->transform().SetLocalScale({c.scaleX, 1, 1});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = sphere;
        // Lit makes a new material for each copy, so sharing a draw depends on the mesh and not on
        // a common material object.
        r->SetSharedMaterial(Lit(c.color));
    }
    Frames(1);
    int px = static_cast<int>(std::lround(kHeight / (2 * 8.7f * std::tan(glm::radians(30.0f)))));  // per unit at the front
    for (const Copy& c : copies)
        EXPECT_PRED3(Near, At(90 + static_cast<int>(c.x * static_cast<float>(px)), 160 + static_cast<int>(c.y * static_cast<float>(px))),
                     c.expected, 2)
            << c.x << ", " << c.y;
    EXPECT_EQ(renderer().stats().sceneDrawCalls, 2) << "three alike, and the mirrored one culled the other way";
    // Triangles are counted per instance, four spheres' worth, although the mesh is uploaded once
    // and serves both draws.
    EXPECT_EQ(renderer().stats().triangles, 4 * static_cast<std::int64_t>(sphere->triangleCount()));
    EXPECT_EQ(renderer().stats().meshUploads, 1);
}

// A full-screen pass that turns each channel c into 1 - c. Its effect is easy to count: two in a
// row give the original picture back, so a skipped or repeated pass shows as the wrong colour.
// Each instance makes its own material.
class InvertEffect : public ImageEffect {
public:
    COMPONENT_CLONE(InvertEffect)
    std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Invert", "Hidden/Invert");
        m->SetFloat("_Invert", 1);
        return m;
    }();
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        Graphics::Blit(source, destination, material.get());
    }
};

TEST_F(RenderTest, ImageEffectsFilterTheCameraPictureInOrder) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
    Transform* canvas = MakeCanvas();
    MakeImage(canvas, {0, 0, 20, 20}, {1, 1, 0, 1});  // the UI goes over the effects, untouched
    struct Case { int effects; Rgb expected; };
    // Effects are added and never removed, so the cases must be listed by rising count. An odd
    // count inverts (51, 102, 153) to (204, 153, 102), and an even one restores it.
    for (Case c : {Case{0, {51, 102, 153}}, Case{1, {204, 153, 102}}, Case{2, {51, 102, 153}}, Case{3, {204, 153, 102}}}) {
        while (static_cast<int>(cam->gameObject().GetComponents<InvertEffect>().size()) < c.effects)
            cam->gameObject().AddComponent<InvertEffect>();
        Frames(1);
        EXPECT_PRED3(Near, At(90, 160), c.expected, 2) << c.effects << " inverting effects";
        // Yellow must stay yellow; had the effects run over the UI, an odd count would turn it
        // blue.
        EXPECT_PRED3(Near, At(10, 10), (Rgb{255, 255, 0}), 1);
    }
}

TEST_F(RenderTest, SpritesWorldTextParticlesAndNumbersShowInTheWorld) {
    MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
    FlatLight();
    // A sprite on the left, text in the middle, sparks on the right, a number at the top.
    auto white = Sprite::Create("white", 4, 4, [](std::uint8_t* p, int w, int h) { std::fill(p, p + w * h * 4, 255); });
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->transform().SetPosition({-2, -3, 0});
    sprite->sprite = white;
    sprite->color = {1, 0, 1, 1};
    auto* text = GameObject::Create("Text")->AddComponent<TextMesh>();
    text->text = "天使";
    text->color = {0, 1, 1, 1};
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleEffect>();
    sparks->transform().SetPosition({2, -3, 0});
    // A single burst with no steady rate and no speed keeps the 50 sparks within 0.5 units of the
    // emitter, so they can be looked for in a small box.
    sparks->burstCount = 50;
    sparks->rateOverTime = 0;
    sparks->startSpeed = FloatRange(0);
    sparks->startSize = FloatRange(0.3f);
    sparks->startColor = ColorRange(Color{1, 1, 0, 1});
    sparks->shape.type = ParticleEffect::ShapeType::Sphere;
    sparks->shape.radius = 0.5f;
    auto& numbers = eng().AddModule<FloatingNumbers>();
    numbers.Spawn({0, 2.5f, 0}, 7, FloatingNumbers::Style::Positive);
    Frames(3);

    // Screen: 10 units tall at distance 10 is about 277 pixels; x and y scale alike.
    int px = static_cast<int>(std::lround(kHeight / (2 * 10 * std::tan(glm::radians(30.0f)))));
    auto at = [&](float wx, float wy) { return Vec2(90 + wx * static_cast<float>(px), 160 + wy * static_cast<float>(px)); };
    Vec2 s = at(-2, -3), p = at(2, -3), n = at(0, 2.5f);
    EXPECT_PRED3(Near, At(static_cast<int>(s.x), static_cast<int>(s.y)), (Rgb{255, 0, 255}), 2) << "sprite";
    // Glyph shapes and edges depend on the font, so this asks only for more than 40 cyan pixels
    // among the 1000 in the box.
    EXPECT_GT(CountNear({70, 150, 110, 175}, {0, 255, 255}, 60), 40) << "world text";
    // The emitter radius is 14 pixels and half a spark about 4 more, so a 20-pixel margin holds
    // the whole burst.
    EXPECT_GT(CountNear({static_cast<int>(p.x) - 20, static_cast<int>(p.y) - 20, static_cast<int>(p.x) + 20,
                         static_cast<int>(p.y) + 20},
                        {255, 255, 0}, 60),
              40)
        << "particles";
    // Counts what differs from the black background, so the check does not depend on the colour of
    // the number's style.
    EXPECT_GT(CountNot({static_cast<int>(n.x) - 30, static_cast<int>(n.y) - 20, static_cast<int>(n.x) + 30,
                        static_cast<int>(n.y) + 20},
                       {0, 0, 0}),
              40)
        << "floating number";
}

}  // namespace
}  // namespace render_test
