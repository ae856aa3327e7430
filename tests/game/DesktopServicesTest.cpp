// The desktop SDK: simulated ads with their results, pages, placements, and the event file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/DesktopAdPlayer.h"
#include "game/services/DesktopPages.h"
#include "game/services/EventLog.h"
#include "support/FakeServices.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class DesktopServicesTest : public testing_support::EngineTest {
protected:
    // Reads the file from its start on each call, one JSON object per line in the order written. A
    // missing file gives an empty list, and a broken line makes parse throw, which fails the test.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(EventLog::Path());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(DesktopServicesTest, AdsPlayOnScreenAndReportTheirResultOnce) {
    struct Case {
        const char* position;
        bool closeEarly;
        // With closeEarly this is how long the ad runs before it is closed; otherwise it is the
        // frame on which the ad ends by itself, so 3 s is 180.
        int frames;  // at 60 fps
        AdResult expected;
    };
    // A rewarded video runs 3 s; closed early it fails. An interstitial closes itself after 2 s.
    const Case cases[] = {
        {"level_win_mfzs", false, 180, AdResult::Success},
        {"GiftBox", true, 30, AdResult::Failed},
        {"level_win", false, 120, AdResult::Success},
        {"exit_game", true, 10, AdResult::Success},
    };
    for (const Case& c : cases) {
        std::vector<AdResult> results;
        SdkAds::ShowAdAt(c.position, [&](AdResult r, const AdInfo&) { results.push_back(r); });
        // An ad left to itself is stopped one frame short, so 179 frames must bring no result and
        // the 180th must bring it.
        Frames(c.closeEarly ? c.frames : c.frames - 1);
        if (c.closeEarly) {
            EXPECT_TRUE(results.empty()) << c.position;
            // Close delivers the result within the call; no frame runs before the check below.
            DesktopAdPlayer::Get().Close();
        } else {
            EXPECT_TRUE(results.empty()) << c.position << " ended a frame early";
            Frames(1);
        }
        ASSERT_EQ(results.size(), 1u) << c.position;
        EXPECT_EQ(results[0], c.expected) << c.position;
        // Longer than the longest ad, so a timer left running after an early close would fire in
        // here and add a second result.
        Frames(200);
        EXPECT_EQ(results.size(), 1u) << "a result is delivered once";
    }
}

TEST_F(DesktopServicesTest, PagesWaitForTheirCloseAndPlacementsStayUntilClosed) {
    SdkCore::ShowPrivacyPolicy();
    // Ten seconds, well past the length of both kinds of ad: a page has no time limit of its own.
    Frames(600);
    // An assert, because current() is dereferenced next.
    ASSERT_TRUE(DesktopAdPlayer::Get().showing());
    EXPECT_EQ(DesktopAdPlayer::Get().current()->position, "privacy_policy");
    DesktopAdPlayer::Get().Close();
    EXPECT_FALSE(DesktopAdPlayer::Get().showing());

    SdkAds::ShowAdAt("banner");
    // A native placement without a rectangle is still listed as open. Placements are kept by
    // position, so closing the banner leaves this one in the set.
    SdkAds::ShowNativeAdIn(nullptr, "load_msg");
    EXPECT_EQ(DesktopAdPlayer::Get().openPlacements, (std::set<std::string>{"banner", "load_msg"}));
    SdkAds::CloseAdAt("banner");
    EXPECT_EQ(DesktopAdPlayer::Get().openPlacements, (std::set<std::string>{"load_msg"}));
}

TEST_F(DesktopServicesTest, ThePagesShowTheirOwnTextOnTheSheetAndItsButtonClosesThem) {
    // Both pages open through plain functions of the same shape, which lets one loop put them
    // through the same checks.
    const struct {
        void (*open)();
        const char* title;
        std::string_view text;
    } pages[] = {
        {&SdkCore::ShowPrivacyPolicy, "隐私政策", kPrivacyPolicyText},
        {&SdkCore::ShowUserAgreement, "用户协议", kUserAgreementText},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.title);
        page.open();
        Frames(2);
        engine::GameObject* sheet = engine::GameObject::Find("Page");
        ASSERT_NE(sheet, nullptr) << "a page is drawn on its sheet";
        EXPECT_EQ(engine::GameObject::Find("Video"), nullptr) << "not on the video card";
        EXPECT_EQ(sheet->transform().Find("Title")->gameObject().GetComponent<engine::Text>()->text, page.title);
        const std::string& text = sheet->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text;
        EXPECT_EQ(text, page.text);
        // size() counts bytes, and a Chinese character takes three in UTF-8, so 200 bytes are
        // roughly 67 such characters.
        EXPECT_GT(text.size(), 200u) << "a real page, not a line";
        sheet->transform().Find("CloseButton")->gameObject().GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(DesktopAdPlayer::Get().showing());
    }
    // The loop compares each page with its own constant, so it couldn't notice two constants
    // holding the same text.
    EXPECT_NE(kPrivacyPolicyText, kUserAgreementText);
}

