// Once a busy frame has been drawn, drawing it again allocates nothing on the heap: every list,
// vertex stream and glyph the renderer needs is kept from the frames before.
#include "RenderFixture.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Sprite.h"
#include "support/probe/AllocationProbe.h"

using namespace engine;

namespace render_test {
namespace {

TEST_F(RenderTest, ABusyFrameDrawnAgainAllocatesNothing) {
    Camera* cam = MakeCamera({0, 2, -10}, {10, 0, 0}, Color::Black());
    cam->clearFlags = Camera::ClearFlags::Skybox;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    RenderSettings::fog = true;
    auto solid = Lit({0.4f, 0.7f, 1, 1});
    auto glass = Lit({1, 1, 1, 0.4f}, BlendMode::Alpha);
    for (int i = 0; i < 60; ++i)
        MakeBox({static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10) * 2}, Vec3(0.6f), i % 4 ? solid : glass);
    auto big = std::make_shared<Mesh>(primitives::Sphere(1, 48, 32));
    auto* sphere = GameObject::Create("Big")->AddComponent<MeshRenderer>();
    sphere->mesh = big;
    sphere->SetSharedMaterial(solid);
    sun->shadowFocus = &sphere->transform();  // the shadow map's pass too
    auto* text = GameObject::Create("Sign")->AddComponent<TextMesh>();
    text->text = "天堂 <color=red>地狱</color>";
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleEffect>();
    sparks->rateOverTime = 200;
    sparks->simulationSpace = ParticleEffect::SimulationSpace::World;
    auto dot = Sprite::Create("dot", 8, 8, [](std::uint8_t* p, int w, int h) { std::fill(p, p + w * h * 4, 255); },
                              Vec4(2, 2, 2, 2));
    GameObject::Create("Sprite")->AddComponent<SpriteRenderer>()->sprite = dot;
    auto& numbers = eng().AddModule<FloatingNumbers>();
    numbers.settings.lifetime = 100;
    numbers.Spawn({0, 3, 0}, 12, FloatingNumbers::Style::Positive);

    Transform* canvas = MakeCanvas();
    for (int i = 0; i < 10; ++i) {
        int y = 10 + i * 30;
        Image* image = MakeImage(canvas, {10, y, 170, y + 24}, {0.2f, 0.2f, 0.5f, 0.8f});
        image->sprite = dot;
        image->type = i % 3 == 0 ? Image::Type::Sliced : i % 3 == 1 ? Image::Type::Filled : Image::Type::Tiled;
        image->fillMethod = Image::FillMethod::Radial360;
        image->fillAmount = 0.6f;
        MakeText(canvas, {10, y, 170, y + 24}, "第" + std::to_string(i) + "关 <color=#FFD54F>天使</color>与恶魔", 16,
                 Color::White());
    }
    Frames(30);  // particles fill up, glyphs and meshes arrive
    ASSERT_GT(renderer().stats().drawCalls, 3);

    probe::AllocationScope scope;
    for (int i = 0; i < 60; ++i) renderer().RenderFrame();
    // The GL driver mallocs for itself inside the calls; the renderer's own heap stays still.
    EXPECT_EQ(scope.madeByNew(), 0) << "heap allocations in 60 frames of drawing";
}

}  // namespace
}  // namespace render_test
