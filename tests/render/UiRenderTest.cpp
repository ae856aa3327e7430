// The UI pass: CJK glyphs from the atlas, alignment, wrapping and truncation, rich-text colour
// runs, filled and sliced images, canvas order, and batching, read back from the picture.
#include <algorithm>

#include "RenderFixture.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace render_test {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};


// Measures what the UI pass drew by scanning pixels, with black as the empty background. Boxes
// include their lower edges and exclude their upper ones, and y grows upwards, so a larger y is
// nearer the top of the screen.
class UiRenderTest : public RenderTest {
protected:
    // Rows and columns with ink, for extents.
    Box Ink(const Box& area) const {
        // Starts inside out, so the first inked pixel sets all four edges: one at (5, 7) gives {5,
        // 7, 6, 8}. With no ink the box stays inverted.
        Box b{area.x1, area.y1, area.x0, area.y0};
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x)
                if (!Near(At(x, y), kBlack, 24)) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x + 1);
                    b.y1 = std::max(b.y1, y + 1);
                }
        return b;
    }
    static constexpr Box kScreen{0, 0, kWidth, kHeight};
};

TEST_F(UiRenderTest, ChineseTextPutsGlyphPixelsInsideItsRectOnly) {
    Transform* canvas = MakeCanvas();
    MakeText(canvas, {10, 140, 170, 180}, "天使与恶魔", 28, Color::White());
    Frames(1);
    int inside = CountNot({10, 140, 170, 180}, kBlack);
    EXPECT_GT(inside, 300) << "five CJK glyphs at 28 px";
    // The margin of 2 px forgives soft glyph edges; ink beyond it makes the two counts differ.
    EXPECT_EQ(CountNot(kScreen, kBlack) - CountNot({8, 138, 172, 182}, kBlack), 0) << "ink outside the text's rect";
    Box ink = Ink(kScreen);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 90, 4) << "centred";
    EXPECT_NEAR(ink.x1 - ink.x0, 5 * 28, 10) << "five full-width glyphs";
    EXPECT_GT(CountNear({10, 140, 170, 180}, kWhite, 10), 100) << "solid glyph strokes";
}

TEST_F(UiRenderTest, AlignmentPlacesTheTextInItsRect) {
    Transform* canvas = MakeCanvas();
    Text* text = MakeText(canvas, {10, 60, 170, 260}, "天使", 24, Color::White());
    struct Case { TextAnchor anchor; float x, y; };
    // The rect spans x 10 to 170 and y 60 to 260, and two 24 px glyphs make a block of about 48 ×
    // 24. Its centre thus lies 24 px in from the left or right edge (34, 146) and 12 px in from
    // the top or bottom (248, 72).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 34, 248},   {TextAnchor::UpperCenter, 90, 248}, {TextAnchor::UpperRight, 146, 248},
        {TextAnchor::MiddleLeft, 34, 160},  {TextAnchor::MiddleCenter, 90, 160}, {TextAnchor::MiddleRight, 146, 160},
        {TextAnchor::LowerLeft, 34, 72},    {TextAnchor::LowerCenter, 90, 72},  {TextAnchor::LowerRight, 146, 72},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        Frames(1);
        Vec2 centre = InkCentre(kScreen, kBlack);
        EXPECT_NEAR(centre.x, c.x, 6) << static_cast<int>(c.anchor);
        EXPECT_NEAR(centre.y, c.y, 6) << static_cast<int>(c.anchor);
    }
}

TEST_F(UiRenderTest, LongTextWrapsOrOverflowsAndTruncates) {
    Transform* canvas = MakeCanvas();
    Text* text = MakeText(canvas, {40, 100, 140, 260}, "天使与恶魔天使与恶魔天使与恶魔", 20, Color::White(),
                          TextAnchor::UpperLeft);
    Frames(1);
    Box wrapped = Ink(kScreen);
    EXPECT_LE(wrapped.x1, 141) << "wrapped lines stay within the width";
    EXPECT_GE(wrapped.x0, 40);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * 20) << "fifteen glyphs of 20 px in 100 px make at least three lines";

    // Unwrapped, the fifteen glyphs need about 300 px from x 40, far past the rect's right edge at
    // 140, while the height falls back to a single line.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    Frames(1);
    Box overflowing = Ink(kScreen);
    EXPECT_GT(overflowing.x1, 160) << "one long line runs past the rect";
    EXPECT_LT(overflowing.y1 - overflowing.y0, 30);

    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    text->text = "一\n二\n三\n四\n五\n六\n七\n八\n九\n十";
    struct Case { VerticalWrapMode mode; bool below; };
    for (Case c : {Case{VerticalWrapMode::Truncate, false}, Case{VerticalWrapMode::Overflow, true}}) {
        text->verticalOverflow = c.mode;
        Frames(1);
        // The rect's bottom is y 100, so the strip below 98 stays empty unless lines are drawn
        // outside it. Ten lines of 20 px need at least 200 px and the rect has 160.
        EXPECT_EQ(CountNot({0, 0, kWidth, 98}, kBlack) > 0, c.below) << "ten lines in a rect of about seven";
    }
}

