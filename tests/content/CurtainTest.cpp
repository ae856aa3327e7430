// What the screen shows around a scene change: the cloud curtain closing over the whole screen
// at any portrait shape and parting again, the cloud pictures it is made of, and the loading
// screen's bar and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/CloudCurtain.h"
#include "content/art/UiSprites.h"
#include "engine/core/Screen.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/SceneLevelManager.h"
#include "game/services/DesktopAdPlayer.h"
#include "game/services/OriginAdsRect.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sixty frames a second. The tests turn a length in seconds into a frame count by dividing by this
// step, so half a second is 30 frames.
constexpr double kDt = 1.0 / 60;

// A rectangle on the screen with y growing upward. Contains counts the edges as inside, so two
// boxes that only share an edge leave no gap between them.
struct Box {
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class CurtainTest : public testing_support::EngineTest {
protected:
    // The resolution is static and outlasts the engine, and the portrait test leaves it at
    // 720x1600. It goes back to the default here so that the next test starts from 1080x1920.
    void TearDown() override {
        Screen::SetResolution(1080, 1920);
        EngineTest::TearDown();
    }

    // The opaque middles of the cloud pictures drawn now, in screen pixels.
    static std::vector<Box> SolidClouds() {
        std::vector<UiGraphic> graphics;
        UiSystem::CollectGraphics(graphics);
        std::vector<Box> out;
        for (const UiGraphic& g : graphics) {
            auto* image = dynamic_cast<const Image*>(g.graphic);
            // Searching backwards from position 0 can match only at the start, so this keeps the
            // sprites whose name begins with the prefix. A cloud that is even slightly faded is
            // dropped, because the scene would show through it.
            if (!image || !image->sprite || image->sprite->name.rfind("UI/Cloud_", 0) != 0 || g.color.a < 0.999f) continue;
            // Taking the smallest and largest coordinates gives the box without relying on which
            // corner comes first.
            float x0 = g.corners[0].x, y0 = g.corners[0].y, x1 = g.corners[0].x, y1 = g.corners[0].y;
            for (const Vec3& c : g.corners) {
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
            float w = x1 - x0, h = y1 - y0;
            // The inset holds fractions of the picture's size: x left, y bottom, z right, w top.
            // With 0.25 on the left and right, a cloud from 0 to 400 would count only from 100 to
            // 300, because its puffy rim cannot be relied on to hide anything.
            const Vec4 in = content::kUiCloudSolidInset;
            out.push_back({x0 + in.x * w, y0 + in.y * h, x1 - in.z * w, y1 - in.w * h});
        }
        return out;
    }
    // Screen points (every 8 pixels, the far edges included) that no cloud hides.
    static int Uncovered(const std::vector<Box>& clouds) {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        int missed = 0;
        // The limit of h + 8 lets the last step reach or pass the edge, and the clamp brings it
        // back. A width of 540 gives 536, then 544 clamped to 540; a height of 1920 ends at
        // exactly 1920.
        for (int iy = 0; iy * 8 < h + 8; ++iy)
            for (int ix = 0; ix * 8 < w + 8; ++ix) {
                float x = std::min(8.0f * static_cast<float>(ix), w), y = std::min(8.0f * static_cast<float>(iy), h);
                // With no clouds at all, none_of is true for every point, so a curtain that was
                // never drawn counts as fully uncovered instead of passing.
                if (std::none_of(clouds.begin(), clouds.end(), [&](const Box& b) { return b.Contains(x, y); })) ++missed;
            }
        return missed;
    }
    // Whether any cloud still shows on the screen at all.
    static bool AnyCloudOnScreen() {
        // Unlike SolidClouds, this takes the whole picture with its soft rim and ignores the
        // colour's alpha, so even a faint cloud counts as showing.
        std::vector<UiGraphic> graphics;
        UiSystem::CollectGraphics(graphics);
        for (const UiGraphic& g : graphics) {
            auto* image = dynamic_cast<const Image*>(g.graphic);
            if (!image || !image->sprite || image->sprite->name.rfind("UI/Cloud_", 0) != 0) continue;
            // Only sideways position matters here, and the comparison is strict: a cloud resting
            // exactly against the left or right edge is off screen.
            for (const Vec3& c : g.corners)
                if (c.x > 0 && c.x < static_cast<float>(Screen::width())) return true;
        }
        return false;
    }
    // A curtain of its own on a screen-sized canvas, driven by its own animator.
    Animator* StandaloneCurtain() {
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        auto* panel = CreateUiObject("CloudAnimationPanel", &canvas->transform());
        // The panel fills the canvas, so the clouds built under it are laid out against the full
        // screen at each resolution.
        panel->GetComponent<RectTransform>()->Stretch();
        auto* animator = panel->AddComponent<Animator>();
        animator->controller = content::CloudCurtainController();
        animator->updateMode = Animator::UpdateMode::UnscaledTime;
        // No game panel listens here, so both events get handlers that do nothing. The names must
        // keep this exact spelling to match.
        animator->AddEventHandler("AnimatorOpenPanel_", [] {});
        animator->AddEventHandler("AnimatorCloasPanel_", [] {});
        content::BuildCurtainClouds(panel->transform(), *animator);
        return animator;
    }
};

TEST_F(CurtainTest, CloudsCloseOverTheWholeScreenAndPartAgainAtAnyPortraitShape) {
    // The widest shape is 1536x2048 at 0.75 and the tallest are 1080x2400 and 720x1600 at 0.45.
    // 540x960 repeats the first shape with half the pixels each way.
    const std::array<std::array<int, 2>, 5> screens = {{{1080, 1920}, {540, 960}, {1080, 2400}, {1536, 2048}, {720, 1600}}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each shape gets a fresh engine, and the resolution is set before the canvas is built, so
        // no clouds from the previous pass are collected.
        StartEngine(Config());
        Screen::SetResolution(w, h);
        Animator* animator = StandaloneCurtain();
        Frames(2, kDt);
        EXPECT_FALSE(AnyCloudOnScreen()) << "at rest the clouds wait off screen";

        animator->Play("聚拢");
        // The cast drops any part of a frame, and the two extra frames below make up for it. A
        // one-second close would give 60: 12 frames to the early look, then 50 more, 62 in all.
        const int closing = static_cast<int>(content::kCurtainCloseSeconds / kDt);
        Frames(closing / 5, kDt);
        // This shows that the full cover found later comes from the clouds moving, not from a
        // screen that was covered from the start.
        EXPECT_GT(Uncovered(SolidClouds()), 0) << "early on, the clouds are still on their way";
        EXPECT_TRUE(AnyCloudOnScreen());
        Frames(closing - closing / 5 + 2, kDt);
        EXPECT_EQ(Uncovered(SolidClouds()), 0) << "closed, nothing shows through";
        Frames(30, kDt);
        EXPECT_EQ(Uncovered(SolidClouds()), 0) << "and it stays closed while the next scene loads";

        animator->Play("散开");
        Frames(static_cast<int>(content::kCurtainOpenSeconds / kDt) + 2, kDt);
        EXPECT_FALSE(AnyCloudOnScreen()) << "parted, the screen is clear";
    }
}

TEST_F(CurtainTest, TheGamesCurtainHidesTheSceneChange) {
    content::RegisterContent(eng());
    eng().LoadScene(content::kFirstScene);
    // Stepping one frame at a time stops on the first frame that has the new scene active, the
    // moment the curtain must already be shut. The limit of 300 frames, five seconds, turns a
    // change that never comes into a failed assertion instead of an endless loop.
    int frames = 0;
    while (eng().activeScene().name() != "LoadingScene" && frames++ < 300) Frames(1, kDt);
    ASSERT_EQ(eng().activeScene().name(), "LoadingScene");
    EXPECT_EQ(Uncovered(SolidClouds()), 0) << "the new scene appears behind closed clouds";
}

TEST_F(CurtainTest, TheVeryFirstFramesShowTheSplashNotABlackScreen) {
    content::RegisterContent(eng());
    eng().LoadScene(content::kFirstScene);
    Frames(1, kDt);
    std::vector<UiGraphic> graphics;
    UiSystem::CollectGraphics(graphics);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Corners 0 and 2 are opposite, lower left and upper right, so a single graphic has to span
    // the screen alone; two that each cover half do not pass.
    const bool covered = std::any_of(graphics.begin(), graphics.end(), [&](const UiGraphic& g) {
        return g.color.a > 0.99f && g.corners[0].x <= 0 && g.corners[0].y <= 0 && g.corners[2].x >= w && g.corners[2].y >= h;
    });
    EXPECT_TRUE(covered) << "an opaque picture fills the screen from the first frame";
    EXPECT_NE(engine::GameObject::Find("SplashCanvas"), nullptr);
}

TEST_F(CurtainTest, TheClosedCurtainIsDrawnOverTheAdFramesAndTheBanner) {
    content::RegisterContent(eng());
    eng().LoadScene(content::kFirstScene);
    int frames = 0;
    while (eng().activeScene().name() != "LoadingScene" && frames++ < 300) Frames(1, kDt);
    ASSERT_EQ(eng().activeScene().name(), "LoadingScene");
    // A banner and a native ad in the ads manager's frame, as the desktop SDK draws them.
    ASSERT_TRUE(game::QZAdsManager::HasInstance());
    auto& ads = game::QZAdsManager::Instance();
    ASSERT_TRUE(ads.originAdsRect && ads.originAdsRect->realTrans);
    game::DesktopAdPlayer::Get().OpenPlacement("banner", nullptr);
    game::DesktopAdPlayer::Get().OpenPlacement("load_msg", ads.originAdsRect->realTrans.get());
    Frames(1, kDt);

    std::vector<UiGraphic> graphics;
    UiSystem::CollectGraphics(graphics);
    // The value stays at -1 when no cloud is drawn, which the assertion below catches. Otherwise
    // it ends as the highest sorting order among the clouds.
    int curtain = -1;
    for (const UiGraphic& g : graphics)
        if (auto* image = dynamic_cast<const Image*>(g.graphic); image && image->sprite && image->sprite->name.rfind("UI/Cloud_", 0) == 0)
            curtain = std::max(curtain, g.sortingOrder);
    ASSERT_GE(curtain, 0) << "the curtain is drawn";
    // Names are gathered rather than counted, so a failure prints which objects lie above the
    // curtain. Fully transparent graphics are left out since they show nothing.
    std::vector<std::string> over;
    for (const UiGraphic& g : graphics)
        if (g.sortingOrder > curtain && g.color.a > 0) over.push_back(g.graphic->gameObject().name());
    EXPECT_EQ(over, std::vector<std::string>{}) << "nothing of the game or its ads is drawn over the closed curtain";
}

TEST(CloudPictures, TheirMiddlesAreOpaqueAndTheirEdgesFadeToNothing) {
    for (int v = 0; v < content::kUiCloudVariants; ++v) {
        SCOPED_TRACE(v);
        auto sprite = content::UiCloudSprite(v);
        std::vector<std::uint8_t> px = content::PaintSprite(*sprite);
        const int w = sprite->width, h = sprite->height;
        // Pixels are four bytes each, row by row, with alpha last. In a picture 100 wide, the
        // alpha of (2, 1) is at (100 + 2) * 4 + 3 = 411.
        auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3]; };
        const Vec4 in = content::kUiCloudSolidInset;
        // Rows run top to bottom in the picture; the inset's bottom is the picture's last rows.
        int x0 = static_cast<int>(in.x * static_cast<float>(w)), x1 = w - 1 - static_cast<int>(in.z * static_cast<float>(w));
        // The picture's rows run downward while the inset is measured with y up, so the top inset
        // w gives the first row and the bottom inset y the last. Rounding down widens the tested
        // area to include partly covered pixels: 0.25 of 256 rows gives 64 to 191.
        int y0 = static_cast<int>(in.w * static_cast<float>(h)), y1 = h - 1 - static_cast<int>(in.y * static_cast<float>(h));
        int seeThrough = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (alpha(x, y) != 255) ++seeThrough;
        EXPECT_EQ(seeThrough, 0);
        int edge = 0;
        // Alpha is never negative, so the sum is zero only if every border pixel is fully clear.
        // Corners are added twice, which does not change that.
        for (int x = 0; x < w; ++x) edge += alpha(x, 0) + alpha(x, h - 1);
        for (int y = 0; y < h; ++y) edge += alpha(0, y) + alpha(w - 1, y);
        EXPECT_EQ(edge, 0) << "no puff is cut off by the picture's edge";
        int covered = 0;
        for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 128;
        EXPECT_GT(covered, w * h / 2) << "mostly cloud";
    }
}

class LoadingScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterContent(eng());
        // Two hundred small stages keep the load unfinished after the single frame below, so the
        // tests find LoadingScene still active.
        eng().RegisterScene("Slow", std::vector<SceneStage>(200, [] { GameObject::Create("piece"); }));
        game::SceneLevelManager::Loading("Slow", true);
        Frames(1, kDt);
    }
    static Box ScreenBox(const RectTransform& r) {
        ScreenRect s = r.screenRect();
        return {s.x, s.y, s.x + s.width, s.y + s.height};
    }
};

TEST_F(LoadingScreenTest, TheBarFillsWithTheSliderFromARoundDotToTheFullTrack) {
    ASSERT_EQ(eng().activeScene().name(), "LoadingScene");
    auto* slider = GameObject::Find("LoadingSlider")->GetComponent<Slider>();
    ASSERT_TRUE(slider->fillRect);
    EXPECT_FALSE(slider->interactable) << "a progress bar is not a control";
    RectTransform* fill = slider->fillRect.get();
    Box track = ScreenBox(*slider->GetComponent<RectTransform>());
    struct Step {
        float value, fraction;  // of the track's inner width that the fill spans past its dot
    };
    // The width at value 0 is kept for the later steps, which subtract it, so the empty step has
    // to come first in the list.
    float dot = 0;
    for (Step s : {Step{0, 0}, Step{0.5f, 0.5f}, Step{1, 1}}) {
        SCOPED_TRACE(s.value);
        slider->SetValueWithoutNotify(s.value);
        // No frame runs between setting the value and measuring, so the layout is brought up to
        // date by hand.
        UiSystem::UpdateLayout();
        Box f = ScreenBox(*fill);
        EXPECT_GE(f.x0, track.x0);
        EXPECT_LE(f.x1, track.x1 + 0.5f);
        EXPECT_GT(f.y0, track.y0);
        EXPECT_LT(f.y1, track.y1);
        if (s.value == 0) {
            dot = f.x1 - f.x0;
            EXPECT_NEAR(dot, f.y1 - f.y0, 0.5f) << "empty, the fill is a round dot";
        } else {
            // The gap left of the fill is taken off both ends, then the dot. For a track of 500, a
            // gap of 5 and a dot of 30, inner is 460: the fill should be 260 wide at one half and
            // 490 at full, stopping 5 short of the end.
            float inner = (track.x1 - track.x0) - 2 * (f.x0 - track.x0) - dot;
            EXPECT_NEAR(f.x1 - f.x0 - dot, inner * s.fraction, 1.0f);
        }
    }
    // The fill is drawn (a pill picture, stretched by its border), above the track.
    auto* fillImage = fill->GetComponent<Image>();
    ASSERT_NE(fillImage, nullptr);
    // Slicing keeps the border at its own size and stretches only the middle, so the round ends
    // hold their shape as the bar grows. Without a border there would be nothing to hold.
    EXPECT_EQ(fillImage->type, Image::Type::Sliced);
    EXPECT_TRUE(fillImage->sprite && fillImage->sprite->hasBorder());
}

TEST_F(LoadingScreenTest, LoadingTextIsLargeAndStaysOnScreenWithItsDots) {
    auto* label = GameObject::Find("LoadingText");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->fontSize, 64);
    // The box is in real pixels, so the last check rescales its width to a 1080-wide screen before
    // comparing it with the font size. At size 64 it must be wider than 256.
    Box box = ScreenBox(*label->GetComponent<RectTransform>());
    EXPECT_GT(box.x0, 0);
    EXPECT_LT(box.x1, static_cast<float>(Screen::width()));
    // Wide enough for the word and its three dots at that size.
    EXPECT_GT((box.x1 - box.x0) / static_cast<float>(Screen::width()) * 1080, 4.0f * static_cast<float>(text->fontSize));
}

}  // namespace
