// The glyph atlas under text that changes size: a card popping in or folding away scales its
// text through every size in between. The atlas must not fill up with a glyph set per size
// (pages pile up, the UI splits into more draws), and the text must be as crisp as ever once
// it holds still.
#include <algorithm>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/gl/Atlas.h"
#include "engine/gl/Font.h"

using namespace engine;

namespace render_test {
namespace {

// Forty different characters: a scaled block of them is a lot of glyphs at every size.
const std::string kStory = "她在菜市场卖了三十年豆腐秤从来只多不少谁家揭不开锅都能赊账可她至死没原谅离家出走的儿子连他寄回";
constexpr Rgb kBack{40, 60, 90};

class GlyphAtlasTest : public RenderTest {
protected:
    // Images and texts in turn, so that glyphs pushed onto a page of their own would cost a
    // draw for every switch between the two. Returns the text that the test scales.
    Text* BuildScene() {
        MakeCamera({0, 0, -10}, {0, 0, 0}, Color(kBack.r / 255.0f, kBack.g / 255.0f, kBack.b / 255.0f, 1));
        Transform* canvas = MakeCanvas();
        MakeImage(canvas, {10, 250, 170, 310}, Color(0.9f, 0.7f, 0.2f, 1));
        MakeText(canvas, {10, 250, 170, 310}, "天使恶魔", 24, Color::White());
        MakeImage(canvas, {20, 120, 160, 240}, Color(0.2f, 0.5f, 0.9f, 1));
        Text* story = MakeText(canvas, {20, 120, 160, 240}, kStory, 18, Color::White());
        MakeImage(canvas, {10, 10, 170, 60}, Color(0.8f, 0.2f, 0.3f, 1));
        MakeText(canvas, {10, 10, 170, 60}, "关卡 5", 30, Color::White());
        return story;
    }
    // The width of the story's ink, in pixels, over its rows.
    int InkWidth() const {
        int lo = kWidth, hi = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Near(At(x, y), {255, 255, 255}, 60) && y > 70 && y < 245) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi - lo;
    }
    // Pixels of the story's box inked at full strength: a glyph copied texel for texel has
    // many, one scaled down from a larger raster few.
    int CrispPixels() const { return CountNear({20, 120, 160, 240}, {255, 255, 255}, 6); }
};

TEST_F(GlyphAtlasTest, TextScaledThroughManySizesStaysOnOnePageInTheSameDrawsAndRestsCrisp) {
    Text* story = BuildScene();
    Frames(2);
    const std::vector<std::uint8_t> rest = pixels_;
    const int restDraws = renderer().stats().drawCalls;
    const int restGlyphs = renderer().stats().atlasGlyphs;
    ASSERT_EQ(renderer().stats().atlasPages, 1);
    // Down to almost nothing, up to eight times its size and back: 1.2 to 144 px, a new size
    // nearly every frame; even one glyph set per size step is more than a page holds.
    RectTransform* rect = story->GetComponent<RectTransform>();
    int worstDraws = 0, worstPages = 0, worstGlyphs = 0;
    for (int f = 0; f <= 480; ++f) {
        const float t = static_cast<float>(f) / 480;
        const float scale = t < 0.5f ? 0.07f + 7.93f * (t * 2) : 8 - 7 * ((t - 0.5f) * 2);
        rect->transform().SetLocalScale(Vec3(scale, scale, 1));
        Frames(1);
        worstDraws = std::max(worstDraws, renderer().stats().drawCalls);
        worstPages = std::max(worstPages, renderer().stats().atlasPages);
        worstGlyphs = std::max(worstGlyphs, renderer().stats().atlasGlyphs);
    }
    EXPECT_EQ(worstPages, 1) << "the atlas gives back old sizes rather than open another page";
    EXPECT_EQ(worstDraws, restDraws) << "the draws stay flat while the text scales";
    EXPECT_LT(worstGlyphs, 40 * restGlyphs) << "no glyph set kept for every size";

    // Scaled, the text is drawn that much narrower, whatever size its glyphs came from.
    rect->transform().SetLocalScale(Vec3(1, 1, 1));
    Frames(2);
    const int restWidth = InkWidth();
    rect->transform().SetLocalScale(Vec3(0.6f, 0.6f, 1));
    Frames(1);
    rect->transform().SetLocalScale(Vec3(0.61f, 0.61f, 1));  // moving: drawn from a size step
    Frames(1);
    EXPECT_NEAR(InkWidth(), restWidth * 0.61f, restWidth * 0.06f);

    // Still again at its own size: the very pixels of a text that never moved, and sharper
    // than the same size drawn from a size step while it moves.
    rect->transform().SetLocalScale(Vec3(1, 1, 1));
    Frames(3);
    EXPECT_EQ(pixels_, rest) << "as before the animation";
    const int crispAtRest = CrispPixels();
    rect->transform().SetLocalScale(Vec3(1.0005f, 1.0005f, 1));
    Frames(1);
    const int crispMoving = CrispPixels();
    EXPECT_GT(crispAtRest, crispMoving * 4) << "rasterised at its own size at rest (" << crispAtRest
                                                << " fully inked pixels), not scaled from a step (" << crispMoving << ")";
}

TEST_F(RenderTest, AFullAtlasGivesBackGlyphsUnusedThisFrameAndKeepsTheseInPlace) {
    gl::Font font;
    std::string error;
    ASSERT_TRUE(font.Load(gl::Font::DefaultPath(), error)) << error;
    gl::Atlas atlas(font, 512);  // room for a few hundred small glyphs
    const std::u32string kept = U"天使恶魔关卡";
    std::vector<gl::TexRegion> keptAt;
    size_t entriesEarly = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        if (frame == 200) entriesEarly = atlas.shelfEntries();
        atlas.BeginFrame();
        std::vector<gl::TexRegion> used;
        for (char32_t c : kept) used.push_back(atlas.GetGlyph(c, 20).region);
        // Ten characters at a size not seen before, every frame.
        for (int i = 0; i < 10; ++i) used.push_back(atlas.GetGlyph(U"她在菜市场卖了三十年"[i], 8 + frame % 40).region);
        if (frame == 0) keptAt.assign(used.begin(), used.begin() + static_cast<long>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(used[i].u0, keptAt[i].u0) << "frame " << frame << ": a glyph drawn every frame stays where it is";
        // Nothing asked for in a frame is handed to another glyph in the same frame.
        for (size_t i = 0; i < used.size(); ++i)
            for (size_t j = i + 1; j < used.size(); ++j) {
                const gl::TexRegion &a = used[i], &b = used[j];
                const bool apart = a.texture != b.texture || a.u1 <= b.u0 || b.u1 <= a.u0 || a.v0 <= b.v1 || b.v0 <= a.v1;
                ASSERT_TRUE(apart) << "frame " << frame << ": glyphs " << i << " and " << j << " share texels";
            }
        ASSERT_EQ(atlas.pageCount(), 1) << "frame " << frame;
    }
    EXPECT_GT(atlas.shelvesEvicted(), 0) << "the page filled and old sizes were given back";
    EXPECT_LE(atlas.shelfEntries(), entriesEarly + 8) << "given-back shelves are reused, not piled up";

    // A single frame that needs more than a page gets a second one; nothing of it is evicted.
    atlas.BeginFrame();
    std::vector<gl::TexRegion> big;
    for (char32_t c : U"她在菜市场卖了三十年豆腐秤从来只多少谁家揭开锅都能赊账可至死") big.push_back(atlas.GetGlyph(c, 100).region);
    EXPECT_GT(atlas.pageCount(), 1);
    for (size_t i = 0; i < big.size(); ++i)
        for (size_t j = i + 1; j < big.size(); ++j) {
            const gl::TexRegion &a = big[i], &b = big[j];
            EXPECT_TRUE(a.texture != b.texture || a.u1 <= b.u0 || b.u1 <= a.u0 || a.v0 <= b.v1 || b.v0 <= a.v1);
        }
}

TEST(AtlasSizeSteps, StepsAreExactWhenSmallAtMostTenPercentApartAndNeverSmaller) {
    int distinct = 0, last = 0;
    for (int px = 1; px <= 512; ++px) {
        const int step = gl::Atlas::SizeStep(px);
        ASSERT_GE(step, px);
        ASSERT_LE(step, std::max(px + 1, px * 11 / 10 + 1)) << px;
        if (px <= 16) {
            EXPECT_EQ(step, px);
        }
        ASSERT_EQ(gl::Atlas::SizeStep(step), step) << "a step is its own step";
        distinct += step != last;
        last = step;
    }
    EXPECT_LT(distinct, 90) << "a few dozen sizes, not one per pixel";
}

}  // namespace
}  // namespace render_test
