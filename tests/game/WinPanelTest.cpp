// The level win panel: the verdict and the level result it reports, the skin progress bar and
// its offer, the reward and its multiplier paid through the coin display, and the next scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/frame/SROptions.h"
#include "game/frame/SceneLevelManager.h"
#include "game/panels/GameWinsPanel.h"
#include "game/panels/PlayerCoinPanel.h"
#include "game/services/QZAdsManager.h"
#include "support/PanelFixture.h"

namespace {

using engine::PlayerPrefs;
using game::GameWinsPanel;
using game::LevelTargetType;
using game::PanelName;

// The side changes between 49 and 50: below 50 the soul belongs to Hell, from 50 on to Heaven, and
// a run fails when that side is not the target. A Hell target at 50 is therefore a failure, while
// a Heaven target at 50 succeeds. The man flag only picks the pronoun in the texts that have one.
TEST(WinPanelRulesTest, TheVerdictFollowsTheTargetAndTheSide) {
    const struct {
        LevelTargetType target;
        int fraction;
        bool man;
        const char* verdict;
        bool failed;
    } cases[] = {{LevelTargetType::Hell, 49, true, "他罪有应得", false},  {LevelTargetType::Hell, 50, false, "你救了她", true},
                 {LevelTargetType::Heaven, 49, true, "堕落的人", true},   {LevelTargetType::Heaven, 50, false, "她值得去天堂", false},
                 {LevelTargetType::Heaven, 100, true, "他值得去天堂", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdict);
        EXPECT_EQ(GameWinsPanel::Verdict(c.target, c.fraction, c.man), c.verdict);
        EXPECT_EQ(GameWinsPanel::RunFailed(c.target, c.fraction), c.failed);
    }
}

// Two players through levels 1 to 12, one with something to build in Hell only, one with
// nothing to build anywhere: level 3 always visits Heaven, and from level 4 on every sixth
// level is a detour when something can be built.
TEST(WinPanelRulesTest, TheNextSceneForLevelsOneToTwelve) {
    // The counts list holds the counter after each level. Level 3 leaves it at 2, levels 4 to 6
    // raise it to 5, and level 7 finds 5 and sets it back to 0. The second player's counter resets
    // there as well although nothing can be built, so the two players differ in the scene after
    // level 7 but not in their counts.
    const std::string level = "Player Game Scene", heaven = "Heaven Game Scene", hell = "Hell Game Scene";
    const struct {
        bool hellCanBuild;
        std::vector<std::string> scenes;  // after levels 1..12
        std::vector<int> counts;
    } players[] = {
        {true,
         {level, level, heaven, level, level, level, hell, level, level, level, level, level},
         {1, 2, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}},
        {false,
         {level, level, heaven, level, level, level, level, level, level, level, level, level},
         {1, 2, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}},
    };
    for (const auto& p : players) {
        // NextScene updates this counter through its argument, so it must be carried over from
        // level to level and not be reset inside the loop.
        int count = 0;
        for (int l = 1; l <= 12; ++l) {
            SCOPED_TRACE("level " + std::to_string(l) + (p.hellCanBuild ? ", Hell can build" : ""));
            EXPECT_EQ(GameWinsPanel::NextScene(l, count, false, p.hellCanBuild), p.scenes[static_cast<size_t>(l - 1)]);
            EXPECT_EQ(count, p.counts[static_cast<size_t>(l - 1)]);
        }
    }
    // Single calls for the corners: Heaven is preferred when both places can build, level 3 goes
    // to Heaven even with nothing to build and leaves a count of 9 alone, level 2 only counts on
    // from 9 to 10, and level 4 with a count of 4 is still one short of a detour.
    const struct {
        int level, count;
        bool heavenCanBuild, hellCanBuild;
        std::string scene;
        int countAfter;
    } cases[] = {{9, 5, false, false, level, 0}, {9, 5, true, true, heaven, 0}, {3, 9, false, false, heaven, 9},
                 {2, 9, true, true, level, 10},  {4, 4, true, true, level, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " count " + std::to_string(c.count));
        int count = c.count;
        EXPECT_EQ(GameWinsPanel::NextScene(c.level, count, c.heavenCanBuild, c.hellCanBuild), c.scene);
        EXPECT_EQ(count, c.countAfter);
    }
}

// Fixture for tests that open the real panel. The coin display is opened before each test, because
// the win panel pays its reward through it.
class WinPanelTest : public testing_support::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        game::UIManager::Instance().OpenUI(PanelName::PlayerCoinPanel);  // pays the reward, as in the level
    }
    // Setting the flags alone is not enough: FindLockItem has to run afterwards for isAllUnlock to
    // be true. With no skin left to offer, the win panel opens directly on the coin page and skips
    // the progress bar.
    void AllSkinsOwned() {
        auto& skins = data().angelAndDevilData;
        skins.unlockItems.assign(4, true);
        skins.FindLockItem(false);
        ASSERT_TRUE(skins.isAllUnlock);
    }
    GameWinsPanel& OpenWin() { return Open<GameWinsPanel>(PanelName::GameWinsPanel); }
    // Converts seconds to frames at 60 per second. The fraction is cut off, and two spare frames
    // let a timer that ends right at the limit still fire.
    void Seconds(double s) { Frames(static_cast<int>(s * 60) + 2); }
    // The panel reveals its buttons by growing them, so the scale tells whether one is on show: 0
    // is not shown yet, 1 is fully grown.
    static float Scale(engine::Button& b) { return b.transform().localScale().x; }
};

