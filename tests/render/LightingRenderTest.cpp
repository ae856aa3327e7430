// The key light's shadow map and the rim light through the real shaders, on desktop GL and on
// GLES 3.0 (what WebGL 2 runs): read back from the offscreen picture, as properties of what is
// lit and what is not rather than exact pixels.
#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

using namespace engine;

namespace render_test {
namespace {

class LightingRenderTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Start(GetParam()); }

    // Where a world point lands in the picture (origin bottom-left).
    std::pair<int, int> PixelOf(const Vec3& world) const {
        Vec3 v = camera_->WorldToViewportPoint(world);
        return {static_cast<int>(v.x * kWidth), static_cast<int>(v.y * kHeight)};
    }
    Rgb AtWorld(const Vec3& world) const {
        auto [x, y] = PixelOf(world);
        return At(x, y);
    }
    static int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

    Camera* camera_ = nullptr;
};

// Looking straight down at a white floor, under a sun slanting toward +z: a box under the focus
// hangs over the floor, another box beside it is not under the focus.
struct ShadowScene {
    Light* sun = nullptr;
    GameObject* focus = nullptr;
    Vec3 focusShadow, otherShadow, focusTop;  // where each box's shadow falls, the focus box's top
};

TEST_P(LightingRenderTest, TheFocusCastsOntoTheFloorAndOnlyTheFocusCasts) {
    camera_ = MakeCamera({0, 12, 0}, {90, 0, 0}, Color::Black());
    RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    auto* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetEulerAngles({60, 0, 0});  // down, and toward +z
    ShadowScene s;
    s.sun = sunObject->AddComponent<Light>();
    s.sun->intensity = 0.7f;
    MakeBox({0, -0.5f, 0}, {40, 1, 40}, Lit(Color::White()));
    s.focus = GameObject::Create("Runner");
    MeshRenderer* body = MakeBox({-2, 2, 0}, Vec3(1), Lit(Color::White()));
    body->transform().SetParent(&s.focus->transform());
    MakeBox({2, 2, 0}, Vec3(1), Lit(Color::White()));
    // A box's centre 2 up is carried 2 / tan 60° along +z on its way to the floor.
    const Vec3 light = sunObject->transform().forward();
    const float reach = 2 / -light.y;
    s.focusShadow = Vec3(-2, 0, 0) + Vec3(light.x, 0, light.z) * reach;
    s.otherShadow = Vec3(2, 0, 0) + Vec3(light.x, 0, light.z) * reach;
    s.focusTop = {-2, 2.5f, 0};

    Frames(2);
    const Rgb openFloor = AtWorld(s.focusShadow), otherFloor = AtWorld(s.otherShadow), topAlone = AtWorld(s.focusTop);
    const int drawsWithout = renderer().stats().drawCalls;
    ASSERT_EQ(openFloor, otherFloor) << "no focus: neither box shades the floor";

    s.sun->shadowFocus = &s.focus->transform();
    Frames(2);
    EXPECT_LT(Brightness(AtWorld(s.focusShadow)), Brightness(openFloor) - 150) << "the focus's shadow on the floor";
    EXPECT_PRED3(Near, AtWorld(s.otherShadow), openFloor, 3) << "a box outside the focus casts nothing";
    EXPECT_PRED3(Near, AtWorld(s.focusTop), topAlone, 3) << "the focus's side in the sun stays clear of its own map";
    EXPECT_EQ(renderer().stats().drawCalls, drawsWithout + 1) << "the shadow map is one draw";

    // More casters under the focus cost nothing more; the map follows them where they go.
    MeshRenderer* arm = MakeBox({-3, 2, 0}, Vec3(0.5f), Lit(Color::White()));
    arm->transform().SetParent(&s.focus->transform());
    s.focus->transform().SetPosition({0, 0, -4});
    Frames(2);
    EXPECT_EQ(renderer().stats().drawCalls, drawsWithout + 1);
    EXPECT_PRED3(Near, AtWorld(s.focusShadow), openFloor, 3) << "the shadow left with its caster";
    const int full = Brightness(AtWorld(s.focusShadow + Vec3(0, 0, -4)));
    EXPECT_LT(full, Brightness(openFloor) - 150);

    // Strength scales the darkening; no shadows, or a strength of 0, is no map at all.
    s.sun->shadowStrength = 0.5f;
    Frames(2);
    const int half = Brightness(AtWorld(s.focusShadow + Vec3(0, 0, -4)));
    EXPECT_GT(half, full + 80);
    EXPECT_LT(half, Brightness(openFloor) - 80);
    for (auto off : {+[](Light& l) { l.shadows = false; }, +[](Light& l) { l.shadowStrength = 0; }}) {
        s.sun->shadows = true;
        s.sun->shadowStrength = 1;
        off(*s.sun);
        Frames(2);
        EXPECT_PRED3(Near, AtWorld(s.focusShadow + Vec3(0, 0, -4)), openFloor, 3);
        EXPECT_EQ(renderer().stats().drawCalls, drawsWithout);
    }
}

TEST_P(LightingRenderTest, ARimLightsTheSilhouetteInItsColourAndLeavesTheFacingSideAndOthersAlone) {
    // Two spheres side by side against black, lit from the camera; only the left one asks for a
    // red rim, through its renderer's own values over the shared material.
    camera_ = MakeCamera({0, 0, -8}, {0, 0, 0}, Color::Black());
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 0.6f;  // along +z, as the camera looks
    static auto sphere = std::make_shared<Mesh>(primitives::Sphere(1, 48, 32));
    auto grey = Lit({0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* spheres[2];
    for (int i = 0; i < 2; ++i) {
        spheres[i] = GameObject::Create("Ball")->AddComponent<MeshRenderer>();
        spheres[i]->mesh = sphere;
        spheres[i]->SetSharedMaterial(grey);
        spheres[i]->transform().SetPosition({i == 0 ? -1.3f : 1.3f, 0, 0});
    }
    // Points on each ball seen face-on and seen almost edge-on (its top, 0.95 of the way out).
    auto facing = [](float x) { return Vec3(x, 0, -1); };
    auto edge = [](float x) { return Vec3(x, 0.95f, -std::sqrt(1 - 0.95f * 0.95f)); };
    Frames(2);
    const Rgb leftFace = AtWorld(facing(-1.3f)), leftEdge = AtWorld(edge(-1.3f)), rightEdge = AtWorld(edge(1.3f));

    spheres[0]->propertyBlock.SetColor("_RimColor", {1, 0, 0, 1});
    spheres[0]->propertyBlock.SetFloat("_RimPower", 2);
    Frames(2);
    const Rgb rimmed = AtWorld(edge(-1.3f));
    EXPECT_GT(rimmed.r, leftEdge.r + 60) << "the edge catches the rim";
    EXPECT_NEAR(rimmed.g, leftEdge.g, 6) << "in the rim's own colour";
    EXPECT_PRED3(Near, AtWorld(facing(-1.3f)), leftFace, 4) << "the side facing the viewer takes none";
    EXPECT_PRED3(Near, AtWorld(edge(1.3f)), rightEdge, 3) << "a ball without a rim stays as it was";

    spheres[0]->propertyBlock.SetFloat("_RimPower", 0);  // a power of 0 is no rim
    Frames(2);
    EXPECT_PRED3(Near, AtWorld(edge(-1.3f)), leftEdge, 3);
}

INSTANTIATE_TEST_SUITE_P(Contexts, LightingRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

}  // namespace
}  // namespace render_test
