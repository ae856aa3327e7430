// Rect layout under a canvas: anchors (point and stretched), pivot, offsets, nesting, the
// canvas scaler, and the Transform kept in step with the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "support/Expect.h"

using namespace engine;

namespace {

// Places elements with anchors, pivot, offsets and scale, and compares where they land with
// positions worked out by hand. Screen rects are in pixels from the lower left with y going up.
// Values are often read right after a setter, with no frame between, so layout has to be current
// on demand; frames are run where a test changes the resolution or the hierarchy. The tolerance
// absorbs rounding in the float arithmetic, and cases with uneven scales pass a wider one.
void ExpectRect(const ScreenRect& got, const ScreenRect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

// These checks allow a little more than the shared default.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) { testing_support::ExpectNear(a, b, eps); }

class RectTransformTest : public ui_test::UiTest {
protected:
    // A new element is anchored to its parent's centre with its pivot in its own middle. Several
    // tests depend on this and set only a size.
    RectTransform* Element(GameObject* parent) {
        return CreateUiObject("element", &parent->transform())->GetComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheElementInItsParent) {
    // The size is the anchors' span of the parent plus sizeDelta. The pivot lands at the point
    // that lies the pivot's fraction of the way between the anchors, moved by anchoredPosition.
    // The expected screen rect then starts at that point minus pivot times size.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        ScreenRect screen;  // on the 1080×1920 canvas
    };
    // The last row traced: the anchors span y 480..1440, so the height is 960, and a pivot at the
    // bottom moved by 10 starts it at 490. The width is 1080 - 20 = 1060, and centred on 540 it
    // starts at x 10.
    const Case cases[] = {
        {"point at centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"point at centre, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-40, 30}, {200, 100}, {400, 940, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"pivot top-left on a centre point", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {540, 860, 100, 100}},
        {"stretched over everything", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"stretched, shifted", {0, 0}, {1, 1}, {.5f, .5f}, {30, -40}, {-100, -200}, {80, 60, 980, 1720}},
        {"top bar: wide, fixed height", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}},
        {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
        {"middle band, pivot low", {0, .25f}, {1, .75f}, {.5f, 0}, {0, 10}, {-20, 0}, {10, 490, 1060, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements of earlier cases stay on the canvas; siblings do not influence each other's
        // layout, so no fresh UI is needed.
        RectTransform* rt = Element(canvas);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->screenRect(), c.screen);
        EXPECT_NEAR(rt->rect().width, c.screen.width, 1e-3f);
        // rect() is measured from the pivot, so its left edge is minus the pivot's share of the
        // width: -100 for the 100 wide box with its pivot at the right, 0 with the pivot at the
        // left.
        EXPECT_NEAR(rt->rect().x, -c.pivot.x * c.screen.width, 1e-3f);
        // The Transform carries the pivot: world position is the pivot on screen.
        ExpectNear(rt->transform().position(),
                   {c.screen.x + c.pivot.x * c.screen.width, c.screen.y + c.pivot.y * c.screen.height, 0});
    }
}

// offsetMin runs from the lower-left anchor to the lower-left corner, and offsetMax does the same
// at the upper right. From them, sizeDelta is offsetMax - offsetMin, and anchoredPosition is
// offsetMin plus pivot times sizeDelta. In the third row this gives 50 - (-50) = 100 by 30 - (-10)
// = 40, and a position of (-50 + 50, -10 + 20) = (0, 10).
TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheirAnchors) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
        Vec2 sizeDelta, anchoredPosition;
        ScreenRect screen;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {.5f, .5f}, {20, 40}, {-20, -40}, {-40, -80}, {0, 0}, {20, 40, 1040, 1840}},
        {{0, 0}, {1, 1}, {0, 0}, {20, 40}, {-60, -40}, {-80, -80}, {20, 40}, {20, 40, 1000, 1840}},
        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-50, -10}, {50, 30}, {100, 40}, {0, 10}, {490, 950, 100, 40}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(canvas);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetOffsetMin(c.offsetMin);
        // Moving one corner must leave the other in place. Both offsets are read back below, so a
        // setter that disturbed its counterpart would show up.
        rt->SetOffsetMax(c.offsetMax);
        EXPECT_EQ(rt->sizeDelta(), c.sizeDelta);
        EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition);
        EXPECT_EQ(rt->offsetMin(), c.offsetMin);
        EXPECT_EQ(rt->offsetMax(), c.offsetMax);
        ExpectRect(rt->screenRect(), c.screen);
    }
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentsRectAtOnce) {
    RectTransform* panel = Element(canvas);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({-80, -80});  // 40 margin all round
    RectTransform* header = Element(&panel->gameObject());
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({-20, 100});
    RectTransform* icon = Element(&header->gameObject());
    icon->SetAnchors({1, .5f}, {1, .5f});
    icon->SetPivot({1, .5f});
    icon->SetSizeDelta({60, 60});
    icon->SetAnchoredPosition({-10, 0});
    // The panel covers (40, 40) to (1040, 1880). The header hangs from its top edge: 1880 - 100 =
    // 1780, and 1000 - 20 = 980 wide. The icon's right edge is 10 inside the header's, at 1020, so
    // it starts at 960.
    ExpectRect(header->screenRect(), {50, 1780, 980, 100});
    ExpectRect(icon->screenRect(), {960, 1800, 60, 60});

    // Shrinking the panel moves what hangs off its edges, before any frame runs.
    panel->SetSizeDelta({-280, -480});
    // The panel is now 800×1440 from (140, 240), with its top at 1680. The header follows to y
    // 1580, and the icon, two levels down, has its pivot at x 930 - 10 = 920.
    ExpectRect(header->screenRect(), {150, 1580, 780, 100});
    ExpectNear(icon->transform().position(), {920, 1630, 0});

    // An object with no RectTransform in between passes its parent's rect on.
    GameObject* plain = GameObject::Create("group", &panel->transform());
    RectTransform* fill = Element(plain);
    fill->Stretch();
    ExpectRect(fill->screenRect(), panel->screenRect());
}