TEST_F(DesktopServicesTest, ChannelSwitchesAndConfigurationComeFromTheSettings) {
    EXPECT_EQ(SdkCore::QueryChannel(), "desktop");
    EXPECT_EQ(SdkCore::QuerySwitch("vlogo"), "1");
    EXPECT_EQ(SdkCore::QuerySwitch("unknown"), "") << "no answer, not a made-up one";
    EXPECT_FALSE(SdkCore::QueryConfigValue("QQ").empty());
    DesktopSdkSettings s;
    s.channel = "common";
    // The new settings take effect at once: the next query already answers with the new channel,
    // and on "common" the exit dialog is not offered.
    Services::ConfigureDesktop(s);
    EXPECT_EQ(SdkCore::QueryChannel(), "common");
    EXPECT_FALSE(SdkPay::CanShowExitDialog());
    SdkTools::QuitApp();
    // QuitApp only raises a request on the engine, so the test process carries on and can read it.
    EXPECT_TRUE(eng().quitRequested());
}

TEST_F(DesktopServicesTest, ReportsAndAnalyticsBecomeJsonLinesInTheDataFolder) {
    QZAdsManager::OnShowRewardedVideoBtn("skin_mfzs");
    QZAdsManager::OnLevelStart(7);
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, AnalyticsLevelId(7));  // before init: dropped
    Services::Analytics().Initialize();
    Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, AnalyticsLevelId(7));
    Services::Analytics().DesignEvent("FailNext", 3);
    auto events = Events();
    // Six calls give five lines: the progression event sent before Initialize leaves a log message
    // and no line, and Initialize writes one itself.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["name"], "ad_video_ready");
    EXPECT_EQ(events[0]["attributes"]["ad_pos"], "skin_mfzs");
    EXPECT_EQ(events[1]["kind"], "sdk_level_start");
    // The same level appears in three forms: the text "7" in the SDK report, "00007" as the
    // analytics id and the number 7 in levelNum.
    EXPECT_EQ(events[1]["level"], "7");
    EXPECT_EQ(events[2]["event"], "initialize");
    EXPECT_EQ(events[3]["status"], "Complete");
    EXPECT_EQ(events[3]["id"], "00007");
    EXPECT_EQ(events[4]["name"], "FailNext");
    EXPECT_TRUE(log_->Contains("analytics not initialised"));
    EXPECT_EQ(QZAdsManager::levelNum, 7);
}

TEST(AnalyticsLevelIdTest, FiveDigitsWithLeadingZeros) {
    struct Case { int level; const char* id; };
    // Five is a minimum width: 42 is padded to 00042, but 123456 keeps all six digits.
    for (Case c : {Case{0, "00000"}, Case{1, "00001"}, Case{42, "00042"}, Case{12345, "12345"}, Case{123456, "123456"}})
        EXPECT_EQ(AnalyticsLevelId(c.level), c.id);
}

TEST_F(DesktopServicesTest, SelfInGameReportResetsTheRunFlags) {
    // With the fakes installed, reports are collected in fakes.sdk->events, where their attributes
    // can be read directly.
    auto fakes = InstallFakeServices();
    QZAdsManager::OnLevelStart(3);
    QZAdsManager::use_god = 2;
    QZAdsManager::use_spin = 1;
    QZAdsManager::use_multi_reward = true;
    QZAdsManager::OnSelfInGame();
    QZAdsManager::OnSelfInGame();
    // Only the two self reports land here; OnLevelStart adds no entry to this list.
    ASSERT_EQ(fakes.sdk->events.size(), 2u);
    auto& first = fakes.sdk->events[0].attributes;
    EXPECT_EQ(first.at("level"), "3");
    EXPECT_EQ(first.at("god"), "2");
    EXPECT_EQ(first.at("machine"), "1");
    EXPECT_EQ(first.at("double"), "1");
    // Nothing was set between the two calls, so the zeros show that the first report cleared the
    // flags after sending them.
    auto& second = fakes.sdk->events[1].attributes;
    EXPECT_EQ(second.at("god"), "0");
    EXPECT_EQ(second.at("double"), "0");
}

TEST_F(DesktopServicesTest, TheOverlayShowsTheCountdownAndItsCloseButtonCancelsTheVideo) {
    std::vector<AdResult> results;
    SdkAds::ShowAdAt("skin_mfzs", [&](AdResult r, const AdInfo&) { results.push_back(r); });
    // At 60 fps, 61 frames leave about 1.98 s. The label must read 2, which a countdown that
    // simply cut off the fraction would show as 1.
    Frames(61);  // a little over a second of the three
    auto* overlay = engine::GameObject::Find("DesktopSdkOverlay");
    ASSERT_NE(overlay, nullptr);
    auto* detail = overlay->transform().Find("AdCard/Video/Detail")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(detail->text, "2 秒");
    // Goes through the button on the card, so its wiring to the player's close is tested as well
    // as the result.
    overlay->transform().Find("AdCard/Video/CloseButton")->gameObject().GetComponent<engine::Button>()->Click();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], AdResult::Failed);
    // The card is switched off but stays in the overlay, which is why it can still be found by its
    // path.
    EXPECT_FALSE(overlay->transform().Find("AdCard")->gameObject().activeSelf());

    // A native ad is drawn as a frame inside the rectangle the game gives, until closed.
    auto* holder = engine::CreateUiObject("holder")->GetComponent<engine::RectTransform>();
    SdkAds::ShowNativeAdIn(holder, "load_msg");
    EXPECT_NE(holder->transform().Find("NativeAd load_msg"), nullptr);
    SdkAds::CloseAdAt("load_msg");
    // The drawn frame is looked for only after another frame has run, which gives its removal time
    // to take effect.
    Frames(1);
    EXPECT_EQ(holder->transform().Find("NativeAd load_msg"), nullptr);
}

}  // namespace
