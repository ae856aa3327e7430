// The ads manager: rewarded videos and interstitials by channel, the banner, delayed actions
// across a scene change, the video-icon switch, the daily check and the statistics reports.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>

#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/AppState.h"
#include "game/frame/GameManager.h"
#include "game/frame/SROptions.h"
#include "game/services/EventLog.h"
#include "support/FakeServices.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZAdsManager.h"
#include "game/services/RemoteConfig.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// These tests drive the static ads manager, its mediation entry and the remote-config records
// against a fake SDK that records the ads, events and switch queries it gets, and answers an ad
// only when a test calls FinishNextAd. Most are tables: a row sets the channel and flags, acts,
// then checks the callbacks, the fake's records and the log. That state is static and outlives a
// row, so rows clear what they count, or restart in the order StartEngine, ResetAppState,
// InstallFakeServices. Time is counted in frames, kFps of them to a second.
constexpr int kFps = 60;

// sdk() and ShownPositions() read through fakes_, so a test that installs the fakes again must
// store the new result there, or it would go on reading the old ones.
class AdsManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fakes_ = InstallFakeServices();
    }
    FakePublisherSdk& sdk() { return *fakes_.sdk; }
    std::vector<std::string> ShownPositions() const {
        std::vector<std::string> out;
        for (auto& ad : fakes_.sdk->shownAds) out.push_back(ad.position);
        return out;
    }
    InstalledFakes fakes_{};
};

