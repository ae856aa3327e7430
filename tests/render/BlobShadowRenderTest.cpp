// The blob shadows under things on the road: dark at the centre, clear past the rim, and all of
// them in view one draw however many other see-through things stand between them.
#include "RenderFixture.h"
#include "content/art/BlobShadow.h"
#include "engine/render/Light.h"

using namespace engine;

namespace render_test {
namespace {

TEST_F(RenderTest, BlobShadowsDarkenTheGroundUnderThemAndShareOneDraw) {
    // Looking straight down at a white floor.
    auto setUp = [&](int shadows) {
        Start(false);
        MakeCamera({0, 10, 0}, {90, 0, 0}, Color::Black());
        RenderSettings::ambientLight = Color::White();
        MakeBox({0, -0.5f, 0}, {40, 1, 40}, Lit(Color::White()));
        // Flat see-through tiles on the floor, as far from the camera as some shadows are and
        // nearer than others: far to near, they stand between the shadows.
        for (float x : {-0.5f, 0.0f, 0.5f})
            MakeBox({x, 0.02f, 1.5f}, {0.3f, 0.04f, 0.3f}, Lit({1, 0, 0, 0.5f}, BlendMode::Alpha));
        for (int i = 0; i < shadows; ++i)
            content::art::AddBlobShadow(nullptr, {0.8f, 0.8f}, {-2.0f + static_cast<float>(i), 0, 0});
        Frames(2);
    };
    setUp(1);
    const int oneShadow = renderer().stats().drawCalls;
    // The shadow at (-2, 0) on a floor seen from 10 up: its centre is dark, a unit away (twice
    // its radius and more) is the white floor.
    const int px = static_cast<int>(std::lround(kHeight / (2 * 10 * std::tan(glm::radians(30.0f)))));
    auto screen = [&](float x, float z) { return std::pair{90 + static_cast<int>(x * static_cast<float>(px)), 160 + static_cast<int>(-z * static_cast<float>(px))}; };
    auto [cx, cy] = screen(-2, 0);
    auto [ox, oy] = screen(-2, -1);
    EXPECT_LT(At(cx, cy).r, 200) << "dark under the thing";
    EXPECT_GT(At(ox, oy).r, 245) << "clear past the rim";

    setUp(5);
    EXPECT_EQ(renderer().stats().drawCalls, oneShadow) << "five shadows cost what one does";
}

}  // namespace
}  // namespace render_test