// The expected scales combine the width ratio to 1080 and the height ratio to 1920 as powers
// weighted by `match`, not as a plain average. At 2160×1920 and match 0.5 the ratios 2 and 1 give
// √2, about 1.41, where an average would give 1.5.
TEST_F(RectTransformTest, ScalerTurnsReferenceUnitsIntoPixels) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1},      {1080, 1920, 1, 1},         {540, 960, 0, 0.5f},       {540, 960, 1, 0.5f},
        {540, 960, 0.5f, 0.5f},  {1080, 2400, 0, 1},         {1080, 2400, 1, 1.25f},    {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {720, 1280, 0, 2 / 3.0f}, {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    RectTransform* whole = Element(canvas);
    whole->Stretch();
    RectTransform* button = Element(canvas);  // 200×100 units at the centre
    button->SetSizeDelta({200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetResolution(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        Frames(1);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(whole->screenRect(), {0, 0, float(c.width), float(c.height)}, 1e-2f);
        // The stretched element always fills the screen in pixels, so its size in units has to
        // shrink as the scale grows: at 1080×2400 with match 1 it is 1080 / 1.25 = 864 units wide.
        EXPECT_NEAR(whole->rect().width, c.width / c.scale, 1e-2f);
        ExpectRect(button->screenRect(),
                   {c.width / 2.0f - 100 * c.scale, c.height / 2.0f - 50 * c.scale, 200 * c.scale, 100 * c.scale}, 1e-2f);
    }
    // In this mode the screen size no longer matters: 200 units times 2 is 400 pixels, whatever
    // the resolution.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    Screen::SetResolution(1000, 2000);
    EXPECT_NEAR(button->screenRect().width, 400, 1e-3f) << "read straight away, no frame needed";
}

TEST_F(RectTransformTest, TransformScaleAndRotationApplyAroundThePivot) {
    RectTransform* rt = Element(canvas);
    rt->SetSizeDelta({200, 100});
    // With the pivot in the lower-left corner, scaling and turning keep that corner at (440, 910),
    // which makes the expected numbers easy to follow.
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({-100, -50});  // lower-left at (440, 910)
    rt->transform().SetLocalScale({2, 3, 1});
    ExpectRect(rt->screenRect(), {440, 910, 400, 300});
    // Scale is put back first so that the corners below show the turn alone.
    rt->transform().SetLocalScale({1, 1, 1});
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    // The corners come in the order lower left, upper left, upper right, lower right, named as
    // they were before turning. The upper-left corner, 100 above the pivot, ends up 100 to its
    // left, hence c[1] at x 340.
    auto c = rt->worldCorners();
    // A quarter turn about z takes +x to +y: the 200-wide box now stands 200 tall over its pivot
    // and reaches 100 to the left.
    ExpectNear(c[0], {440, 910, 0});
    ExpectNear(c[1], {340, 910, 0});
    ExpectNear(c[2], {340, 1110, 0});
    ExpectNear(c[3], {440, 1110, 0});
    EXPECT_TRUE(rt->ContainsScreenPoint({400, 1000}));
    EXPECT_FALSE(rt->ContainsScreenPoint({540, 960})) << "where it was before turning";
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* panel = Element(canvas);
    panel->SetSizeDelta({400, 400});
    RectTransform* rt = Element(&panel->gameObject());
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetSizeDelta({50, 50});
    // A local-move tween, say, pushes the Transform directly.
    rt->transform().SetLocalPosition({150, 170, 5});
    // The panel's upper-right corner is at (200, 200) from its centre, so a local position of
    // (150, 170) is (-50, -30) from the anchor. Writing the Transform has to be carried back into
    // the layout values, or the next layout would undo it.
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -30));
    EXPECT_EQ(rt->anchoredPosition3D().z, 5);
    // The offset from the anchor is what stays when the parent changes.
    panel->SetSizeDelta({600, 600});
    Frames(1);
    // At 600×600 the anchor corner moves to (300, 300). The kept offset of (-50, -30) then gives
    // (250, 270), and the depth of 5 survives.
    ExpectNear(rt->transform().localPosition(), {250, 270, 5});
    // Reparenting that keeps the world position keeps the element where it is on screen.
    ScreenRect before = rt->screenRect();
    // `true` asks for the world position to be kept. The anchor now refers to the canvas corner,
    // so the stored offset has to change for the screen rect to stay the same.
    rt->transform().SetParent(&canvas->transform(), true);
    Frames(1);
    ExpectRect(rt->screenRect(), before);
    // A copy lays out like the original.
    GameObject* copy = Instantiate(panel->gameObject(), &canvas->transform());
    Frames(1);
    ExpectRect(copy->GetComponent<RectTransform>()->screenRect(), panel->screenRect());
}

}  // namespace
