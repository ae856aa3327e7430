/*
 * Builds a small demonstration scene entirely in code, with a road, props, a runner, sparks and a
 * HUD, to exercise the engine's meshes, materials, particles, sprites, text and canvas together.
 * The scene callback first creates a Showcase component, then hands it to the world and HUD
 * builders, which store in it references to the parts that should move. After that its Update
 * drives those parts each frame, while Spin turns the coins and the halo by itself. The component
 * therefore has to exist before either builder runs.
 */
#include "content/scenes/RenderTestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Turns its object about y; coins and halos.
class Spin : public engine::Component {
public:
    COMPONENT_CLONE(Spin)
    float degreesPerSecond = 90;

protected:
    // Scaling by the frame's time keeps the speed the same at any frame rate: at 120 degrees per
    // second a coin takes three seconds for a turn.
    void Update() override { transform().Rotate(Vec3(0, degreesPerSecond * engine::Time::deltaTime(), 0)); }
};

// Pops a number over the runner now and then, and sweeps the HUD's fills.
class Showcase : public engine::Component {
public:
    COMPONENT_CLONE(Showcase)
    engine::Ref<engine::Transform> runner;
    // Both are set by BuildHud. Update tests each reference on its own, so one left unset only
    // stops its own effect.
    engine::Ref<engine::Image> progress, timer;
    // The same material the runner's body is drawn with, not a copy, so a value set here shows on
    // the body.
    std::shared_ptr<engine::Material> body;

protected:
    // The fills and the body's glow follow absolute time, while the numbers run on an accumulated
    // timer. The early return must stay below the fills, or they would move only on frames that
    // spawn a number.
    void Update() override {
        float t = engine::Time::time();
        // Half the sine plus a half keeps the amount within 0 to 1; one sweep there and back takes
        // about 9 seconds.
        if (progress) progress->SetFillAmount(0.5f + 0.5f * std::sin(t * 0.7f));
        // Fills in 4 seconds and then drops to empty: at 5 seconds 1.25 wraps to 0.25.
        if (timer) timer->SetFillAmount(engine::math::Repeat(t * 0.25f, 1.0f));
        // The negative half of the sine is cut to 0, so the body glows for about 2.1 seconds and
        // then rests for as long.
        if (body) body->SetFloat("_Yellow", std::max(0.0f, std::sin(t * 1.5f)));
        since_ += engine::Time::deltaTime();
        // Without a runner the timer goes on growing, so the first frame that has one spawns a
        // number at once if 0.6 seconds have passed.
        if (since_ < 0.6f || !runner) return;
        // Setting it to zero rather than subtracting 0.6 drops the overshoot, so a long frame
        // yields one number and never a burst.
        since_ = 0;
        if (auto* numbers = engine::Engine::Get().GetModule<engine::FloatingNumbers>()) {
            // Two gains, then a loss: counts 0 and 1 give 5, count 2 gives 3, and so on.
            bool gain = (count_++ % 3) != 2;
            numbers->Spawn(runner->position() + Vec3(0, 2.2f, 0), gain ? 5 : 3,
                           gain ? engine::FloatingNumbers::Style::Positive : engine::FloatingNumbers::Style::Negative);
        }
    }

private:
    float since_ = 0;
    int count_ = 0;
};

// Makes a new material on each call, so props that are to share one must be given the same
// pointer.
std::shared_ptr<engine::Material> Lit(const char* name, Color color) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetColor(color);
    return m;
}

// Places the object relative to its parent, which is how the runner's parts stay attached to it.
// The renderer is returned so that a caller can reach the new object and add components such as
// Spin.
engine::MeshRenderer* Prop(const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                           Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1), engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A rounded rectangle with a soft 1-pixel edge: sliced, its corners stay round at any size.
std::shared_ptr<engine::Sprite> RoundedSprite(int size, float radius) {
    // Alpha comes from each pixel centre's signed distance to the rounded outline, negative
    // inside.
    auto paint = [radius](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // How far the pixel lies beyond the straight part of the side, 0 along it. With
                // size 64 and radius 24 the straight part reaches 8 pixels either side of the
                // middle.
                float qx = std::max(std::abs(px - w / 2.0f) - (w / 2.0f - radius), 0.0f);
                float qy = std::max(std::abs(py - h / 2.0f) - (h / 2.0f - radius), 0.0f);
                float d = std::sqrt(qx * qx + qy * qy) - radius;
                // A centre half a pixel inside the outline is fully opaque, one on it is half, and
                // one half a pixel outside is clear. At size 64 and radius 24, the corner pixel
                // has d of about 9.2 and so alpha 0.
                auto a = static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
                std::uint8_t* p = rgba + (y * w + x) * 4;
                // White, so that the colour of the image using the sprite decides the tint.
                p[0] = p[1] = p[2] = 255;
                p[3] = a;
            }
    };
    auto r = static_cast<float>(radius);
    // The slice borders equal the radius, so the whole curve lies in the unstretched corners. A 64
    // pixel sprite with radius 24 leaves 16 pixels in the middle to stretch.
    return engine::Sprite::Create("Sprite/Rounded", size, size, paint, engine::Vec4(r, r, r, r));
}

