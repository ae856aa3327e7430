// Camera maths: viewport and screen projection, the far and near planes, the GL matrices
// agreeing with ours, picking rays, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// Places cameras at known poses, projects points through them and compares the results with values
// worked out by hand. The fixture sets the screen to 1080×1920 before each test and puts the old
// size back afterwards, because projection takes its aspect from the shared Screen. MakeCamera
// fixes a 60° view with clip planes at 0.5 and 200, so half the view height at distance d is d·tan
// 30°. The projection tests also check conversions against each other, there and back. The last
// tests cover the choice of main camera and the image effects, which depend on tags, enabled flags
// and the blit function held by Graphics.
class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The old size has to be read before SetResolution replaces it, or TearDown would have
        // nothing to restore.
        savedWidth_ = Screen::width();
        savedHeight_ = Screen::height();
        Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the base fixture is torn down with the screen
        // as it found it.
        Screen::SetResolution(savedWidth_, savedHeight_);
        EngineTest::TearDown();
    }
    // Leaves the object untagged although it is named "Main Camera"; the test of main() relies on
    // that. The camera belongs to its game object, so a test gets rid of it by destroying the
    // object.
    Camera* MakeCamera(const Vec3& position, const Vec3& euler) {
        auto* go = GameObject::Create("Main Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 200;
        return cam;
    }
    int savedWidth_ = 0, savedHeight_ = 0;
};

TEST_F(CameraTest, WorldToViewportPointTable) {
    // Portrait 1080×1920: at 10 units the view is 2·10·tan 30° tall and 9/16 of that wide.
    const float halfH = 10 * std::tan(glm::radians(30.0f)), halfW = halfH * 1080.0f / 1920.0f;
    // In viewport, x and y run from 0 to 1 across the screen, while z is the distance in front of
    // the camera in world units.
    struct Case {
        const char* name;
        Vec3 camPos, camEuler, world, viewport;
    };
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, halfH, 10}, {0.5f, 1, 10}},
        {"bottom edge", {0, 0, 0}, {0, 0, 0}, {0, -halfH, 10}, {0.5f, 0, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {halfW, 0, 10}, {1, 0.5f, 10}},
        {"left edge", {0, 0, 0}, {0, 0, 0}, {-halfW, 0, 10}, {0, 0.5f, 10}},
        {"top-right corner", {0, 0, 0}, {0, 0, 0}, {halfW, halfH, 10}, {1, 1, 10}},
        // Turned to face +x from (10, 0, 0): its right is -z, and depth is along +x.
        {"turned, centre", {10, 0, 0}, {0, 90, 0}, {20, 0, 0}, {0.5f, 0.5f, 10}},
        {"turned, right edge", {10, 0, 0}, {0, 90, 0}, {20, 0, -halfW}, {1, 0.5f, 10}},
        // Pitched down 90°: looking at the ground, screen-up is +z.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, halfH}, {0.5f, 1, 10}},
    };
    // At 10 units halfH is about 5.774 and halfW about 3.248, so a world point of (3.248, 5.774,
    // 10) from the unturned camera has to land on viewport (1, 1, 10).
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera(c.camPos, c.camEuler);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        // The same point in pixels: viewport (1, 1, 10) becomes (1080, 1920, 10), with depth left
        // unscaled. The looser tolerance is needed because a viewport error grows by up to 1920
        // times here.
        ExpectNear(cam->WorldToScreenPoint(c.world), {c.viewport.x * 1080, c.viewport.y * 1920, c.viewport.z}, 0.05f);
        // And back again, from viewport (with depth) to the world point.
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
        // Running a frame after Destroy lets the removal go through, so cameras do not pile up
        // from row to row.
        Destroy(&cam->gameObject());
        Frames(1);
    }
    // Behind the camera: negative depth tells callers not to draw a marker there.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Only the sign of z is checked, since x and y have no useful meaning behind the camera. The
    // second point is just 0.1 behind and off to the side, where a sign slip would be easiest to
    // miss.
    for (Vec3 behind : {Vec3{0, 0, -5}, Vec3{3, 2, -0.1f}, Vec3{-50, 0, -100}})
        EXPECT_LT(cam->WorldToViewportPoint(behind).z, 0);
}

