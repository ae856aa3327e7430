// The top bar: the level start taken from the first touch outside the UI, the settings drawer,
// the sound and vibration switches and the publisher's pages.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AppState.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/EngineModules.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/panels/MainPanel.h"
#include "game/player/GameDataModel.h"
#include "support/FakeServices.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// 0.3 s is 18 frames, so this leaves one to spare: a test that waits this long sees the drawer
// after its movement, not in the last step of it.
constexpr int kDrawerFrames = 19;  // a little over 0.3 s at 60 frames a second
// In pixels of the 1080 x 1920 screen that Boot sets, so 540 is the middle across. The tests need
// this point to stay clear of the bar's buttons, with the drawer open as well; a button laid over
// it would turn these touches into UI touches.
constexpr Vec2 kOnTheRoad{540, 800};

class MainPanelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot();
    }
    void TearDown() override {
        InputBackend::Get().Clear();
        EngineTest::TearDown();
    }
    // The app from the top, on the data folder of this test (so a second Boot is a restart).
    void Boot() {
        // SetUp and Restart both come through here, so whatever a test needs from a running app is
        // built in this one place. The resources and the content are in place before a scene or
        // panel is asked for.
        StartWithShippedResources();
        Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        // Bare stand-ins for the scenes the bar appears in: only their names matter to it.
        for (const char* scene : {"Player Game Scene", "Heaven Game Scene"})
            eng().RegisterScene(scene, [scene] { GameObject::Create(scene); });
        game::InstallEngineModules(eng());
        fakes_ = game::InstallFakeServices();
        // The recorder is moved into Install, and haptics_ is just a view of it that must not be
        // deleted. Each Boot makes a new one, so after Restart go through the member, not through
        // a pointer kept from before.
        haptics_ = &Haptics::Install(std::make_unique<RecordingHaptics>());
        // EnterAndOpen loads a scene after this, and without the mark these two objects would go
        // with the old scene, taking the sound and vibration components with them.
        for (auto* go : {GameObject::Create("AudioMrg"), GameObject::Create("Vibrate")}) DontDestroyOnLoad(go);
        GameObject::Find("AudioMrg")->AddComponent<game::AudioMrg>();
        GameObject::Find("Vibrate")->AddComponent<game::VibrateClassScript>();
    }
    // The engine goes down first, then the static state is cleared, then the app comes up on the
    // same folder, so a setting found afterwards comes from the store and not from memory. A
    // MainPanel pointer from before the call is dead; fetch the bar again with EnterAndOpen.
    void Restart() {
        eng().Shutdown();
        game::ResetAppState();
        Boot();
    }
    // The frame between loading and opening lets the scene change take effect, since the bar
    // behaves differently by scene name. The UI manager keeps the panel; the plain pointer
    // returned stays good through Reopen, which shows the same object again.
    game::MainPanel* EnterAndOpen(const std::string& scene) {
        eng().LoadScene(scene);
        Frames(1);
        auto& ui = game::UIManager::Instance();
        ui.OpenUI(game::PanelName::MainPanel);
        return static_cast<game::MainPanel*>(ui.dicUI[game::PanelName::MainPanel].get());
    }
    // Stands for the step to the next level: a new showing arms the level start again, closes the
    // drawer and reads the stored switches afresh, and the tests lean on all three.
    void Reopen() {
        auto& ui = game::UIManager::Instance();
        ui.CloseUI(game::PanelName::MainPanel);
        ui.OpenUI(game::PanelName::MainPanel);
    }
    // The rectangle gives a corner and a size, so a button at x 900 that is 100 wide is touched at
    // 950.
    static Vec2 CentreOf(const Button& button) {
        ScreenRect r = button.GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Press and release each get a frame of their own, so the UI sees the finger go down before it
    // comes up. A tap therefore costs two frames, during which a moving drawer also moves.
    void Tap(Vec2 at) {
        InputInjector::Press(at.x, at.y);
        Frames(1);
        InputInjector::Release();
        Frames(1);
    }
    // Haptics wait 0.1 s after the last one; give each click its own.
    void ClickAfterCooldown(Button& button) {
        // Six frames would be exactly 0.1 s and could fall on either side of the limit; seven are
        // about 0.117 s. Click then goes straight to the button with no touch injected, so it
        // cannot be taken for the level start.
        Frames(7);
        button.Click();
    }
    // Comparing these pointers asks whether the button shows the very sprite object the panel
    // holds, not one that looks the same.
    static const std::shared_ptr<Sprite>& SpriteOf(const Button& button) { return button.GetComponent<Image>()->sprite; }
    // The flag drops as soon as closing begins, while the object stays active until the drawer has
    // rolled up. This is therefore false during the roll-up, and tests that want the drawer gone
    // look at activeSelf themselves.
    static bool DrawerOpen(const game::MainPanel& p) { return p.isOpenSetupImage && p.setupImage->gameObject().activeSelf(); }
    // The switches live in the drawer; its buttons answer only while it is shown.
    void OpenDrawer(game::MainPanel& bar) {
        ClickAfterCooldown(*bar.setupButton);
        // In a helper a failed ASSERT leaves just the helper; the test that called it goes on.
        ASSERT_TRUE(DrawerOpen(bar));
        // Opening the drawer buzzes too. Dropping that entry lets the tests compare the whole list
        // with what the switch alone played.
        haptics_->played.clear();
    }

    game::InstalledFakes fakes_{};
    RecordingHaptics* haptics_ = nullptr;
};

