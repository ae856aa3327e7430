// The heart meter over the runner: its face, bar and slider for the fraction, when it becomes
// visible, how it follows the runner, its badges and title pulse, and the stair progress that
// closes it.
#include <gtest/gtest.h>

#include "content/art/Contrast.h"

#include <cmath>
#include <string>

#include "content/Content.h"
#include "content/ui/UiBuild.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/HearSlider.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::HearSlider;
using game::MsgManager;
using game::MsgManagerType;
using game::PanelName;

namespace {

// Frame counts in the tests below are times at this step: 15 frames are a quarter of a second and
// 60 are a full one.
constexpr double kDt = 1.0 / 60;

// Gives each test a running engine with the shipped resources, fake services, UI events and a
// tilted main camera. The tests open the meter through the UIManager, drive it with messages,
// injected input or direct slider values, step frames where something takes time, and then read
// the meter's own public fields. The fraction does not travel in the messages; it sits in the
// shared PlayerModel, so it has to be set before the meter is opened or refreshed.
class HeartMeterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();  // the runner dresses in the current role when he starts
        game::InstallFakeServices();
        EventSystem::Install(eng());
        // The numbers in the tests rest on this size: Expected() takes 1080 as the width, and the
        // button press at y 1720 is 200 below the top of 1920.
        Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        camera_ = GameObject::Create("Main Camera");
        camera_->SetTag("MainCamera");
        camera_->AddComponent<Camera>();
        camera_->transform().SetPosition({0, 9, -12});
        camera_->transform().SetEulerAngles({25, 0, 0});
        // Set before the meter opens, because opening puts the slider straight at the fraction.
        // The speed test counts its distances from this 50.
        model().InitFraction(50);
    }
    static game::PlayerModel& model() { return *game::ModelManager::GetModel<game::PlayerModel>(); }
    static game::UIManager& ui() { return game::UIManager::Instance(); }
    // Throws instead of asserting, since the ASSERT macros of gtest work only in functions that
    // return void. A failed cast gives null, so a missing panel and one of another type end in the
    // same error.
    HearSlider& Open() {
        ui().OpenUI(PanelName::HeadStatePanel);
        auto* meter = dynamic_cast<HearSlider*>(ui().dicUI[PanelName::HeadStatePanel].get());
        if (!meter) throw std::runtime_error("the head-state panel has no heart meter");
        return *meter;
    }
    static bool IsOpen(const HearSlider& meter) { return meter.gameObject().activeInHierarchy(); }
    // The payload is "colour|title" and holds no number, so the model must have the new fraction
    // before the message goes out.
    static void Refresh(int fraction, const std::string& payload = "#ff7800|普通人") {
        model().InitFraction(fraction);
        MsgManager::Invoke(MsgManagerType::RefreshHearSlider, payload);
    }
    GameObject* MakeRunner(Vec3 at) {
        auto* runner = GameObject::Create("Player");
        runner->AddComponent<game::PlayerController>();
        runner->transform().SetPosition(at);
        return runner;
    }
    // Where the meter should stand for a runner at `at`: sideways over his head, at its own height.
    Vec2 Expected(const HearSlider& meter, Vec3 at) const {
        // The point is raised by _high before projecting. With the camera pitched down, height
        // changes the depth, and so also the sideways place of a runner who is off the centre
        // line.
        Vec3 v = camera_->GetComponent<Camera>()->WorldToViewportPoint(at + Vec3(0, meter._high, 0));
        // Viewport x runs from 0 to 1 and the anchored position counts from the middle: 0.5 gives
        // 0 and 0.75 gives 270. The height ignores the projection altogether.
        return {1080 * v.x - 540, meter._high * 100};
    }

    GameObject* camera_ = nullptr;
};