TEST_F(CameraTest, FarAndNearPlanesMapToTheEndsOfTheDepthRangeInBothConventions) {
    // Moved and turned on two axes, so a view matrix that lost its translation or mixed up its
    // rotations would show.
    Camera* cam = MakeCamera({1, 2, 3}, {10, 30, 0});
    const Mat4 ours = cam->ProjectionMatrix() * cam->ViewMatrix();
    const Mat4 gl = cam->ProjectionMatrixGL() * cam->ViewMatrixGL();
    const Vec3 forward = cam->transform().forward(), origin = cam->transform().position();
    struct Case { float distance, ndcZ; };
    // Depth after the divide runs from -1 at the near plane (0.5) to 1 at the far plane (200).
    for (Case c : {Case{cam->farClipPlane, 1}, Case{cam->nearClipPlane, -1}}) {
        Vec4 p(origin + forward * c.distance, 1);
        Vec4 clip = ours * p;
        EXPECT_NEAR(clip.z / clip.w, c.ndcZ, 1e-4f);
        EXPECT_NEAR(clip.w, c.distance, 1e-3f);  // w is the depth, positive in front
        Vec4 clipGL = gl * p;
        // Compared before the divide by w, so the two pipelines must agree in all four components.
        // A pair that differed only in overall sign would still match after dividing.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(clipGL[i], clip[i], 1e-3f);
    }
    // GL's eye space looks down -z; ours looks down +z.
    Vec4 ahead(origin + forward * 5.0f, 1);
    EXPECT_NEAR((cam->ViewMatrix() * ahead).z, 5, 1e-4f);
    EXPECT_NEAR((cam->ViewMatrixGL() * ahead).z, -5, 1e-4f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughWhatTheyPoint) {
    Camera* cam = MakeCamera({0, 5, -10}, {20, 0, 0});
    // The middle of the viewport is the one place where the ray runs straight along forward, so
    // its origin is exactly nearClipPlane (0.5) ahead of the camera.
    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(centre.direction, cam->transform().forward());
    ExpectNear(centre.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane);
    for (Vec2 vp : {Vec2{0, 0}, Vec2{1, 1}, Vec2{0.25f, 0.8f}}) {
        Ray ray = cam->ViewportPointToRay(vp);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // 37 is an arbitrary distance: every point along the ray must project back to the viewport
        // point it was made from. Depth is not compared, because a ray toward a corner is slanted
        // and gains less than 37 in depth.
        Vec3 hit = cam->WorldToViewportPoint(ray.GetPoint(37));
        EXPECT_NEAR(hit.x, vp.x, 1e-4f);
        EXPECT_NEAR(hit.y, vp.y, 1e-4f);
        // The same point given in pixels, for example (0.25, 0.8) as (270, 1536), must give the
        // same direction.
        Ray fromScreen = cam->ScreenPointToRay({vp.x * 1080, vp.y * 1920});
        ExpectNear(fromScreen.direction, ray.direction);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessOverridden) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
    Screen::SetResolution(1920, 1080);
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-6f);
    // The field of view is vertical, so a wider screen shows more to the sides: the right edge at
    // 10 units moves out from about 3.25 to 10.26.
    EXPECT_NEAR(cam->WorldToViewportPoint({10 * std::tan(glm::radians(30.0f)) * 1920.0f / 1080.0f, 0, 10}).x, 1, 1e-4f);
    cam->aspectOverride = 2;
    EXPECT_EQ(cam->aspect(), 2);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A name of "Main Camera" is not enough; without the tag there is no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The later camera is tagged first, and the earlier one is then switched off and on, so a
    // lookup that went by either of those orders would return second.
    second->gameObject().SetTag("MainCamera");
    first->gameObject().SetTag("MainCamera");
    // Creation order decides, not the order they were tagged or enabled.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules its camera out even though the component itself is still
    // enabled.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    untagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), untagged);
    Destroy(&untagged->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ImageEffectsAreCollectedInComponentOrderAndBlitWithoutABackendIsHarmless) {
    // Counts its calls and passes the picture on through Graphics::Blit, which lets the test tell
    // an effect that ran from a blit that reached a renderer.
    struct Invert : ImageEffect {
        COMPONENT_CLONE(Invert)
        int calls = 0;
        void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
            ++calls;
            Graphics::Blit(source, destination);
        }
    };
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    auto* a = cam->gameObject().AddComponent<Invert>();
    auto* b = cam->gameObject().AddComponent<Invert>();
    std::vector<ImageEffect*> effects;
    cam->CollectImageEffects(effects);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], a);
    b->SetEnabled(false);
    // The vector still holds two entries from the first call. A size of 1 afterwards shows that
    // the list is replaced, not added to, and that the disabled effect is left out.
    cam->CollectImageEffects(effects);
    ASSERT_EQ(effects.size(), 1u);

    RenderTexture src{1, 64, 64}, dst{2, 64, 64};
    effects[0]->OnRenderImage(src, dst);  // no renderer installed: nothing happens
    int blits = 0;
    // The function is kept by Graphics beyond this call and captures blits by reference, so it has
    // to be cleared before the test returns.
    Graphics::SetBlitFunction([&](const RenderTexture& s, RenderTexture& d, const Material*) {
        EXPECT_EQ(s.id, 1u);
        EXPECT_EQ(d.id, 2u);
        ++blits;
    });
    effects[0]->OnRenderImage(src, dst);
    Graphics::SetBlitFunction(nullptr);
    EXPECT_EQ(blits, 1);
    // The effect ran both times, but only the call made with a blit function installed was counted
    // in blits.
    EXPECT_EQ(a->calls, 2);
}

}  // namespace