TEST_F(WinPanelTest, TheRewardIsTheRunsCoinsTimesTheDoorAndThePointersMultiplier) {
    // Both balances start at 100. The winning side ends with 100 plus its gain plus gain times
    // door times multiplier; the other side keeps only its gain. For the x3 video that is 30 * 2 =
    // 60, times 3 = 180, so 100 + 30 + 180 = 310 angel coins. A door of 0 makes the reward 0,
    // which leaves 130.
    const struct {
        const char* name;
        int fraction, angelGain, devilGain, door;
        bool video;
        float pointer;  // at the moment the video's reward arrives
        int angel, devil;
    } cases[] = {
        {"plain, Heaven at 50", 50, 30, 4, 2, false, 0, 100 + 30 + 60, 104},
        {"video at x3", 80, 30, 0, 2, true, -120, 100 + 30 + 180, 100},
        {"video at x5, Hell", 49, 5, 20, 3, true, -30, 105, 100 + 20 + 300},
        {"video at x2, Hell", 10, 0, 20, 1, true, -170, 100, 100 + 20 + 40},
        {"no door met", 70, 30, 0, 0, false, 0, 130, 100},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a fresh game: the last one went on into the next level.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // Starting at level 5 with an empty build counter keeps the next scene an ordinary level,
        // which is why the end of the loop expects level 6 and a count of 1.
        game::GameDataModel::SetLevelNnmber(5);
        data().Load();
        AllSkinsOwned();
        player().InitFraction(c.fraction);
        data()._angelCoin += c.angelGain;  // what the run earned, as the coin display adds it
        data()._devilCoin += c.devilGain;
        data().CoinCountMultiple = c.door;
        sdk->ForgetAds();
        GameWinsPanel& panel = OpenWin();
        EXPECT_FALSE(panel.getFillBase->activeSelf());
        ASSERT_TRUE(panel.getCoinBase->activeSelf());
        // The run's amount on the panel is the winning side's gain times the door, without the
        // pointer's multiplier. At a fraction of 50 the angel coins already count.
        const int run = c.door * (c.fraction >= 50 ? c.angelGain : c.devilGain);
        EXPECT_EQ(panel.coinCountText->text, std::to_string(run));
        Frames(5);
        // The pointer has been moving for a few frames, so the expected text is worked out from
        // its current position and not from a fixed number.
        EXPECT_EQ(panel.rewardCoinCountText->text, std::to_string(run * GameWinsPanel::Multiplier(panel.rotateNumber)));
        EXPECT_EQ(panel.get_X_NumberText->text, GameWinsPanel::MultiplierLabel(panel.rotateNumber));
        if (c.video) {
            Press(*panel.nextADSceneButton);
            // The pointer is placed after the button press, so the payout has to follow its
            // position when the ad result arrives and not the one at the press.
            panel.rotateNumber = c.pointer;
            ASSERT_EQ(AdsAt(game::QZAdsManager::level_win_mfzs), 1);
            FinishAd(game::QZAdsManager::level_win_mfzs, game::AdResult::Success);
            EXPECT_FALSE(panel.isRotate);
        } else {
            // The plain take button appears late and then grows, so both times must pass before it
            // is pressed.
            Seconds(GameWinsPanel::kTakeDelay + GameWinsPanel::kGrowSeconds);
            Press(*panel.nextSceneButton);
        }
        EXPECT_EQ(data().AngelCoin(), c.angel);
        EXPECT_EQ(data().DevilCoin(), c.devil);
        EXPECT_FALSE(panel.nextSceneButton->interactable);  // no second take
        EXPECT_FALSE(panel.nextADSceneButton->interactable);
        Seconds(3);
        EXPECT_FALSE(IsOpen(PanelName::GameWinsPanel));
        // The saved balances must equal those in memory, otherwise the reward would be lost on the
        // next load.
        EXPECT_EQ(PlayerPrefs::GetInt(game::GameDataModel::kAngelCoinKey), c.angel);
        EXPECT_EQ(PlayerPrefs::GetInt(game::GameDataModel::kDevilCoinKey), c.devil);
        EXPECT_EQ(game::GameDataModel::LevelNnmber(), 6);
        EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");
        EXPECT_EQ(PlayerPrefs::GetInt(GameWinsPanel::kBuildCountKey), 1);
    }
}