// The neutral face belongs to exactly 50, so 49 and 51 test both edges. The slider runs against
// the fraction: 49 aims for 51, and 100 aims for 0.
TEST_F(HeartMeterTest, FaceAndSliderFollowTheFractionEitherSideOfFifty) {
    HearSlider& meter = Open();
    // An assertion that stops the test, because the lines below index up to the third sprite.
    ASSERT_EQ(meter.sprites.size(), 3u);
    EXPECT_NE(meter.sprites[0], meter.sprites[1]);
    EXPECT_NE(meter.sprites[1], meter.sprites[2]);
    const struct {
        int fraction;
        int face;
    } cases[] = {{49, HearSlider::kBadFace}, {50, HearSlider::kNeutralFace}, {51, HearSlider::kGoodFace},
                 {0, HearSlider::kBadFace},  {100, HearSlider::kGoodFace}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        Refresh(c.fraction, "#90ff00|半天使");
        EXPECT_EQ(meter.spritesImage->sprite, meter.sprites[static_cast<size_t>(c.face)]);
        EXPECT_FLOAT_EQ(meter.sliderValue, static_cast<float>(100 - c.fraction));
        EXPECT_EQ(meter.showStateText->text, "半天使");
        // The longest way is from fraction 0 to 100, which is 100 slider units or 60 frames at
        // full speed; one more frame leaves room for rounding.
        Frames(61, kDt);
        EXPECT_FLOAT_EQ(meter.slider->value(), static_cast<float>(100 - c.fraction));
    }
    // The title has walked to the band's colour.
    EXPECT_NEAR(meter.showStateText->color.r, 0x90 / 255.0f, 1e-3f);
    EXPECT_NEAR(meter.showStateText->color.g, 1.0f, 1e-3f);

    // A new showing puts the slider at the fraction at once, with the neutral title.
    ui().CloseUI(PanelName::HeadStatePanel);
    model().InitFraction(50);
    // The result is dropped because reopening shows the same panel object, so the earlier
    // reference still holds. No frame runs before the checks: the opening itself must set slider,
    // face and title.
    Open();
    EXPECT_FLOAT_EQ(meter.slider->value(), 50);
    EXPECT_EQ(meter.spritesImage->sprite, meter.sprites[HearSlider::kNeutralFace]);
    EXPECT_EQ(meter.showStateText->text, "HUMAN");
}

TEST_F(HeartMeterTest, TheTitleReadsAgainstItsOpaquePlateInEveryBandAndOnTheWayBetween) {
    HearSlider& meter = Open();
    engine::Transform* plateAt = meter.headImage->transform().Find("TitlePlate");
    ASSERT_NE(plateAt, nullptr);
    auto* plate = plateAt->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(plate, nullptr);
    // From Heaven's end to Hell's and back, through every band's colour.
    std::vector<int> walk;
    // Down in steps of 5, then up in steps of 25, so that the title also fades between colours
    // that lie further apart.
    for (int f = 100; f >= 0; f -= 5) walk.push_back(f);
    for (int f = 0; f <= 100; f += 25) walk.push_back(f);
    // 21 is the highest ratio the WCAG contrast formula can give, black on white, so it serves as
    // the start for a minimum.
    float worst = 21;
    for (int fraction : walk) {
        const auto band = game::PlayerModel::GetBand(fraction);
        Refresh(fraction, std::string(band.color) + "|" + std::string(band.title));
        // Measured after each frame, not just at the end, because a colour halfway through a fade
        // could be harder to read than either end.
        for (int i = 0; i < 20; ++i) {
            Frames(1, kDt);
            EXPECT_FLOAT_EQ(plate->color.a, 1.0f) << "an opaque plate";
            worst = std::min(worst, content::art::Contrast(meter.showStateText->color, plate->color));
        }
    }
    EXPECT_GE(worst, 4.5f) << "the title always reads against its plate";
}

TEST_F(HeartMeterTest, TheBarSplitsWhereTheSliderStands) {
    HearSlider& meter = Open();
    // The split is value / 100 * 306 with the fraction cut off: 49.9 gives 152.69 and so 152,
    // while 50 gives exactly 153.
    const struct {
        float value;
        float split;  // units from the bar's start: truncated, never rounded
    } cases[] = {{0, 0}, {49.9f, 152}, {50, 153}, {100, 306}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        meter.slider->SetValue(c.value == 0 ? 1.0f : 0.0f);  // so the value below is a change
        meter.slider->SetValue(c.value);
        EXPECT_EQ(meter.angelImage_RT->offsetMin(), Vec2(c.split, 0));
        // The right edge is an inset from the bar's far end, hence negative: a split of 152 gives
        // -154. Both parts meet at the split, so their widths add up to 306 without gap or
        // overlap.
        EXPECT_EQ(meter.devilImage_RT->offsetMax(), Vec2(-(HearSlider::kBarWidth - c.split), 0));
        EXPECT_FLOAT_EQ(meter.angelImage_RT->rect().width, HearSlider::kBarWidth - c.split);
        EXPECT_FLOAT_EQ(meter.devilImage_RT->rect().width, c.split);
    }
}