TEST_F(UiRenderTest, RichTextColourTagColoursItsRun) {
    Transform* canvas = MakeCanvas();
    MakeText(canvas, {10, 140, 170, 180}, "<color=#FF0000>红红红</color>蓝蓝蓝", 24, {0, 0, 1, 1}, TextAnchor::MiddleLeft);
    Frames(1);
    constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};
    // Three 24 px glyphs take about 72 px, so the red run ends near x 82 and the blue one follows.
    // The boxes leave out 80 to 86, where the runs meet. A tag that took up width or leaked its
    // colour would put the wrong colour in a box.
    Box left{10, 140, 80, 180}, right{86, 140, 170, 180};
    EXPECT_GT(CountNear(left, kRed), 80) << "the tagged run is red";
    EXPECT_EQ(CountNear(right, kRed), 0);
    EXPECT_GT(CountNear(right, kBlue), 80) << "the rest keeps the text's colour";
    EXPECT_EQ(CountNear(left, kBlue), 0);
    EXPECT_EQ(Ink(kScreen).x1 > 80, true) << "both runs drawn on one line";
}

TEST_F(UiRenderTest, FilledImagesCoverTheirFraction) {
    Transform* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, {40, 120, 140, 220}, Color::White());
    image->type = Image::Type::Filled;
    using FM = Image::FillMethod;
    struct Case {
        const char* what;
        FM method;
        int origin;
        float amount;
        bool clockwise;
        int inX, inY, outX, outY;
    };
    // For straight fills origin 0 is left or bottom and 1 is right or top; for radial ones 0 is
    // bottom, 1 right and 2 top. The last case sweeps clockwise from the right through bottom and
    // left, leaving the upper right quadrant empty: (65, 195) is white and (115, 195) black.
    const Case cases[] = {
        {"left half", FM::Horizontal, 0, 0.5f, true, 60, 170, 120, 170},
        {"right half", FM::Horizontal, 1, 0.5f, true, 120, 170, 60, 170},
        {"bottom quarter", FM::Vertical, 0, 0.25f, true, 90, 130, 90, 170},
        {"top quarter", FM::Vertical, 1, 0.25f, true, 90, 210, 90, 170},
        {"radial from the top, clockwise", FM::Radial360, 2, 0.25f, true, 115, 195, 65, 195},
        {"radial from the top, anticlockwise", FM::Radial360, 2, 0.25f, false, 65, 195, 115, 195},
        {"radial from the bottom, half", FM::Radial360, 0, 0.5f, true, 65, 170, 115, 170},
        {"radial from the right, three quarters", FM::Radial360, 1, 0.75f, true, 65, 195, 115, 195},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        Frames(1);
        EXPECT_PRED3(Near, At(c.inX, c.inY), kWhite, 2) << c.what;
        EXPECT_PRED3(Near, At(c.outX, c.outY), kBlack, 2) << c.what;
        // The image is 100 × 100, so a quarter fill should ink about 2500 pixels, give or take
        // 250.
        EXPECT_NEAR(CountNot({40, 120, 140, 220}, kBlack), c.amount * 10000, 250) << c.what;
    }
    image->fillAmount = 0;
    Frames(1);
    EXPECT_EQ(CountNot(kScreen, kBlack), 0) << "nothing at fill 0";
}