// Who decides a rewarded video: the debug switch, then the development build's own answer,
// then the channels without ads, then the SDK.
TEST_F(AdsManagerTest, RewardedVideosFollowTheChannelRules) {
    struct Case {
        const char* name;
        std::string channel;
        bool noAds, editor, internetReady, sdkReady;
        bool available;
        // Kept apart from `available`, because the answer to "is a video ready" and what
        // showRewarded does can differ, as the last row shows.
        enum { GrantedAtOnce, AskedTheSdk, NoCallback } outcome;
    };
    // In the rows granted at once the SDK is not ready, which proves that it is not consulted. The
    // two huawei rows set internetReady and sdkReady to opposite values, so they show that the
    // editor goes by the connection alone.
    const Case cases[] = {
        {"common", "common", false, false, false, false, true, Case::GrantedAtOnce},
        {"sucai", "sucai", false, false, false, false, true, Case::GrantedAtOnce},
        {"NoAds on a store channel", "oppo", true, false, false, false, true, Case::GrantedAtOnce},
        {"store channel, ready", "oppo", false, false, false, true, true, Case::AskedTheSdk},
        {"store channel, not ready", "vivo", false, false, false, false, false, Case::NoCallback},
        {"editor, offline though the SDK is ready", "huawei", false, true, false, true, false, Case::NoCallback},
        {"editor, online though the SDK is not ready", "huawei", false, true, true, false, true, Case::AskedTheSdk},
        // The development build's answer comes before the channel's, but the video still succeeds.
        {"editor on common", "common", false, true, false, false, false, Case::GrantedAtOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk().channel = c.channel;
        sdk().readyByDefault = c.sdkReady;
        // The fake keeps its records between rows, and the counts below are meant for one row.
        sdk().ForgetAds();
        sdk().events.clear();
        SROptions::NoAds_ = c.noAds;
        QZAdsManager::isEditor = c.editor;
        QZAdsManager::isInternetReady = c.internetReady;

        // The plain question must leave no event behind. Only the second form reports the offer,
        // and only when the answer is yes.
        EXPECT_EQ(QZAdsManager::isRewardedAvailable("skin_mfzs"), c.available);
        EXPECT_TRUE(sdk().events.empty()) << "asking alone reports nothing";
        EXPECT_EQ(QZAdsManager::isRewardedAvailableAndSendOnShow("skin_mfzs"), c.available);
        ASSERT_EQ(sdk().events.size(), c.available ? 1u : 0u) << "the offer is reported only when it is made";
        if (c.available) {
            EXPECT_EQ(sdk().events[0].attributes.at("ad_pos"), "skin_mfzs");
        }

        // Keeping every answer rather than a flag lets {true} mean granted, and exactly once.
        std::vector<bool> results;
        log_->Clear();
        QZAdsManager::showRewarded("skin_mfzs", [&](bool ok) { results.push_back(ok); });
        switch (c.outcome) {
            case Case::GrantedAtOnce:
                EXPECT_EQ(results, std::vector<bool>{true});
                EXPECT_TRUE(sdk().shownAds.empty());
                break;
            case Case::AskedTheSdk:
                EXPECT_TRUE(results.empty()) << "nothing before the SDK answers";
                EXPECT_EQ(ShownPositions(), std::vector<std::string>{"skin_mfzs"});
                EXPECT_TRUE(log_->Contains("准备打开视频skin_mfzs"));
                break;
            case Case::NoCallback:
                EXPECT_TRUE(sdk().shownAds.empty());
                EXPECT_TRUE(log_->Contains("准备打开视频 视频没有准备好skin_mfzs"));
                break;
        }
        // The extra frames give a late callback time to arrive, so the silence of the NoCallback
        // rows is not judged too early.
        Frames(5);
        if (c.outcome == Case::NoCallback) {
            EXPECT_TRUE(results.empty()) << "a video that is not ready never answers";
        }
    }
}

// Only a watched video grants; the plain flag and the mediation entry agree.
TEST_F(AdsManagerTest, ARewardIsGrantedOnlyWhenTheSdkReportsSuccess) {
    // On a store channel both entries have to ask the SDK. On "common" the video would be granted
    // at once and there would be no result to test.
    sdk().channel = "oppo";
    struct Case {
        AdResult result;
        bool granted;
        const char* logged;
    };
    for (Case c : {Case{AdResult::Success, true, "打开视频成功"}, Case{AdResult::Failed, false, "打开视频失败"},
                   Case{AdResult::NotReady, false, "打开视频失败"}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        std::vector<bool> flags;
        int grants = 0;
        // Both videos are asked for before either is answered, so two are waiting and FinishNextAd
        // is called once for each.
        QZAdsManager::showRewarded("level_win_mfzs", [&](bool ok) { flags.push_back(ok); });
        EXPECT_TRUE(MediationAdManager::ShowRewardedAd([&] { ++grants; }, "GiftBox"));
        EXPECT_EQ(grants, 0) << "the grant waits for the video";
        // Cleared after the requests, so the count of 2 below covers just the outcome lines, one
        // from each entry.
        log_->Clear();
        ASSERT_TRUE(sdk().FinishNextAd(c.result));
        ASSERT_TRUE(sdk().FinishNextAd(c.result));
        // The two entries report a failure differently: the plain one calls back with false, the
        // mediation one does not call its grant action at all.
        EXPECT_EQ(flags, std::vector<bool>{c.granted});
        EXPECT_EQ(grants, c.granted ? 1 : 0);
        EXPECT_EQ(log_->CountContaining(c.logged), 2);
    }
    // The shown ads are not cleared between the rows, so three rows of two requests leave six
    // positions.
    EXPECT_EQ(ShownPositions(), (std::vector<std::string>{"level_win_mfzs", "GiftBox", "level_win_mfzs", "GiftBox",
                                                          "level_win_mfzs", "GiftBox"}));
}

// The return value tells whether the SDK was asked. If it was not, the close action has already
// run when the call returns; if it was, the action waits for the SDK's answer and runs once for
// success, failure or not ready.
TEST_F(AdsManagerTest, InterstitialsRunTheirCloseActionOnceWhetherShownFailedOrSkipped) {
    struct Case {
        const char* name;
        std::string channel;
        bool noAds;
        std::optional<AdResult> sdkResult;  // none: no ad is asked for
    };
    // The first three rows expect no ad: two channels without ads, and a store channel with the
    // debug option on. The other three walk through each result the SDK can give.
    const Case cases[] = {
        {"common", "common", false, std::nullopt},
        {"sucai", "sucai", false, std::nullopt},
        {"NoAds", "xiaomi", true, std::nullopt},
        {"shown and closed", "xiaomi", false, AdResult::Success},
        {"failed", "oppo", false, AdResult::Failed},
        {"not ready", "meizu", false, AdResult::NotReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk().channel = c.channel;
        sdk().ForgetAds();
        SROptions::NoAds_ = c.noAds;
        int closes = 0;
        log_->Clear();
        bool asked = QZAdsManager::showInterstitial("game_in", [&] { ++closes; });
        EXPECT_TRUE(log_->Contains("准备打开插屏game_in"));
        EXPECT_EQ(asked, c.sdkResult.has_value());
        if (!c.sdkResult) {
            EXPECT_EQ(closes, 1) << "no ad: the close action runs at once";
            EXPECT_TRUE(sdk().shownAds.empty());
            continue;
        }
        EXPECT_EQ(ShownPositions(), std::vector<std::string>{"game_in"});
        EXPECT_EQ(closes, 0);
        ASSERT_TRUE(sdk().FinishNextAd(*c.sdkResult));
        EXPECT_EQ(closes, 1);
    }
    // Without a close action nothing breaks, either way.
    SROptions::NoAds_ = false;
    // The channel is still the last row's store channel, so this call goes through the SDK and its
    // answer meets an empty action. The "common" call below takes the path that would run the
    // action at once.
    EXPECT_TRUE(QZAdsManager::showInterstitial("exit_game"));
    EXPECT_TRUE(sdk().FinishNextAd(AdResult::Success));
    sdk().channel = "common";
    EXPECT_FALSE(QZAdsManager::showInterstitial("exit_game"));
}

TEST_F(AdsManagerTest, TheMediationInterstitialAsksForNothingAndNeverCallsBack) {
    sdk().channel = "oppo";
    int calls = 0;
    // The result is true although no ad was requested, so a caller cannot take it as a sign that
    // the action will run.
    EXPECT_TRUE(MediationAdManager::ShowInterstitial([&] { ++calls; }, "TriggerFlag", false));
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sdk().shownAds.empty());
}

// The manager's first frame: frame rate, a single finger, the home report, the banner 2 s later.
TEST_F(AdsManagerTest, StartSetsUpTheAppAndShowsTheBannerTwoSecondsLater) {
    // Both settings begin at the opposite of what the start must leave, so the expectations below
    // can only pass if the start changed them.
    engine::Application::SetTargetFrameRate(-1);
    engine::Input::SetMultiTouchEnabled(true);
    // An answer on the first query ends the switch's retries, so they play no part in the frames
    // counted below.
    sdk().switchAnswers["vlogo"] = {"1"};
    CreateAdsManager();
    Frames(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    ASSERT_EQ(sdk().events.size(), 1u);
    EXPECT_EQ(sdk().events[0].name, "app_home_show");
    EXPECT_TRUE(log_->Contains("--OnHome"));
    // One frame has run already, so this makes 119, just short of the 120 in two seconds. Two more
    // pass the mark and allow a frame of rounding.
    Frames(2 * kFps - 2);
    EXPECT_TRUE(sdk().shownAds.empty()) << "the banner waits its two seconds";
    Frames(2);
    EXPECT_EQ(ShownPositions(), std::vector<std::string>{"banner"});
    EXPECT_FALSE(sdk().shownAds[0].callback) << "the banner wants no result";
}

TEST_F(AdsManagerTest, TheBannerAndTheNativeFrameStayAwayWhenAdsWereRemoved) {
    struct Case {
        // A stored 1 takes away both the banner and the native frame, while the debug option takes
        // away the banner alone. The value 2 counts as not removed.
        int hadNoAds;  // the stored preference; only 1 means removed
        bool noAdsOption;
        bool banner, nativeFrame;
    };
    // No frame runs in this test, so the banner that the manager shows two seconds after its start
    // cannot mix with the ones asked for here.
    QZAdsManager& manager = *CreateAdsManager();
    for (Case c : {Case{0, false, true, true}, Case{1, false, false, false}, Case{2, false, true, true},
                   Case{0, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "HadNoAds=" << c.hadNoAds << " NoAds=" << c.noAdsOption);
        engine::PlayerPrefs::SetInt("HadNoAds", c.hadNoAds);
        SROptions::NoAds_ = c.noAdsOption;
        sdk().ForgetAds();
        sdk().nativeAds.clear();
        QZAdsManager::showBanner();
        manager.showOriginAds();
        EXPECT_EQ(ShownPositions(), c.banner ? std::vector<std::string>{"banner"} : std::vector<std::string>{});
        EXPECT_EQ(sdk().nativeAds, c.nativeFrame ? std::vector<std::string>{"load_msg"} : std::vector<std::string>{});
    }
    sdk().closedAds.clear();
    // Hiding does not depend on the checks for showing: the last row left the NoAds option on, and
    // both close requests still reach the SDK.
    QZAdsManager::hideBanner();
    QZAdsManager::hideOriginAds();
    EXPECT_EQ(sdk().closedAds, (std::vector<std::string>{"banner", "load_msg"}));
}

// A delayed action asked for just before a scene change still runs, once, on time.
TEST_F(AdsManagerTest, ExcuteAfterOutlivesASceneChange) {
    eng().RegisterScene("Heaven Game Scene", [] { engine::GameObject::Create("in heaven"); });
    QZAdsManager* manager = CreateAdsManager();
    Frames(1);
    int runs = 0;
    // Two seconds are 120 frames. After the load 60 frames pass with no run, and 61 more make 121,
    // when it must have run. The three seconds at the end would show a second run.
    manager->ExcuteAfter(2, [&] { ++runs; });
    eng().LoadScene("Heaven Game Scene");
    Frames(kFps);
    // Without a real scene change the rest would prove nothing about outliving one, so the test
    // stops here if the load failed.
    ASSERT_EQ(eng().activeScene().name(), "Heaven Game Scene");
    EXPECT_EQ(runs, 0);
    Frames(kFps + 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(QZAdsManager::HasInstance());
    Frames(3 * kFps);
    EXPECT_EQ(runs, 1);
}

// The "vlogo" switch: asked one frame after start, again every 3 s while the SDK has no answer,
// four times at most; the icons hear the outcome once.
TEST_F(AdsManagerTest, TheIconSwitchKeepsItsValueWhenTheSdkNeverAnswers) {
    struct Case {
        const char* name;
        // Answers are used up one per query, and an empty queue stands for an SDK with no answer.
        // Text such as "yes" counts as no answer too and leads to another query.
        std::deque<std::string> answers;
        bool editor;
        bool shown;
        int queries;
    };
    // In the editor the icons end up off both when the SDK says "1" and when it never answers.
    // Outside it, an SDK that never answers leaves them on.
    const Case cases[] = {
        {"never answers", {}, false, true, 4},
        {"garbage, then off", {"", "yes", "0"}, false, false, 3},
        {"on at once", {"1"}, false, true, 1},
        {"editor", {"1"}, true, false, 1},
        {"editor, never answers", {}, true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        ResetAppState();
        fakes_ = InstallFakeServices();
        log_->Clear();
        sdk().switchAnswers["vlogo"] = c.answers;
        QZAdsManager::isEditor = c.editor;
        int notices = 0;
        // Starts as the opposite of the expected value, so a notice that never comes fails the
        // check on `seen`.
        bool seen = !c.shown;
        QZAdsManager::OnGetADIconSwitch.Add([&] {
            ++notices;
            // Reads the switch from inside the notice, which requires the manager to store the new
            // value before telling its listeners.
            seen = QZAdsManager::showADIcon;
        });
        CreateAdsManager();
        Frames(1);
        EXPECT_EQ(sdk().switchQueries, 0) << "the first query waits a frame";
        Frames(1);
        EXPECT_EQ(sdk().switchQueries, 1);
        // Queries are 3 s apart, so the remaining c.queries - 1 take 180 frames each, plus two
        // spare. Four queries need 3 × 180 + 2 = 542 frames, a single one just 2.
        Frames(3 * kFps * (c.queries - 1) + 2);
        EXPECT_EQ(sdk().switchQueries, c.queries);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(QZAdsManager::showADIcon, c.shown);
        // Ten seconds are longer than three retry intervals, so any further query would show up.
        Frames(10 * kFps);
        EXPECT_EQ(sdk().switchQueries, c.queries) << "no asking after the outcome";
        EXPECT_EQ(notices, 1);
        // Each query without a usable answer logs one failure. With no answers all 4 fail; with
        // the switch turned off on the third query only the first 2 do; an answer at once gives
        // none.
        EXPECT_EQ(log_->CountContaining("视频图标 获取失败"), c.answers.empty() ? 4 : c.queries - 1);
        EXPECT_TRUE(log_->Contains(std::string("视频图标开关:") + (c.shown ? "true" : "false")));
    }
}

class DailyCheckTest : public AdsManagerTest {
protected:
    // The installed clock stands still at `now`. The daily check runs in the manager's first
    // frame, so the stored day must be in the preferences before this is called.
    void StartOn(LocalDateTime now) {
        Services::InstallClock([now] { return now; });
        CreateAdsManager();
        Frames(1);
    }
    static LocalDateTime At(int y, int m, int d, int h = 12, int min = 0, int s = 0) { return {y, m, d, h, min, s}; }
};

TEST_F(DailyCheckTest, TheFirstStartOfEachCalendarDayIsRecognisedAndStoredAtOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        LocalDateTime now;
        bool first;
        const char* storedAfter;
    };
    // Calendar days are compared, not hours passed: one second after midnight is a new day, while
    // 23:59:59 on the stored day is not. With a stored day in the future the start is not the
    // first, yet the stored day is set back to the clock's date.
    const Case cases[] = {
        {"never played", std::nullopt, At(2025, 3, 9), true, "2025-03-09"},
        {"same day, morning then night", "2025-03-09", At(2025, 3, 9, 23, 59, 59), false, "2025-03-09"},
        {"next day, just after midnight", "2025-03-09", At(2025, 3, 10, 0, 0, 1), true, "2025-03-10"},
        {"a year later", "2024-03-09", At(2025, 3, 9), true, "2025-03-09"},
        {"over a month end", "2025-02-28", At(2025, 3, 1, 8), true, "2025-03-01"},
        {"the clock went back", "2025-03-12", At(2025, 3, 9), false, "2025-03-09"},
        {"a leap day", "2024-02-29", At(2024, 2, 29, 7), false, "2024-02-29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        ResetAppState();
        fakes_ = InstallFakeServices();
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetString("lastTimeEnterGameToday", *c.stored);
        // Saved before the start, so the file holds the row's old day and can show a new one only
        // if the start itself wrote it out.
        engine::PlayerPrefs::Save();
        StartOn(c.now);
        EXPECT_EQ(QZAdsManager::IsFirstTimeEnterGameToday, c.first);
        // The full time is kept, not just the day, and also on a start that is not the first.
        EXPECT_EQ(QZAdsManager::TimeEnterGameToday, c.now);
        // Flushed to the device, not merely set: a second store reading the file sees it.
        engine::Prefs onDisk(dataDir_);
        EXPECT_EQ(onDisk.GetString("lastTimeEnterGameToday"), c.storedAfter);
    }
}

TEST_F(DailyCheckTest, AStoredDayThatIsNotADateCountsAsNeverPlayedAndTheStartGoesOn) {
    // "2025-02-30" has the right shape but names no real day, so a check of the form alone would
    // let it through. "2025-03-09T10:00" begins with the day of the test, so reading only its
    // first part would wrongly give "not the first start".
    for (const char* stored : {"yesterday", "2025-13-01", "2025-02-30", "2025-03-09T10:00", ""}) {
        SCOPED_TRACE(stored);
        StartEngine(Config());
        ResetAppState();
        fakes_ = InstallFakeServices();
        // Switched on beforehand, because the start turns it off and the check below needs to see
        // that change.
        engine::Input::SetMultiTouchEnabled(true);
        engine::PlayerPrefs::SetString("lastTimeEnterGameToday", stored);
        log_->Clear();
        StartOn(At(2025, 3, 9));
        EXPECT_TRUE(QZAdsManager::IsFirstTimeEnterGameToday);
        EXPECT_TRUE(log_->Contains("is not a date"));
        EXPECT_TRUE(log_->Errors().empty()) << "no failure cut the start short";
        EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "the rest of the start ran";
        // The unreadable value is replaced by the day of this start, so the next start compares
        // against a real date.
        EXPECT_EQ(engine::PlayerPrefs::GetString("lastTimeEnterGameToday"), "2025-03-09");
    }
}

// Every report reaches the SDK's statistics: on the desktop, a line in events.jsonl.
TEST_F(AdsManagerTest, EventReportsReachTheEventFileWithTheirAttributes) {
    Services::Reset();  // the desktop SDK, not the fake
    using nlohmann::json;
    struct Case {
        std::function<void()> report;
        const char* logged;
        // Only these members are compared. Others on the line are ignored, so a new member in the
        // event does not break the test.
        json expected;  // the members the line must have
    };
    // The order of the rows matters twice: line i of the event file is matched with row i, and
    // later reports use what earlier ones left. OnLevelStart(12) sets the level that OnSelfInGame
    // sends, and OnLevelFail(13) after it must not change that.
    const Case cases[] = {
        {[] { QZAdsManager::OnHome(); }, "--OnHome", {{"kind", "sdk_event"}, {"name", "app_home_show"}}},
        {[] { QZAdsManager::OnLoading(); }, "--OnLoading", {{"kind", "sdk_event"}, {"name", "app_loading_show"}}},
        {[] { QZAdsManager::OnShowRewardedVideoBtn("box_mfzs"); }, "--OnShowRewardedVideoBtn",
         {{"name", "ad_video_ready"}, {"attributes", {{"ad_pos", "box_mfzs"}}}}},
        {[] { QZAdsManager::OnLevelStart(12); }, "--OnLevelStart", {{"kind", "sdk_level_start"}, {"level", "12"}}},
        {[] { QZAdsManager::OnLevelWin(12); }, "--OnLevelWin",
         {{"kind", "sdk_level_finish"}, {"level", "12"}, {"score", "0"}}},
        {[] { QZAdsManager::OnLevelFail(13); }, "--OnLevelFail",
         {{"kind", "sdk_level_fail"}, {"level", "13"}, {"score", "0"}}},
        {[] {
             // The three values are static and reset by the report: this one sends 1, 2 and 1, and
             // the same call in the next row must send zeros.
             QZAdsManager::use_god = 1;
             QZAdsManager::use_spin = 2;
             QZAdsManager::use_multi_reward = true;
             QZAdsManager::OnSelfInGame();
         },
         "--OnSelfInGame",
         {{"name", "self_inGame"}, {"attributes", {{"level", "12"}, {"god", "1"}, {"machine", "2"}, {"double", "1"}}}}},
        {[] { QZAdsManager::OnSelfInGame(); }, "--OnSelfInGame",
         {{"name", "self_inGame"}, {"attributes", {{"level", "12"}, {"god", "0"}, {"machine", "0"}, {"double", "0"}}}}},
        {[] { QZAdsManager::OnUniversalSkinClick(3, 2); }, "--OnUniversalSkinClick",
         {{"name", "universal_skin_click"}, {"attributes", {{"skins", "3"}, {"unlock_way", "2"}}}}},
        {[] { QZAdsManager::OnBuidHeaven(4, 7); }, "--OnBuidHeaven",
         {{"name", "self_heaven"}, {"attributes", {{"land", "4_7"}}}}},
        {[] { QZAdsManager::OnBuidHell(2, 1); }, "--OnBuidHell", {{"name", "self_hell"}, {"attributes", {{"land", "2_1"}}}}},
    };
    for (const Case& c : cases) {
        log_->Clear();
        c.report();
        bool found = false;
        // rfind with position 0 can match only at the start of the text, so this tests for a
        // prefix.
        for (const auto& l : log_->Lines()) found = found || l.text.rfind(c.logged, 0) == 0;
        EXPECT_TRUE(found) << c.logged << " starts its log line";
    }
    std::ifstream in(EventLog::Path());
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    // Each report must write exactly one line. A missing or extra one would shift the pairing by
    // index below, hence the ASSERT.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        for (auto& [key, value] : cases[i].expected.items())
            EXPECT_EQ(lines[i][key], value) << cases[i].logged << " " << key;
    EXPECT_EQ(QZAdsManager::levelNum, 12) << "the level of the last start, not of the last failure";
}

// Which channel ids count as which store; the development build passes for oppo and vivo.
TEST_F(AdsManagerTest, ChannelTestsByChannelId) {
    using Test = bool (*)();
    const std::pair<const char*, Test> tests[] = {
        {"oppo", QZAdsManager::IsOppoChannel},     {"vivo", QZAdsManager::IsVivoChannel},
        {"sucai", QZAdsManager::IsSucaiChannel},   {"common", QZAdsManager::IsCommonChannel},
        {"4399", QZAdsManager::Is4399Channel},     {"huawei", QZAdsManager::IsHuaweiChannel},
        {"meizu", QZAdsManager::IsMeizuChannel},   {"xiaomi", QZAdsManager::IsXiaoMiChannel},
        {"ztg", QZAdsManager::IsZTGChannel},       {"test", QZAdsManager::IsTest},
    };
    struct Case {
        std::string channel;
        bool editor;
        // A complete list: any test not named here must answer false, so each row checks all ten
        // functions.
        std::set<std::string> truths;
    };
    // The ids are matched whole, not by prefix: "oppo2" counts as oppo, but "oppo3" falls only to
    // the catch-all list. The last row repeats "taptap" in the editor, which adds oppo, vivo and
    // test to the one store it had.
    const Case cases[] = {
        {"oppo", false, {"oppo"}},
        // The catch-all store list names only "oppo" of the three oppo ids.
        {"oppoml", false, {"oppo", "ztg"}},
        {"oppo2", false, {"oppo", "ztg"}},
        {"vivo", false, {"vivo"}},
        {"sucai", false, {"sucai", "test"}},
        {"common", false, {"common"}},
        {"ad4399", false, {"4399"}},
        {"huawei", false, {"huawei"}},
        {"meizu", false, {"meizu"}},
        {"xiaomily", false, {"xiaomi"}},
        {"xiaomi", false, {"xiaomi"}},
        {"taptap", false, {"ztg"}},
        {"oppo3", false, {"ztg"}},
        {"taptap", true, {"ztg", "oppo", "vivo", "test"}},
    };
    for (const Case& c : cases) {
        sdk().channel = c.channel;
        QZAdsManager::isEditor = c.editor;
        for (auto& [name, test] : tests)
            EXPECT_EQ(test(), c.truths.count(name) > 0) << c.channel << (c.editor ? " (editor) " : " ") << name;
    }
    // The last row left the editor flag on, and that alone makes IsTest() true, so it has to be
    // off before the project id can decide.
    QZAdsManager::isEditor = false;
    sdk().channel = "taptap";
    sdk().projectId = "destiny-qa";
    EXPECT_FALSE(QZAdsManager::IsTest());
    // The matching id is the second entry, so the whole list has to be searched and not just its
    // first member.
    QZAdsManager::settings.testProjectIds = {"destiny-test", "destiny-qa"};
    EXPECT_TRUE(QZAdsManager::IsTest()) << "a configured test project";
}

// The remote-config default table is written from the records the game reads, so the two agree.
TEST_F(AdsManagerTest, RemoteConfigDefaultsAndTheFirstInterstitialFlag) {
    using Table = std::vector<std::pair<std::string, std::string>>;
    // Whole numbers in the table carry no decimal point: InterTime appears as 30, though the tuned
    // record below shows that it can also hold 12.5.
    EXPECT_EQ(GameManager::GetRemoteConfigDefaults(),
              (Table{{"interTestA", "{\"InterTestA\":false,\"InterTime\":30,\"RVFreeTimes\":3}"},
                     {"InterFirstShow", "{\"InterFirstShow\":1}"}}));
    EXPECT_EQ(RemoteConfigData_AD::_this.RVFreeTimes, 3);
    EXPECT_EQ(Inter_First_Show::_this.InterFirstShow, 1.0f);
    // A separate record, so the shared one keeps its defaults. RVFreeTimes is left alone and must
    // still be written as 3.
    RemoteConfigData_AD tuned;
    tuned.InterTestA = true;
    tuned.InterTime = 12.5f;
    EXPECT_EQ(tuned.ToJson(), "{\"InterTestA\":true,\"InterTime\":12.5,\"RVFreeTimes\":3}");

    struct Case {
        std::optional<int> stored;
        bool isShowAD;
    };
    // Only a stored 1 turns the flag on. A missing key, 0 and 2 all count as off, and -1 in a
    // failure message stands for the missing key.
    for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        engine::PlayerPrefs::DeleteKey(Inter_First_Show::kPrefKey);
        if (c.stored) engine::PlayerPrefs::SetInt(Inter_First_Show::kPrefKey, *c.stored);
        EXPECT_EQ(Inter_First_Show::_this.isShowAD(), c.isShowAD) << (c.stored ? *c.stored : -1);
    }
    Inter_First_Show::_this.setIsShowAD(true);
    // Reads by the literal key instead of kPrefKey, so renaming the constant's value, which would
    // lose players' stored flags, fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Inter_First_Show"), 1);
    Inter_First_Show::_this.setIsShowAD(false);
    // The default of -1 tells a stored 0 from a key that was removed or never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Inter_First_Show", -1), 0);
}

}  // namespace
