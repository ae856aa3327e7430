// The height fog's side of the work without a renderer: the far-plane corner rays it hands the
// fog material, the heights and colour it passes, and the plain copy without the shader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/frame/ScreenSpaceHeightFog.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;
using game::ScreenSpaceHeightFog;

namespace {

// The rays are not unit vectors: each runs from the camera to a corner of the far plane, so its
// forward part is the whole far distance. For 90 degrees, aspect 2 and far 10, half the height is
// 10 * tan 45 = 10 and half the width is 20, which makes the top-right ray (20, 10, 10).
TEST(HeightFogRaysTest, CornerRaysReachTheFarPlaneCornersSymmetricallyLookingStraightAhead) {
    struct Case {
        float fov, aspect, far;
    };
    const Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    for (Case c : {Case{60, 9.0f / 16.0f, 400}, Case{55, 1, 100}, Case{90, 2, 10}}) {
        SCOPED_TRACE(c.fov);
        auto rays = ScreenSpaceHeightFog::FarPlaneCorners(c.fov, c.aspect, c.far, right, up, forward);
        // The field of view is the full vertical angle in degrees, hence the half and the
        // conversion to radians; the width follows from the height through the aspect.
        float halfH = c.far * std::tan(c.fov * 0.5f * 3.14159265f / 180.0f), halfW = halfH * c.aspect;
        // Top-left, top-right, bottom-left, bottom-right.
        const Vec3 want[4] = {{-halfW, halfH, c.far}, {halfW, halfH, c.far}, {-halfW, -halfH, c.far}, {halfW, -halfH, c.far}};
        for (int i = 0; i < 4; ++i) testing_support::ExpectNear(rays[static_cast<size_t>(i)], want[i], 1e-3f, "corner " + std::to_string(i));
        // Straight ahead, rows 0 and 2 differ only in the sign of their up component.
        EXPECT_FLOAT_EQ(rays[0].x, rays[2].x);
        EXPECT_FLOAT_EQ(rays[0].z, rays[2].z);
        EXPECT_FLOAT_EQ(rays[0].y, -rays[2].y);
        EXPECT_FLOAT_EQ(rays[1].x, -rays[0].x);
    }
    // A turned camera turns its rays with it: every ray's forward part is the far distance.
    Quat turn = math::Euler({20, 35, 0});
    // The turned right and up axes are perpendicular to the turned forward axis, so the dot
    // product drops both and leaves the far distance of 50 for all four rays.
    auto rays = ScreenSpaceHeightFog::FarPlaneCorners(60, 0.5f, 50, turn * right, turn * up, turn * forward);
    for (const Vec3& r : rays) EXPECT_NEAR(glm::dot(r, turn * forward), 50.0f, 1e-3f);

    Mat4 m = ScreenSpaceHeightFog::ViewPortRay(rays);
    for (int row = 0; row < 4; ++row) {
        // glm indexes a matrix by column first, so row r is gathered as m[0][r], m[1][r], m[2][r].
        // Each ray lies along a row, not down a column.
        testing_support::ExpectNear(Vec3(m[0][row], m[1][row], m[2][row]), rays[static_cast<size_t>(row)], 1e-5f, "row " + std::to_string(row));
        EXPECT_EQ(m[3][row], 0.0f) << "fourth component of row " << row;
    }
}

class HeightFogTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The blit function holds references to locals of the test body, which are gone by now,
        // and it and the shader are registered through static calls, so both are undone before the
        // engine is taken down.
        Graphics::SetBlitFunction(nullptr);
        Shader::Unregister(ScreenSpaceHeightFog::kShader);
        EngineTest::TearDown();
    }
    struct Blit {
        const Material* material = nullptr;
        int count = 0;
    };
    // A test that wants a material registers the shader before calling this, because postEffectMat
    // is checked as soon as it returns. The heights and the colour are set after AddComponent, so
    // the fog has to read them when it renders.
    ScreenSpaceHeightFog* MakeFog() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->farClipPlane = 300;
        cam->aspectOverride = 0.5f;
        auto* fog = go->AddComponent<ScreenSpaceHeightFog>();
        fog->fogHeight = 2;
        fog->horizontalPlane = -1;
        fog->fogColor = {0.2f, 0.4f, 0.6f, 1};
        return fog;
    }
};

TEST_F(HeightFogTest, WithoutItsShaderTheFogIsAPlainCopy) {
    Blit heard;
    Graphics::SetBlitFunction([&](const RenderTexture&, RenderTexture&, const Material* m) {
        heard.material = m;
        ++heard.count;
    });
    ScreenSpaceHeightFog* fog = MakeFog();
    EXPECT_EQ(fog->postEffectMat, nullptr) << "no renderer registered the shader";
    EXPECT_EQ(Camera::main()->depthTextureMode, Camera::DepthTextureMode::Depth);
    RenderTexture source{1, 10, 10}, destination{0, 10, 10};
    fog->OnRenderImage(source, destination);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.material, nullptr);
}

TEST_F(HeightFogTest, WithItsShaderTheMaterialGetsTheRaysHeightsAndColour) {
    Shader::Register(ScreenSpaceHeightFog::kShader);
    Blit heard;
    Graphics::SetBlitFunction([&](const RenderTexture&, RenderTexture&, const Material* m) {
        heard.material = m;
        ++heard.count;
    });
    ScreenSpaceHeightFog* fog = MakeFog();
    ASSERT_NE(fog->postEffectMat, nullptr);
    EXPECT_EQ(fog->postEffectMat->shader, "PLN/volume fog");
    auto made = fog->postEffectMat;
    // Switching off and on takes the component through being enabled a second time; the same
    // pointer afterwards shows that the material is reused.
    fog->SetEnabled(false);
    fog->SetEnabled(true);
    EXPECT_EQ(fog->postEffectMat, made) << "made once and kept";

    RenderTexture source{1, 10, 10}, destination{0, 10, 10};
    fog->OnRenderImage(source, destination);
    ASSERT_EQ(heard.material, made.get());
    EXPECT_FLOAT_EQ(made->GetFloat("_WorldFogHeight"), 1.0f) << "height + plane";
    EXPECT_FLOAT_EQ(made->GetFloat("_FogHeight"), 2.0f);
    EXPECT_EQ(made->GetColor("_FogColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
    Mat4 rays = made->GetMatrix("_ViewPortRay", Mat4(0.0f));
    // Row 1 is the top-right corner: right, up and 300 ahead for this camera.
    float halfH = 300 * std::tan(30 * 3.14159265f / 180.0f);
    // Half the height is 300 * tan 30, about 173.2, and the aspect of 0.5 makes half the width
    // 86.6, so this row should read (86.6, 173.2, 300).
    testing_support::ExpectNear(Vec3(rays[0][1], rays[1][1], rays[2][1]), Vec3(halfH * 0.5f, halfH, 300), 1e-2f);
}

}  // namespace