TEST_F(HeartMeterTest, TheSliderMovesAtMostAHundredASecond) {
    HearSlider& meter = Open();
    ASSERT_FLOAT_EQ(meter.slider->value(), 50);
    Refresh(0);  // the fraction falls from 50 to 0 in one go
    Frames(15, kDt);
    EXPECT_NEAR(meter.slider->value(), 75, 0.01f) << "a quarter of a second covers 25";
    // 29 frames in all cover about 48.3 of the 50 units, so the slider stands near 98.3. The 30th
    // frame would just arrive, and the check waits for the 31st to stay clear of rounding.
    Frames(14, kDt);
    EXPECT_LT(meter.slider->value(), 100);
    Frames(2, kDt);
    EXPECT_FLOAT_EQ(meter.slider->value(), 100) << "there after half a second";
    EXPECT_FLOAT_EQ(meter.devilImage_RT->rect().width, 306) << "the bar follows the slider";
}

TEST_F(HeartMeterTest, ItStaysInvisibleUntilTheFirstTouchOutsideTheUi) {
    auto* canvas = GameObject::Create("canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 20;
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<RectTransform>();
    // Anchored to the top edge and 200 below it, which puts it around y 1720 in input coordinates,
    // where y counts up from the bottom.
    content::ui::MakeButton("button", &canvas->transform(), {0.5f, 1}, {0, -200}, {400, 200}, "设置", Color::White());
    HearSlider& meter = Open();
    Frames(3, kDt);
    // Showing is a matter of the canvas group's alpha; the panel object is already active by now.
    EXPECT_EQ(meter.canvasGroup->alpha, 0) << "open but not yet shown";

    InputInjector::Press(540, 1720);  // on the button
    Frames(2, kDt);
    EXPECT_EQ(meter.canvasGroup->alpha, 0) << "a touch on a button does not start the run";
    InputInjector::Release();
    InputInjector::KeyDown(KeyCode::Space);
    Frames(2, kDt);
    EXPECT_EQ(meter.canvasGroup->alpha, 0) << "a key is no touch outside the UI";
    InputInjector::KeyUp(KeyCode::Space);

    // Right where the meter floats: it takes no touch itself.
    ScreenRect at = meter.headImage->screenRect();
    InputInjector::Press(at.x + at.width / 2, at.y + at.height / 2);
    Frames(1, kDt);
    EXPECT_EQ(meter.canvasGroup->alpha, 1);
    EXPECT_TRUE(meter.isKeyDown);
    // Let go and stepped once before closing, so that no held touch reaches into the next showing.
    InputInjector::Release();
    Frames(1, kDt);

    ui().CloseUI(PanelName::HeadStatePanel);
    Open();
    EXPECT_EQ(meter.canvasGroup->alpha, 0) << "every level waits for its own first touch";
    EXPECT_FALSE(meter.isKeyDown);
}

TEST_F(HeartMeterTest, ItFollowsTheRunnerSidewaysAtItsOwnHeight) {
    HearSlider& meter = Open();  // no runner yet: the level builds him after the meter opens
    Frames(5, kDt);
    EXPECT_EQ(meter.headImage->anchoredPosition(), Vec2(0, meter._high * 100)) << "nothing to follow";
    EXPECT_TRUE(log_->Errors().empty());

    GameObject* runner = MakeRunner({0, 0, 0});
    // The runner has to exist before this press, which lands away from the meter.
    InputInjector::Press(100, 100);  // the first touch finds him
    Frames(2, kDt);
    Vec2 expected = Expected(meter, {0, 0, 0});
    EXPECT_NEAR(meter.headImage->anchoredPosition().x, expected.x, 0.01f);
    EXPECT_FLOAT_EQ(meter.headImage->anchoredPosition().y, expected.y);

    runner->transform().SetPosition({3, 4, 20});
    Frames(2, kDt);
    expected = Expected(meter, {3, 4, 20});
    // Guards the check that follows: with an expected x near 0, a meter that never moved would
    // pass too.
    EXPECT_GT(expected.x, 10);
    EXPECT_NEAR(meter.headImage->anchoredPosition().x, expected.x, 0.01f) << "sideways with him";
    EXPECT_FLOAT_EQ(meter.headImage->anchoredPosition().y, meter._high * 100) << "never up and down";

    Destroy(runner);  // the scene goes, the meter stays where it was
    Frames(3, kDt);
    EXPECT_NEAR(meter.headImage->anchoredPosition().x, expected.x, 0.01f);
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(HeartMeterTest, StairProgressOfZeroClosesThePanelHalfASecondLater) {
    const struct {
        MsgManagerType message;
        float value;
        bool closes;
    } cases[] = {{MsgManagerType::AngelEndDistance, 0.0f, true},
                 {MsgManagerType::DevilEndDistance, 0.0f, true},
                 {MsgManagerType::DevilEndDistance, -0.02f, true},  // overshot the end
                 {MsgManagerType::AngelEndDistance, 0.25f, false},
                 {MsgManagerType::DevilEndDistance, 0.001f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.message) << " " << c.value);
        HearSlider& meter = Open();
        Image* bar = c.message == MsgManagerType::AngelEndDistance ? meter.angelImage.get() : meter.devilImage.get();
        Image* other = bar == meter.angelImage.get() ? meter.devilImage.get() : meter.angelImage.get();
        EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "full again for every showing";
        // A partial step first, so the bar is already below full when the tested value arrives.
        MsgManager::Invoke(c.message, 0.6f);
        MsgManager::Invoke(c.message, c.value);
        MsgManager::Invoke(c.message, c.value);  // the last step may be reported more than once
        // An overshoot of -0.02 must leave the bar at 0, not below it.
        EXPECT_FLOAT_EQ(bar->fillAmount, std::max(c.value, 0.0f));
        EXPECT_FLOAT_EQ(other->fillAmount, 1);
        // 27 frames are 0.45 s and the 6 below make it 0.55 s, so the two checks stand on either
        // side of the half second.
        Frames(27, kDt);
        EXPECT_TRUE(IsOpen(meter)) << "not before half a second";
        Frames(6, kDt);
        EXPECT_EQ(IsOpen(meter), !c.closes);
        // The UIManager must have dropped the panel from its own table as well; merely hiding the
        // object would leave the entry behind.
        EXPECT_EQ(ui().tempUI.count(PanelName::HeadStatePanel), c.closes ? 0u : 1u) << "closed through the panels";
        // Needed for the cases that stay open, so that the next Open() is a new showing with full
        // bars.
        ui().CloseUI(PanelName::HeadStatePanel);
    }
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(HeartMeterTest, BadgesShowTheVerdictAndTheTitlePulses) {
    HearSlider& meter = Open();
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, true);
    EXPECT_TRUE(meter.FORGIVENESS->activeSelf());
    EXPECT_FALSE(meter.PUNISHMENT->activeSelf());
    EXPECT_TRUE(meter.animator->IsInState("Show"));
    // Lets the first badge's animation run on, so that the low time checked below proves a
    // restart.
    Frames(30, kDt);
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, false);
    EXPECT_FALSE(meter.FORGIVENESS->activeSelf());
    EXPECT_TRUE(meter.PUNISHMENT->activeSelf());
    EXPECT_LT(meter.animator->normalizedTime(), 0.1f) << "the badge pops in afresh";

    Transform& title = meter.showStateText->transform();
    MsgManager::Invoke(MsgManagerType::TextScale);
    // The pulse lasts a second: the scale peaks at 1.5 after 30 frames and is back at exactly 1
    // after 61.
    Frames(30, kDt);
    EXPECT_NEAR(title.localScale().x, 1.5f, 0.02f);
    Frames(31, kDt);
    EXPECT_FLOAT_EQ(title.localScale().x, 1);
}