std::shared_ptr<engine::Sprite> SoftDot() {
    return engine::Sprite::Create("Sprite/SoftDot", 32, 32, [](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps pixel centres to the range -1 to 1, so the distance is 1 at the middle of
                // each side. On a 32 pixel sprite the first centre falls at about -0.97.
                float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* p = rgba + (y * w + x) * 4;
                p[0] = p[1] = p[2] = 255;
                // Squaring makes the glow fall off faster near the centre: halfway out, 0.5
                // becomes 0.25, an alpha of 63. Beyond the circle the clamp above leaves 0.
                p[3] = static_cast<std::uint8_t>(a * a * 255);
            }
    });
}

// Sets the environment, then builds the props from shared meshes and materials. It fills in the
// body and runner of the given Showcase, which must not be null.
void BuildWorld(Showcase* show) {
    // The settings are static and outlive a scene, so they are reset before the values below are
    // set; a later reset would wipe the fog.
    engine::RenderSettings::Reset();
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogStartDistance = 20;
    engine::RenderSettings::fogEndDistance = 75;
    // The fog takes the colour of the sky's lower edge so that the road fades into the horizon.
    // Its far end, about 65 units from the camera, is roughly four fifths of the way into the fog.
    engine::RenderSettings::fogColor = engine::render_defaults::kHeavenSky.bottom;
    engine::RenderSettings::skyBlend = 0.15f;

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->farClipPlane = 150;
    cam->transform().SetPosition({0, 4.2f, -6.5f});
    cam->transform().SetEulerAngles({18, 0, 0});

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.96f, 0.88f};
    light->intensity = 0.75f;

    // Tiles, posts and bars share this one box and get their sizes from their objects' scale.
    auto box = std::make_shared<engine::Mesh>(engine::primitives::Box());
    auto cloud = std::make_shared<engine::Mesh>(engine::primitives::IcoSphere(0.5f, 1));
    auto coin = std::make_shared<engine::Mesh>(engine::primitives::Cylinder(0.35f, 0.08f, 12));
    coin->FlatShade();
    auto capsule = std::make_shared<engine::Mesh>(engine::primitives::Capsule(0.45f, 1.6f, 12, 3));
    auto halo = std::make_shared<engine::Mesh>(engine::primitives::Torus(0.32f, 0.05f, 20, 6));
    auto wing = std::make_shared<engine::Mesh>(engine::primitives::Wedge({0.8f, 0.6f, 0.12f}));
    auto glass = std::make_shared<engine::Mesh>(engine::primitives::IcoSphere(0.6f, 2));

    auto roadA = Lit("RoadA", {0.96f, 0.97f, 1.0f});
    auto roadB = Lit("RoadB", {0.78f, 0.88f, 1.0f});
    auto cloudWhite = Lit("Cloud", {1, 1, 1});
    auto gold = Lit("Gold", content::ui::kGold);
    auto hell = Lit("Hell", content::ui::kHellRed);
    auto ember = Lit("Ember", {1.0f, 0.55f, 0.2f});
    auto violet = Lit("Violet", {0.36f, 0.2f, 0.5f});
    // The runner's body the way the characters are drawn: painted white, flooded with gold.
    auto blue = std::make_shared<engine::Material>("Body", "Tinted");
    blue->SetColor(content::ui::kGold);
    // Only the starting value; Showcase::Update overwrites it every frame.
    blue->SetFloat("_Yellow", 0.0f);
    auto glassMat = Lit("Glass", {0.7f, 0.9f, 1.0f, 0.35f});
    // The colour's alpha of 0.35 needs alpha blending to let the road show through.
    glassMat->blend = engine::BlendMode::Alpha;

    // The road: two lanes of tiles, heaven on the left, hell on the right.
    for (int i = 0; i < 30; ++i) {
        // Tiles 1.95 long at steps of 2 leave a thin seam between them, and the 30 of them run
        // from z 0 to 58. A centre at -0.15 with a height of 0.3 puts the road's top at y 0.
        float z = static_cast<float>(i) * 2.0f;
        Prop("Tile", box, i % 2 ? roadA : roadB, {-1.6f, -0.15f, z}, Vec3(0), {3.1f, 0.3f, 1.95f});
        Prop("Tile", box, i % 2 ? hell : ember, {1.6f, -0.15f, z}, Vec3(0), {3.1f, 0.3f, 1.95f});
    }
    // Clouds along the sides.
    for (int i = 0; i < 18; ++i) {
        float z = static_cast<float>(i) * 3.5f + 2;
        // Odd clouds go to the left and even ones to the right; the remainders below vary distance
        // and height in a repeating pattern without random numbers.
        float side = i % 2 ? -1.0f : 1.0f;
        GameObject* puff = GameObject::Create("Cloud");
        puff->transform().SetPosition({side * (5.0f + static_cast<float>(i % 3)), -0.6f + static_cast<float>(i % 4) * 0.3f, z});
        for (int k = 0; k < 3; ++k)
            Prop("Puff", cloud, side > 0 && i % 4 == 1 ? violet : cloudWhite,
                 {static_cast<float>(k) * 0.7f - 0.7f, static_cast<float>(k % 2) * 0.3f, 0}, Vec3(0, k * 30.0f, 0),
                 Vec3(1.4f - 0.2f * static_cast<float>(k % 2)), &puff->transform());
    }
    // Gates: gold for heaven, red for hell.
    for (int g = 0; g < 4; ++g) {
        float z = 8.0f + static_cast<float>(g) * 12;
        // The step of 2 visits -1 and 1 only, one gate for each lane.
        for (int side = -1; side <= 1; side += 2) {
            auto mat = side < 0 ? gold : hell;
            float cx = static_cast<float>(side) * 1.6f;
            Prop("Post", box, mat, {cx - 1.3f, 1.2f, z}, Vec3(0), {0.25f, 2.4f, 0.25f});
            Prop("Post", box, mat, {cx + 1.3f, 1.2f, z}, Vec3(0), {0.25f, 2.4f, 0.25f});
            // The posts stand 2.6 apart and are 0.25 wide, so 2.85 reaches their outer faces. The
            // bar's underside at 2.325 sinks slightly into the posts' tops at 2.4, leaving no gap.
            Prop("Bar", box, mat, {cx, 2.45f, z}, Vec3(0), {2.85f, 0.25f, 0.25f});
        }
    }
    // Coins down the heaven lane.
    for (int i = 0; i < 24; ++i) {
        auto* c = Prop("Coin", coin, gold, {-1.6f, 0.6f, 3.0f + static_cast<float>(i) * 1.5f}, {90, 0, 0});
        c->gameObject().AddComponent<Spin>()->degreesPerSecond = 120;
    }
    // The runner: body, halo and wings.
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().SetPosition({-1.6f, 0.8f, 1.5f});
    capsule->SetColor(content::ui::kHeavenBlue);
    Prop("Body", capsule, blue, Vec3(0), Vec3(0), Vec3(1), &runner->transform());
    show->body = blue;
    Prop("Halo", halo, gold, {0, 1.05f, 0}, {0, 0, 0}, Vec3(1), &runner->transform())
        ->gameObject().AddComponent<Spin>();
    Prop("WingL", wing, cloudWhite, {-0.55f, 0.3f, -0.2f}, {0, 90, 30}, Vec3(1), &runner->transform());
    // The left wing's mesh again, mirrored by the negative x scale and the opposite angles.
    Prop("WingR", wing, cloudWhite, {0.55f, 0.3f, -0.2f}, {0, -90, -30}, {-1, 1, 1}, &runner->transform());
    show->runner = &runner->transform();
    // A glass orb over the hell lane.
    Prop("Orb", glass, glassMat, {1.6f, 1.2f, 4.0f});

    // Sparks around the runner.
    GameObject* sparks = GameObject::Create("Sparks", &runner->transform());
    auto* fx = sparks->AddComponent<engine::ParticleEffect>();
    fx->startColor = engine::ColorRange({1, 0.9f, 0.5f, 1}, {1, 1, 1, 1});
    fx->startSize = engine::FloatRange(0.08f, 0.2f);
    fx->startSpeed = engine::FloatRange(0.5f, 1.5f);
    fx->startLifetime = engine::FloatRange(0.6f, 1.2f);
    // At 40 a second and a mean life of 0.9 seconds, about 36 sparks are alive at a time.
    fx->rateOverTime = 40;
    fx->shape.type = engine::ParticleEffect::ShapeType::Sphere;
    fx->shape.radius = 0.6f;
    // In world space, sparks already emitted stay behind if the runner is moved.
    fx->simulationSpace = engine::ParticleEffect::SimulationSpace::World;
    fx->randomSeed = 7;
    auto sparkMat = std::make_shared<engine::Material>("Spark", "Particles/Additive");
    sparkMat->blend = engine::BlendMode::Additive;
    sparkMat->SetTexture("_MainTex", SoftDot());
    fx->SetSharedMaterial(sparkMat);

    // A sign in the world and a sun sprite.
    GameObject* sign = GameObject::Create("Sign");
    sign->transform().SetPosition({-1.6f, 3.4f, 8.0f});
    auto* text = sign->AddComponent<engine::TextMesh>();
    text->text = "天堂之门";
    text->characterSize = 0.55f;
    text->color = content::ui::kGold;
    GameObject* sunSprite = GameObject::Create("Sun");
    sunSprite->transform().SetPosition({6, 9, 40});
    auto* sr = sunSprite->AddComponent<engine::SpriteRenderer>();
    sr->sprite = SoftDot();
    sr->size = {8, 8};
    sr->color = {1, 0.97f, 0.8f, 0.9f};
}