TEST_F(UiRenderTest, SlicedRoundedSpritesKeepTheirCornersAtAnySize) {
    // A generated rounded rectangle, 32 px with 12 px corners, its border the corner size.
    auto rounded = Sprite::Create(
        "rounded", 32, 32,
        [](std::uint8_t* p, int w, int h) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Distance from the inner 8 × 8 core, taken at the pixel's centre. Pixel (0,
                    // 0) gives 11.5 on both axes, squares summing to 264.5 against 144, and is
                    // clear; (0, 16) gives 11.5 and 0, so 132.25, and is solid.
                    float qx = std::max(std::abs(x + 0.5f - 16) - 4, 0.0f), qy = std::max(std::abs(y + 0.5f - 16) - 4, 0.0f);
                    bool in = qx * qx + qy * qy <= 144;
                    std::uint8_t* px = p + (y * w + x) * 4;
                    px[0] = px[1] = px[2] = 255;
                    px[3] = in ? 255 : 0;
                }
        },
        Vec4(12, 12, 12, 12));
    Transform* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, {40, 130, 140, 190}, Color::White());
    image->sprite = rounded;
    struct Case { Image::Type type; bool nearCornerInked; };
    for (Case c : {Case{Image::Type::Sliced, true}, Case{Image::Type::Simple, false}}) {
        image->type = c.type;
        Frames(1);
        const char* what = c.type == Image::Type::Sliced ? "sliced" : "stretched";
        EXPECT_PRED3(Near, At(41, 131), kBlack, 8) << what << ": the very corner is cut away";
        EXPECT_PRED3(Near, At(90, 160), kWhite, 2) << what;
        EXPECT_PRED3(Near, At(41, 160), kWhite, 8) << what << ": the left edge is straight";
        // This pixel tells the two types apart. Sliced, it is 5.5 px from the corner circle's
        // centre on each axis, and 60.5 is under 144. Stretched by 3.125 and 1.875, it maps to
        // about (2.1, 3.5) in the sprite, where the squares sum to about 171, outside the curve.
        EXPECT_EQ(!Near(At(46, 136), kBlack, 60), c.nearCornerInked) << what << ": corner radius";
    }
    EXPECT_NE(rounded->textureId, 0u) << "the sprite knows its texture once uploaded";
}

TEST_F(UiRenderTest, CanvasOrderThenHierarchyDecidesWhatIsOnTop) {
    // The high canvas is made first, so drawing in creation order would leave green on top at (50,
    // 50); the sorting order has to win for red to show.
    Transform* high = MakeCanvas(5);
    Transform* low = MakeCanvas(0);
    MakeImage(high, {20, 20, 80, 80}, {1, 0, 0, 1});
    MakeImage(low, {20, 20, 80, 80}, {0, 1, 0, 1});
    MakeImage(low, {100, 20, 160, 80}, {0, 1, 0, 1});
    MakeImage(low, {100, 20, 160, 80}, {0, 0, 1, 1});  // a later sibling covers an earlier one
    Frames(1);
    EXPECT_PRED3(Near, At(50, 50), (Rgb{255, 0, 0}), 1) << "the higher sorting order is on top";
    EXPECT_PRED3(Near, At(130, 50), (Rgb{0, 0, 255}), 1);
}

TEST_F(UiRenderTest, AWholeScreenOfImagesAndTextIsOneDraw) {
    Transform* canvas = MakeCanvas();
    auto rounded = Sprite::Create("r", 16, 16, [](std::uint8_t* p, int w, int h) { std::fill(p, p + w * h * 4, 200); },
                                  Vec4(4, 4, 4, 4));
    for (int i = 0; i < 20; ++i) {
        int y = 10 + i * 15;
        Image* back = MakeImage(canvas, {5, y, 175, y + 14}, {0.2f, 0.3f, 0.8f, 1});
        if (i % 2) {
            back->sprite = rounded;
            back->type = Image::Type::Sliced;
        }
        MakeText(canvas, {5, y, 175, y + 14}, i % 2 ? "第" + std::to_string(i) + "关 <color=#FFD54F>天堂</color>" : "地狱", 12,
                 Color::White());
    }
    Frames(2);
    // Plain images, sliced sprites and rich text are interleaved, so the count stays at one only
    // if switching between them does not break the batch. The equal total shows that nothing
    // besides the UI drew.
    EXPECT_EQ(renderer().stats().uiDrawCalls, 1);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
}

}  // namespace
}  // namespace render_test
