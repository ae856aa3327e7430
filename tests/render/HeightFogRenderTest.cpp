// The height fog through the real shader (on desktop GL and GLES 3.0), and the debug overlay
// through our own ImGui backend: both read back from the offscreen picture.
#include <imgui.h>

#include "RenderFixture.h"
#include "engine/debugui/DebugUi.h"
#include "engine/render/Light.h"
#include "game/frame/ScreenSpaceHeightFog.h"

using namespace engine;

namespace render_test {
namespace {

class HeightFogRenderTest : public RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Start(GetParam()); }

    // A red wall 50 ahead of a camera at the origin looking along +z, filling the view, under a
    // green fog whose band runs from y = -2 (full) to y = -1 (none).
    game::ScreenSpaceHeightFog* FoggedWall() {
        RenderSettings::ambientLight = Color::White();
        Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
        cam->farClipPlane = 100;
        MakeBox({0, 0, 50}, {400, 400, 1}, Lit({1, 0, 0, 1}));
        auto* fog = cam->gameObject().AddComponent<game::ScreenSpaceHeightFog>();
        fog->horizontalPlane = -2;
        fog->fogHeight = 1;
        fog->fogColor = {0, 1, 0, 1};
        return fog;
    }
};

TEST_P(HeightFogRenderTest, BelowTheHeightTheSceneTakesTheFogColourAndAboveItStaysPlain) {
    game::ScreenSpaceHeightFog* fog = FoggedWall();
    ASSERT_NE(fog->postEffectMat, nullptr) << "the renderer has the shader";
    Frames(2);
    // The wall is 50 away; the rows near the bottom look at it far below y = -2, the middle row
    // at y = 0 and the top rows far above.
    EXPECT_PRED3(Near, At(90, 10), (Rgb{0, 255, 0}), 3) << "deep under the band: all fog";
    EXPECT_PRED3(Near, At(90, 160), (Rgb{255, 0, 0}), 3) << "straight ahead, above the band";
    EXPECT_PRED3(Near, At(90, 310), (Rgb{255, 0, 0}), 3) << "high up";
    // Inside the band (y from -2 to -1 on the wall) the fog is partial: some of both.
    int mixed = 0;
    for (int y = 0; y < kHeight; ++y) {
        Rgb c = At(90, y);
        if (c.r > 30 && c.g > 30) ++mixed;
    }
    EXPECT_GT(mixed, 0) << "a band where the fog thins out";

    // Distance matters once the fog is given a start and an end: the wall is nearer than both.
    fog->fogStartDistance = 60;
    fog->fogEndDistance = 90;
    Frames(1);
    EXPECT_PRED3(Near, At(90, 10), (Rgb{255, 0, 0}), 3) << "nearer than the fog's start";

    // Without the material the effect copies the picture unchanged.
    fog->fogStartDistance = fog->fogEndDistance = 0;
    fog->postEffectMat.reset();
    Frames(1);
    EXPECT_PRED3(Near, At(90, 10), (Rgb{255, 0, 0}), 3);
    EXPECT_PRED3(Near, At(90, 310), (Rgb{255, 0, 0}), 3);
}

TEST_P(HeightFogRenderTest, TheSkyBelowTheHorizonFadesIntoTheFogAndAboveItDoesNot) {
    Camera* cam = MakeCamera({0, 1, 0}, {0, 0, 0}, Color::Black());
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->farClipPlane = 200;
    auto* fog = cam->gameObject().AddComponent<game::ScreenSpaceHeightFog>();
    fog->horizontalPlane = -20;
    fog->fogHeight = 10;
    fog->fogColor = {1, 0, 1, 1};
    Frames(1);
    // Nothing drawn: the far plane stands in for depth. Far below: fog; far above: sky.
    EXPECT_PRED3(Near, At(90, 5), (Rgb{255, 0, 255}), 3);
    EXPECT_FALSE(Near(At(90, 315), Rgb{255, 0, 255}, 60));
}

INSTANTIATE_TEST_SUITE_P(Contexts, HeightFogRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

// The overlay's window lands where ImGui put it (origin top-left), clipped to its own rectangle,
// over the game's UI.
TEST_F(RenderTest, TheDebugOverlayDrawsItsWindowsOverEverything) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0.2f, 1});
    Transform* canvas = MakeCanvas();
    MakeImage(canvas, {0, 0, kWidth, kHeight}, {0, 1, 0, 1});  // the game's UI, everywhere
    DebugUi& overlay = DebugUi::Install(eng());
    overlay.AddWindow([] {
        ImGui::SetNextWindowPos(ImVec2(20, 30));
        ImGui::SetNextWindowSize(ImVec2(100, 60));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 1, 1));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoDecoration);
        ImGui::TextUnformatted("调试 ok");
        ImGui::End();
        ImGui::PopStyleColor();
    });
    Frames(2);
    EXPECT_PRED3(Near, At(70, kHeight - 85), (Rgb{0, 255, 0}), 2) << "closed: only the game";
    overlay.SetOpen(true);
    Frames(3);
    // Window from x 20..120 and y 30..90 from the top: inside it, near the bottom-right corner.
    EXPECT_PRED3(Near, At(110, kHeight - 85), (Rgb{255, 0, 255}), 2);
    EXPECT_PRED3(Near, At(125, kHeight - 85), (Rgb{0, 255, 0}), 2) << "right of the window";
    EXPECT_PRED3(Near, At(110, kHeight - 95), (Rgb{0, 255, 0}), 2) << "below the window";
    EXPECT_GT(CountNot({22, kHeight - 88, 118, kHeight - 32}, Rgb{255, 0, 255}, 40), 10) << "the text has pixels";
}

}  // namespace
}  // namespace render_test
