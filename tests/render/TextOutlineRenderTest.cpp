// The dark rim around text drawn over the scene, for UI text and for text in the world: it
// shows around the glyphs when asked for and only then, it fades with the text, and it costs
// no draw call of its own.
#include "RenderFixture.h"

using namespace engine;

namespace render_test {
namespace {

constexpr Rgb kGrey{128, 128, 128};
const Color kRim{0.1f, 0.06f, 0.14f, 1};

TEST_F(RenderTest, OutlinedTextHasItsRimOnlyWhenAskedAndItFadesWithTheText) {
    const struct {
        const char* what;
        bool world;    // a TextMesh in front of the camera, else a UI text
        float width;   // the rim's width (0: none)
        float alpha;   // the text's own alpha
        bool rimSeen;
    } cases[] = {
        {"UI text, plain", false, 0, 1, false},
        {"UI text, outlined", false, 2, 1, true},
        {"UI text, outlined but faded out", false, 2, 0.01f, false},
        {"world text, plain", true, 0, 1, false},
        {"world text, outlined", true, 3, 1, true},
        {"world text, outlined but faded out", true, 3, 0.01f, false},
    };
    int plainDraws[2] = {-1, -1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(false);
        MakeCamera({0, 0, -10}, {0, 0, 0}, Color(0.5f, 0.5f, 0.5f, 1));
        const Box area{10, 120, 170, 200};
        if (c.world) {
            auto* text = GameObject::Create("Sign")->AddComponent<TextMesh>();
            text->text = "天使与恶魔";
            text->characterSize = 1.2f;
            text->color = {1, 1, 1, c.alpha};
            text->outlineWidth = c.width;
            text->outlineColor = kRim;
        } else {
            Transform* canvas = MakeCanvas();
            Text* text = MakeText(canvas, {10, 140, 170, 180}, "天使与恶魔", 28, {1, 1, 1, c.alpha});
            text->outlineWidth = c.width;
            text->outlineColor = kRim;
        }
        Frames(2);
        const int rim = CountNear(area, ToRgb(kRim), 40);
        const int ink = CountNear(area, {255, 255, 255}, 40);
        if (c.rimSeen) {
            EXPECT_GT(rim, 150) << "a rim around the glyphs";
            EXPECT_GT(ink, 100) << "the glyphs over their rim";
        } else {
            EXPECT_EQ(rim, 0);
        }
        if (c.alpha < 0.1f) {
            EXPECT_LT(CountNot(area, kGrey, 24), 5) << "nothing left of a faded text";
        }
        // The rim goes out in the text's own draws.
        int& plain = plainDraws[c.world ? 1 : 0];
        if (c.width == 0) {
            plain = renderer().stats().drawCalls;
        } else if (c.alpha == 1) {
            EXPECT_EQ(renderer().stats().drawCalls, plain);
        }
    }
}

}  // namespace
}  // namespace render_test