TEST_F(HeartMeterTest, MalformedMessagesAreReportedAndChangeNothing) {
    HearSlider& meter = Open();
    Refresh(80, "#90ff00|半天使");
    // Lets the title finish its fade, so that the colour kept below is the settled one.
    Frames(60, kDt);
    const Color before = meter.showStateText->color;

    Refresh(20, "no separator");
    // The last good fraction was 80, so the target is 100 - 80 = 20. Had the bad message been
    // taken, fraction 20 would have made it 80.
    EXPECT_FLOAT_EQ(meter.sliderValue, 20) << "still heading for the last good refresh";
    EXPECT_EQ(meter.showStateText->text, "半天使");
    Refresh(20, "orange|半恶魔");
    EXPECT_EQ(meter.showStateText->text, "半恶魔") << "the title still changes";
    Frames(60, kDt);
    EXPECT_EQ(meter.showStateText->color, before) << "its colour does not";
    // A std::any gives back only the exact type it holds, so the int 0 is not read as 0.0f. The
    // bar staying at 1 shows that the message was dropped.
    MsgManager::Invoke(MsgManagerType::AngelEndDistance, 0);  // an int, not the float the stairs send
    EXPECT_FLOAT_EQ(meter.angelImage->fillAmount, 1);
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, std::string("true"));
    EXPECT_FALSE(meter.FORGIVENESS->activeSelf());
    // One error for each bad message: the missing separator, the unreadable colour, the int and
    // the string.
    EXPECT_EQ(log_->Errors().size(), 4u);
    EXPECT_TRUE(IsOpen(meter));
}

}  // namespace