TEST_F(MainPanelTest, InTheLevelSceneTheFirstTouchOutsideTheUiStartsTheLevelOncePerShowing) {
    // Set before the bar opens, because the level text is filled in as the bar is shown.
    game::GameDataModel::SetLevelNnmber(7);
    auto* bar = EnterAndOpen("Player Game Scene");
    EXPECT_EQ(bar->levelText->text, "关卡 7");
    // 0x69 / 255 is about 0.412 and 0x77 / 255 about 0.467. One colour step is 1 / 255, about
    // 0.004, so the tolerance of 0.001 does not let a neighbouring value through.
    EXPECT_NEAR(bar->levelImage->color.r, 0x69 / 255.0f, 1e-3);
    EXPECT_NEAR(bar->levelImage->color.b, 0x77 / 255.0f, 1e-3);
    EXPECT_TRUE(bar->flagImage->activeSelf()) << "the start hint shows in the level scene";

    Tap(kOnTheRoad);
    ASSERT_EQ(fakes_.analytics->progressions.size(), 1u);
    EXPECT_EQ(fakes_.analytics->progressions[0].status, game::ProgressionStatus::Start);
    // Analytics gets the level padded to five digits, 7 as "00007", while the publisher's SDK gets
    // the bare "7". Both come from the same touch.
    EXPECT_EQ(fakes_.analytics->progressions[0].id, "00007");
    EXPECT_EQ(fakes_.sdk->levelStarts, std::vector<std::string>{"7"});
    EXPECT_EQ(game::QZAdsManager::levelNum, 7);
    EXPECT_FALSE(bar->flagImage->activeSelf());

    // Later touches of this showing report nothing, and leave an open drawer open.
    Tap(CentreOf(*bar->setupButton));
    ASSERT_TRUE(DrawerOpen(*bar));
    // The first touch of this showing has been spent. In the level scene that is also the touch
    // that would close the drawer, unlike in the build scenes, where each one does.
    Tap(kOnTheRoad);
    Frames(kDrawerFrames);
    EXPECT_EQ(fakes_.analytics->progressions.size(), 1u);
    EXPECT_TRUE(DrawerOpen(*bar));

    // The next showing (the next level) starts afresh.
    game::GameDataModel::SetLevelNnmber(12);
    Reopen();
    EXPECT_TRUE(bar->flagImage->activeSelf());
    // It was left open above, so this shows that a new showing begins with a closed drawer.
    EXPECT_FALSE(DrawerOpen(*bar));
    EXPECT_EQ(bar->levelText->text, "关卡 12");
    Tap(kOnTheRoad);
    ASSERT_EQ(fakes_.analytics->progressions.size(), 2u);
    EXPECT_EQ(fakes_.analytics->progressions[1].id, "00012");
    EXPECT_EQ(fakes_.sdk->levelStarts.back(), "12");
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(MainPanelTest, ATouchThatStartsOnAButtonIsNotTheLevelStart) {
    auto* bar = EnterAndOpen("Player Game Scene");
    const Vec2 gear = CentreOf(*bar->setupButton);

    // Pressed on the gear, held, and dragged off onto the road before letting go.
    InputInjector::Press(gear.x, gear.y);
    Frames(3);
    // What counts is where the touch began. The finger now lies on the road, but the press was on
    // the gear, so neither the move nor the release starts the level.
    InputInjector::MoveTo(kOnTheRoad.x, kOnTheRoad.y);
    Frames(3);
    InputInjector::Release();
    Frames(2);
    EXPECT_TRUE(fakes_.analytics->progressions.empty());
    EXPECT_TRUE(fakes_.sdk->levelStarts.empty());
    EXPECT_TRUE(bar->flagImage->activeSelf());

    // A plain tap on the gear opens the drawer, and its buttons are UI too.
    Tap(gear);
    // This also proves that the drag did not click the gear: had it opened the drawer, the tap
    // here would have closed it.
    ASSERT_TRUE(DrawerOpen(*bar));
    // The privacy button is tapped by its place on the screen, so the drawer gets time to unroll
    // over it first.
    Frames(kDrawerFrames);
    Tap(CentreOf(*bar->privacyButton));
    EXPECT_TRUE(fakes_.analytics->progressions.empty());
    EXPECT_TRUE(bar->flagImage->activeSelf());
    EXPECT_EQ(fakes_.sdk->pages, std::vector<std::string>{"privacy_policy"});

    // The road closes the drawer as it starts the level.
    Tap(kOnTheRoad);
    EXPECT_EQ(fakes_.analytics->progressions.size(), 1u);
    EXPECT_FALSE(bar->isOpenSetupImage);
    Frames(kDrawerFrames);
    EXPECT_FALSE(bar->setupImage->gameObject().activeSelf());
}

TEST_F(MainPanelTest, InABuildSceneTouchesNeverStartALevelButCloseTheDrawerEachTime) {
    auto* bar = EnterAndOpen("Heaven Game Scene");
    EXPECT_FALSE(bar->flagImage->activeSelf()) << "no start hint outside the level scene";
    // One round would not be enough: a close that works once per showing, as in the level scene,
    // would pass the first round and fail the second.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tap(CentreOf(*bar->setupButton));
        Frames(kDrawerFrames);
        ASSERT_TRUE(DrawerOpen(*bar));
        Tap(kOnTheRoad);
        EXPECT_FALSE(bar->isOpenSetupImage);
        Frames(kDrawerFrames);
        EXPECT_FALSE(bar->setupImage->gameObject().activeSelf());
    }
    EXPECT_TRUE(fakes_.analytics->progressions.empty());
    EXPECT_TRUE(fakes_.sdk->levelStarts.empty());
}