TEST_F(WinPanelTest, AMultiplierVideoClosedEarlyPaysNothingAndThePlainTakeStaysOpen) {
    AllSkinsOwned();
    data()._angelCoin += 30;
    data().CoinCountMultiple = 1;
    GameWinsPanel& panel = OpenWin();
    Press(*panel.nextADSceneButton);
    FinishAd(game::QZAdsManager::level_win_mfzs, game::AdResult::Failed);
    // 100 at the start plus the 30 earned in the run: the failed video has added nothing, and the
    // pointer goes on turning so that another try is possible.
    EXPECT_EQ(data().AngelCoin(), 130);
    EXPECT_TRUE(panel.isRotate);
    EXPECT_TRUE(panel.nextSceneButton->interactable);
    // Waiting well past the usual closing time shows that the panel neither closes nor advances
    // the level without a successful take.
    Seconds(4);
    EXPECT_TRUE(IsOpen(PanelName::GameWinsPanel));
    EXPECT_EQ(game::GameDataModel::LevelNnmber(), 1);
    EXPECT_FLOAT_EQ(Scale(*panel.nextSceneButton), 1);
    Press(*panel.nextSceneButton);
    // The plain take adds 30 * 1 to the 130, with no multiplier from the pointer.
    EXPECT_EQ(data().AngelCoin(), 160);
}

TEST_F(WinPanelTest, AWrongDestinyReportsFailSendsFailNextAndStillMovesOn) {
    AllSkinsOwned();
    // The target comes from the current role, so the test picks a fraction on the opposite side:
    // 20 for a Heaven target, 80 for a Hell target. The run is a failure in either case.
    const LevelTargetType target = data().playerRoleModel.GetRoleDtat().levelTargetType;
    player().InitFraction(target == LevelTargetType::Heaven ? 20 : 80);
    game::GameDataModel::SetLevelNnmber(7);
    GameWinsPanel& panel = OpenWin();
    EXPECT_EQ(panel.youWinText->color, (engine::Color{1, 0, 0, 1}));
    // The result is already reported when the panel opens, before a button is pressed. The
    // analytics id is the level padded to five digits, while the SDK receives the plain number.
    ASSERT_EQ(analytics->progressions.size(), 1u);
    EXPECT_EQ(analytics->progressions[0].status, game::ProgressionStatus::Fail);
    EXPECT_EQ(analytics->progressions[0].id, "00007");
    EXPECT_EQ(sdk->levelFails, std::vector<std::string>{"7|0"});
    Seconds(2);
    Press(*panel.nextSceneButton);
    // The design event belongs to the press on the take button, not to the opening of the panel,
    // and carries the level just played, before it is raised to 8.
    ASSERT_EQ(analytics->designEvents.size(), 1u);
    EXPECT_EQ(analytics->designEvents[0].first, "FailNext");
    EXPECT_EQ(analytics->designEvents[0].second, 7);
    EXPECT_EQ(AdsAt(game::QZAdsManager::level_win), 1);  // not an oppo channel
    Seconds(3);
    EXPECT_EQ(game::GameDataModel::LevelNnmber(), 8);
}