// Anchors with y 1 hang from the top edge with negative offsets, those with y 0 stand on the
// bottom edge with positive ones. It stores the timer and the progress fill in the given Showcase,
// which must not be null.
void BuildHud(Showcase* show) {
    using namespace content::ui;
    GameObject* root = GameObject::Create("HUD");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 5;
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::RectTransform>();
    auto rounded = RoundedSprite(64, 24);

    engine::RectTransform* bar = Rect("TopBar", &root->transform(), {0.5f, 1}, {0, -110}, {980, 150});
    auto* barImage = AddImage(bar, {0.05f, 0.04f, 0.12f, 0.45f});
    barImage->sprite = rounded;
    barImage->type = engine::Image::Type::Sliced;
    AddText(Rect("Level", &bar->transform(), {0.5f, 0.5f}, {-120, 0}, {640, 120}),
            "第 1 关 <color=#FFD54F>天堂</color> · <color=#FF5157>地狱</color>", 60, kCloudWhite);

    engine::RectTransform* timerRect = Rect("Timer", &bar->transform(), {1, 0.5f}, {-90, 0}, {110, 110});
    auto* timer = AddImage(timerRect, kGold);
    timer->type = engine::Image::Type::Filled;
    timer->fillMethod = engine::Image::FillMethod::Radial360;
    timer->fillOrigin = 2;
    show->timer = timer;

    engine::RectTransform* track = Rect("Progress", &root->transform(), {0.5f, 1}, {0, -230}, {900, 36});
    auto* trackImage = AddImage(track, {1, 1, 1, 0.5f});
    trackImage->sprite = rounded;
    trackImage->type = engine::Image::Type::Sliced;
    // A child of the track, so it covers the same area and is drawn over it.
    engine::RectTransform* fillRect = FullRect("Fill", &track->transform());
    auto* fill = AddImage(fillRect, kHeavenBlue);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    show->progress = fill;

    engine::Button* start = MakeButton("StartButton", &root->transform(), {0.5f, 0}, {0, 260}, {620, 170}, "开始游戏",
                                       kHeavenBlue, 72);
    // Replaces the look that MakeButton gave, and leaves the button as it is if it carries no
    // image on its own object.
    if (auto* image = start->gameObject().GetComponent<engine::Image>()) {
        image->sprite = rounded;
        image->type = engine::Image::Type::Sliced;
    }
    AddText(Rect("Hint", &root->transform(), {0.5f, 0}, {0, 120}, {900, 80}), "按住屏幕左右拖动，选择你的命运", 44,
            kInk);
}

}  // namespace

void RegisterRenderTestScene(engine::Engine& engine) {
    // The callback captures nothing and makes every object anew, so each build of the scene starts
    // with the number timer and count at zero.
    engine.RegisterScene(kRenderTestScene, [] {
        auto* show = GameObject::Create("Showcase")->AddComponent<Showcase>();
        BuildWorld(show);
        BuildHud(show);
    });
}

}  // namespace content