TEST_F(MainPanelTest, TheDrawerUnrollsAndRollsUpByItsFill) {
    auto* bar = EnterAndOpen("Heaven Game Scene");
    EXPECT_EQ(bar->setupImage->fillAmount, 0);
    EXPECT_FALSE(bar->setupImage->gameObject().activeSelf());

    ClickAfterCooldown(*bar->setupButton);
    EXPECT_TRUE(DrawerOpen(*bar)) << "shown at once, then unrolled";
    // Nine frames are 0.15 s, half of the way, so the fill has to lie strictly between its two
    // ends.
    Frames(9);
    EXPECT_GT(bar->setupImage->fillAmount, 0);
    EXPECT_LT(bar->setupImage->fillAmount, 1);
    Frames(kDrawerFrames);
    EXPECT_FLOAT_EQ(bar->setupImage->fillAmount, 1);

    ClickAfterCooldown(*bar->setupButton);
    EXPECT_FALSE(bar->isOpenSetupImage);
    EXPECT_TRUE(bar->setupImage->gameObject().activeSelf()) << "still rolling up";
    Frames(kDrawerFrames);
    EXPECT_EQ(bar->setupImage->fillAmount, 0);
    EXPECT_FALSE(bar->setupImage->gameObject().activeSelf());
    // Two clicks, two buzzes, one for opening and one for closing. Both are recorded because each
    // click waited out the quiet time.
    EXPECT_EQ(haptics_->played, (std::vector<HapticType>{HapticType::Selection, HapticType::Selection}));

    // Open, close and open again faster than the drawer moves: it ends open.
    bar->setupButton->Click();
    // Three frames are 0.05 s of a 0.3 s movement, so both reversals catch the drawer on its way.
    Frames(3);
    bar->setupButton->Click();
    Frames(3);
    bar->setupButton->Click();
    // Long enough for the interrupted close to have run out as well. If its hiding step were still
    // pending, it would strike within this wait and the drawer would be gone.
    Frames(2 * kDrawerFrames);
    EXPECT_TRUE(DrawerOpen(*bar)) << "the close in between must not hide the drawer opened after it";
    EXPECT_FLOAT_EQ(bar->setupImage->fillAmount, 1);
}