TEST_F(WinPanelTest, TheFirstCompletedSkinIsFreeAndIsPutInUse) {
    auto& skins = data().angelAndDevilData;
    ASSERT_EQ(skins.unlockItemIndex, 1);
    // Any gain of at least 5 fills the bar from here, so the random part of the speed cannot
    // change the outcome.
    skins.progressNumber = 95;
    GameWinsPanel& panel = OpenWin();
    EXPECT_TRUE(panel.getFillBase->activeSelf());
    EXPECT_FALSE(panel.getCoinBase->activeSelf());
    EXPECT_EQ(panel.fillNumberText->text, "95.0%");
    // The fill image covers the part still missing: 1 - 95 / 100 = 0.05. It shrinks to 0 as the
    // bar completes.
    EXPECT_FLOAT_EQ(panel.fillImage->fillAmount, 0.05f);
    EXPECT_EQ(panel.angelImage->sprite, eng().resources().sprites.Find("Sprite/Angel_1"));
    // The first skin gains at least 50 points, which would lead to 145 or more, so the goal is
    // capped at 100.
    EXPECT_GE(panel.speedPluse, 50);
    EXPECT_EQ(panel.toMoveNumber, 100);
    Seconds(GameWinsPanel::kBarDelay + 1);
    EXPECT_FALSE(panel.isMoveNumber);
    EXPECT_EQ(skins.progressNumber, 0);  // a full bar starts over...
    EXPECT_EQ(panel.itemIndex, 1);       // ...offering skin 1...
    EXPECT_EQ(skins.unlockItemIndex, 2);  // ...while the bar moves on to the next
    EXPECT_FLOAT_EQ(panel.fillImage->fillAmount, 0);
    EXPECT_FALSE(panel.nextButton->gameObject().activeSelf());
    EXPECT_TRUE(panel.getFillNoADButton->gameObject().activeSelf());
    EXPECT_FALSE(panel.getFillADButton->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Scale(*panel.getFillNoADButton), 1);
    EXPECT_LT(Scale(*panel.noShanksButton), 1);  // declining comes a moment later
    Seconds(GameWinsPanel::kNoThanksDelay);
    EXPECT_FLOAT_EQ(Scale(*panel.noShanksButton), 1);

    Press(*panel.getFillNoADButton);
    EXPECT_TRUE(panel.getCoinBase->activeSelf());
    EXPECT_TRUE(skins.unlockItems[1]);
    EXPECT_EQ(skins.selectItemIndex, 1);
    // This saved mark ends the free offer; with it set, the next skins need a video.
    EXPECT_EQ(PlayerPrefs::GetInt(GameWinsPanel::kWingsTakenKey), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockItem_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectItems_Index"), 1);
    ASSERT_FALSE(sdk->events.empty());
    EXPECT_EQ(sdk->events.back().name, "universal_skin_click");
    // The event tells the two ways apart: "1" for the free skin, "2" for one unlocked by a video.
    EXPECT_EQ(sdk->events.back().attributes.at("unlock_way"), "1");
}

TEST_F(WinPanelTest, LaterSkinsTakeAWatchedVideoAndTheirButtonWaitsForOne) {
    // The saved values describe a player who already took skin 1 and stands at 99. They must be
    // written before Load, which picks skin 2 as the next one to offer.
    PlayerPrefs::SetInt(GameWinsPanel::kWingsTakenKey, 1);
    PlayerPrefs::SetInt("UnlockItem_1", 1);
    PlayerPrefs::SetFloat("ProgressNumber", 99);
    data().Load();
    auto& skins = data().angelAndDevilData;
    ASSERT_EQ(skins.unlockItemIndex, 2);
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "a video is ready" : "no video");
        // Both rounds share one game, and the first leaves the bar at 0 and the index moved on, so
        // each round sets its own start. Whether a video is ready must also be settled before the
        // panel opens.
        skins.progressNumber = 99;
        skins.unlockItemIndex = 2;
        sdk->ready["skin_mfzs"] = ready;
        GameWinsPanel& panel = OpenWin();
        // Even the smallest gain of 8 takes 99 past 100, so the bar completes in both rounds.
        EXPECT_GE(panel.speedPluse, 8);  // 8..13 after the first skin
        Seconds(GameWinsPanel::kBarDelay + 1);
        ASSERT_EQ(panel.itemIndex, 2);
        EXPECT_FALSE(panel.getFillNoADButton->gameObject().activeSelf());
        EXPECT_EQ(panel.getFillADButton->gameObject().activeSelf(), ready);
        if (!ready) {
            Seconds(GameWinsPanel::kNoThanksDelay + GameWinsPanel::kGrowSeconds);
            Press(*panel.noShanksButton);  // declining keeps the bar's new start
            EXPECT_TRUE(panel.getCoinBase->activeSelf());
            EXPECT_FALSE(skins.unlockItems[2]);
            EXPECT_EQ(PlayerPrefs::GetFloat("ProgressNumber"), 0);
            // The declined panel is closed here so that the second round opens it anew, this time
            // with a video ready.
            game::UIManager::Instance().CloseUI(PanelName::GameWinsPanel);
            continue;
        }
        Press(*panel.getFillADButton);
        // A failed video leaves skin 2 locked and the offer page open, so the same button can be
        // pressed again for the successful try.
        FinishAd(game::QZAdsManager::skin_mfzs, game::AdResult::Failed);
        EXPECT_FALSE(skins.unlockItems[2]);
        EXPECT_TRUE(panel.getFillBase->activeSelf());
        Press(*panel.getFillADButton);
        FinishAd(game::QZAdsManager::skin_mfzs, game::AdResult::Success);
        EXPECT_TRUE(skins.unlockItems[2]);
        EXPECT_EQ(skins.selectItemIndex, 2);
        EXPECT_EQ(PlayerPrefs::GetInt("UnlockItem_2"), 1);
        EXPECT_EQ(sdk->events.back().attributes.at("unlock_way"), "2");
    }
}