TEST_F(MainPanelTest, TheSoundSwitchFlipsItsPictureTheGameSoundAndTheStore) {
    auto* bar = EnterAndOpen("Player Game Scene");
    // In both sprite pairs index 0 is the picture for off and index 1 the one for on.
    EXPECT_EQ(SpriteOf(*bar->audioButton), bar->audioSprite[1]) << "sound is on at first";
    // If both entries were the same sprite, the picture checks below would pass whatever the
    // switch did.
    EXPECT_NE(bar->audioSprite[0], bar->audioSprite[1]);
    OpenDrawer(*bar);

    ClickAfterCooldown(*bar->audioButton);
    EXPECT_EQ(SpriteOf(*bar->audioButton), bar->audioSprite[0]);
    EXPECT_FALSE(game::AudioMrg::isSoundActive);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(haptics_->played, std::vector<HapticType>{HapticType::Selection});
    {
        // A second Prefs on the same folder reads what has reached the disk, not what the running
        // app holds in memory. The choice is stored under two keys, the panel's and the sound
        // manager's, and the default of -1 keeps a missing key from passing as a stored 0.
        Prefs onDisk(dataDir_);  // what a killed app would find
        EXPECT_EQ(onDisk.GetInt(game::MainPanel::kSetupAudioKey, -1), 0);
        EXPECT_EQ(onDisk.GetInt(game::AudioMrg::isSoundActive_, -1), 0);
    }

    ClickAfterCooldown(*bar->audioButton);
    EXPECT_EQ(SpriteOf(*bar->audioButton), bar->audioSprite[1]);
    EXPECT_TRUE(game::AudioMrg::isSoundActive);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(game::MainPanel::kSetupAudioKey, -1), 1);
    EXPECT_TRUE(fakes_.analytics->progressions.empty()) << "a click is not the level start";
}

TEST_F(MainPanelTest, VibrationOffSilencesLaterHapticsAtOnceAndSurvivesARestart) {
    auto* bar = EnterAndOpen("Player Game Scene");
    EXPECT_EQ(SpriteOf(*bar->vibroonButton), bar->vibroonSprite[1]);
    OpenDrawer(*bar);
    ClickAfterCooldown(*bar->vibroonButton);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_EQ(SpriteOf(*bar->vibroonButton), bar->vibroonSprite[0]);
    // The switch takes effect before the click asks for its buzz. Turned the other way at the end
    // of this test, the same order is what makes switching on buzz.
    EXPECT_TRUE(haptics_->played.empty()) << "switching off is already silent";
    ClickAfterCooldown(*bar->setupButton);
    EXPECT_TRUE(haptics_->played.empty());

    Restart();
    EXPECT_TRUE(Haptics::enabled()) << "a fresh app starts with haptics on";
    bar = EnterAndOpen("Player Game Scene");
    // The stored choice is applied when the bar is shown, not when the app starts: haptics were
    // still on after Restart and went off inside EnterAndOpen.
    EXPECT_FALSE(Haptics::enabled()) << "the stored choice switches them off again";
    EXPECT_EQ(SpriteOf(*bar->vibroonButton), bar->vibroonSprite[0]);

    ClickAfterCooldown(*bar->setupButton);  // silent: it opens the drawer
    EXPECT_TRUE(haptics_->played.empty());
    ClickAfterCooldown(*bar->vibroonButton);
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(haptics_->played, std::vector<HapticType>{HapticType::Selection}) << "switching on buzzes";
}

TEST_F(MainPanelTest, AStoredSwitchIsOnUnlessItIsZero) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // The values 2 and -1 tell "not zero" apart from "equal to one" and "above zero", which would
    // agree on the other cases. A missing key counts as on, so a new player starts with both
    // switches on.
    const Case cases[] = {{std::nullopt, true}, {0, false}, {1, true}, {2, true}, {-1, true}};
    auto* bar = EnterAndOpen("Heaven Game Scene");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        for (const char* key : {game::MainPanel::kSetupAudioKey, game::MainPanel::kSetupVibroonKey}) {
            if (c.stored)
                PlayerPrefs::SetInt(key, *c.stored);
            else
                PlayerPrefs::DeleteKey(key);
        }
        // The bar is already open from before the loop, and changing the store does not touch it;
        // it has to be shown again to read the new values.
        Reopen();
        EXPECT_EQ(SpriteOf(*bar->audioButton), bar->audioSprite[c.on ? 1 : 0]);
        EXPECT_EQ(SpriteOf(*bar->vibroonButton), bar->vibroonSprite[c.on ? 1 : 0]);
        EXPECT_EQ(Haptics::enabled(), c.on);
    }
}

TEST_F(MainPanelTest, ThePageButtonsOpenThePublishersPages) {
    auto* bar = EnterAndOpen("Heaven Game Scene");
    bar->setupButton->Click();
    // Plain clicks without the quiet time will do here, since this test does not look at haptics.
    // The drawer has just been opened because these two buttons sit inside it.
    bar->userButton->Click();
    bar->privacyButton->Click();
    EXPECT_EQ(fakes_.sdk->pages, (std::vector<std::string>{"user_agreement", "privacy_policy"}));
}

}  // namespace