// The first skin's gain is between 50 and 60 points, so a bar at 10 stops between 60 and 70 and
// cannot complete. The button to the reward page stays hidden until the bar has stopped, and an
// itemIndex of -1 means that no skin is offered.
TEST_F(WinPanelTest, ABarThatStopsShortOffersTheWayOnToTheReward) {
    data().angelAndDevilData.progressNumber = 10;
    GameWinsPanel& panel = OpenWin();
    EXPECT_FALSE(panel.nextButton->gameObject().activeSelf());
    Seconds(GameWinsPanel::kBarDelay + 1);
    const float progress = data().angelAndDevilData.progressNumber;
    EXPECT_GE(progress, 60);
    EXPECT_LE(progress, 70);
    EXPECT_TRUE(panel.nextButton->gameObject().activeSelf());
    EXPECT_EQ(Scale(*panel.getFillNoADButton), 0);
    EXPECT_EQ(panel.itemIndex, -1);
    Press(*panel.nextButton);
    EXPECT_TRUE(panel.getCoinBase->activeSelf());
    EXPECT_FALSE(panel.getFillBase->activeSelf());
}

// A known scene name comes back unchanged, and an unknown one is replaced by the ordinary level
// scene so that the game can go on. The unknown name is asked for twice, yet the log may mention
// it only once.
TEST_F(WinPanelTest, AMissingSceneLoadsTheNextLevelAndIsReportedOnce) {
    EXPECT_EQ(GameWinsPanel::SceneToLoad("Player Game Scene"), "Player Game Scene");
    EXPECT_EQ(GameWinsPanel::SceneToLoad("No Such Build Scene"), "Player Game Scene");
    EXPECT_EQ(GameWinsPanel::SceneToLoad("No Such Build Scene"), "Player Game Scene");
    EXPECT_EQ(log_->CountContaining("No Such Build Scene"), 1);
}

}  // namespace
