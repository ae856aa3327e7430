// Components that adapt layouts to the store channel: contact and feedback lines, the 4399
// caption, the more-games button, the video icons, and the in-app review request.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/RefreshADIcon.h"
#include "game/services/Channel4399Setting.h"
#include "game/services/OppoChannelSetting.h"
#include "game/services/VivoEmailAddressText.h"
#include "game/services/MoreGameBtn.h"
#include "game/services/AppStoreRatingTool.h"
#include "game/services/EventLog.h"
#include "support/FakeServices.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::GameObject;

namespace {

// Runs the channel components against a fake publisher SDK and checks what became of the object.
// The component tests write the channel or the SDK's answers into sdk_, add the component and run
// frames before they look at the text, the object or the log. The editor flag and the icon switch
// are static in QZAdsManager, so they are shared state, not part of the object under test. The
// rating tests swap in a fake review manager, whose recorded steps show how far the request and
// launch got.
class ChannelComponentsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sdk_ = InstallFakeServices().sdk;
    }
    engine::Text* UiText(const std::string& name, const std::string& initial = "原文") {
        auto* text = engine::CreateUiObject(name)->AddComponent<engine::Text>();
        text->text = initial;
        return text;
    }
    FakePublisherSdk* sdk_ = nullptr;
};

// The contact line (oppo) and the feedback line (vivo): shown with the configured value, or gone.
TEST_F(ChannelComponentsTest, ContactAndFeedbackLinesShowTheirValueOrDisappear) {
    enum Kind { Oppo, Vivo };
    struct Case {
        const char* name;
        Kind kind;
        std::string channel;
        bool editor;
        std::string configured;      // the SDK's "QQ" or "Email"
        std::string editorNumber;    // the setting used in the development build
        std::optional<std::string> shown;  // none: the line is destroyed
    };
    const Case cases[] = {
        {"oppo with a QQ", Oppo, "oppo", false, "800123", "1", "客服QQ:800123"},
        {"oppoml with a QQ", Oppo, "oppoml", false, "800123", "1", "客服QQ:800123"},
        {"oppo without a QQ", Oppo, "oppo", false, "", "1", std::nullopt},
        {"not oppo", Oppo, "vivo", false, "800123", "1", std::nullopt},
        {"editor: the setting, not the SDK", Oppo, "desktop", true, "800123", "4000", "客服QQ:4000"},
        {"editor with no number set", Oppo, "desktop", true, "800123", "", std::nullopt},
        {"vivo with an address", Vivo, "vivo", false, "fb@destiny.example", "", "反馈邮箱:\nfb@destiny.example"},
        {"vivo with an empty address", Vivo, "vivo", false, "", "", std::nullopt},
        {"not vivo", Vivo, "oppo", false, "fb@destiny.example", "", std::nullopt},
        {"editor counts as vivo", Vivo, "desktop", true, "fb@destiny.example", "", "反馈邮箱:\nfb@destiny.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk_->channel = c.channel;
        // Assigning the whole map drops the previous row's key. The value is present even on a
        // foreign channel, so "not oppo" and "not vivo" lose their line because of the channel
        // alone.
        sdk_->configValues = {{c.kind == Oppo ? "QQ" : "Email", c.configured}};
        // The flag and the settings are static and outlast a row, so each row writes both;
        // otherwise one row's 4000 could answer for the next.
        QZAdsManager::isEditor = c.editor;
        QZAdsManager::settings.editorContactNumber = c.editorNumber;
        engine::Text* text = UiText("Line");
        // The raw text pointer dangles once the object is destroyed, while the Ref then reads as
        // false. So the text is read only after the Ref was checked.
        engine::Ref<GameObject> line = &text->gameObject();
        if (c.kind == Oppo)
            line->AddComponent<OppoChannelSetting>()->text = text;
        else
            line->AddComponent<VivoEmailAddressText>()->text = text;
        log_->Clear();
        Frames(1);
        if (c.shown) {
            ASSERT_TRUE(line);
            EXPECT_EQ(text->text, *c.shown);
            engine::Destroy(line.get());
        } else {
            EXPECT_FALSE(line) << "the line is gone";
        }
        // The address is logged even when it is empty: that row looks for the bare prefix,
        // although its line is destroyed. The editor belongs here because it counts as vivo.
        if (c.kind == Vivo && (c.channel == "vivo" || c.editor)) {
            EXPECT_TRUE(log_->Contains("邮箱：" + c.configured));
        }
        Frames(1);
    }
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(ChannelComponentsTest, The4399CaptionTakesWhicheverTextTheObjectHas) {
    struct Case {
        std::string channel;
        bool uiText;  // else a 3D text
        const char* expected;
    };
    for (Case c : {Case{"ad4399", true, "放弃"}, Case{"ad4399", false, "放弃"}, Case{"oppo", true, "原文"},
                   Case{"oppo", false, "原文"}}) {
        sdk_->channel = c.channel;
        GameObject* go = c.uiText ? engine::CreateUiObject("Caption") : GameObject::Create("Caption");
        std::string* text = nullptr;
        if (c.uiText) {
            text = &go->AddComponent<engine::Text>()->text;
        } else {
            text = &go->AddComponent<engine::TextMesh>()->text;
        }
        *text = "原文";
        // Added after the original text is set, so whatever the component writes, at once or in
        // its first frame, is not overwritten by the setup.
        go->AddComponent<Channel4399Setting>();
        Frames(1);
        EXPECT_EQ(*text, c.expected) << c.channel << (c.uiText ? " UI" : " 3D");
    }
    // Back to the channel that replaces captions: on oppo a missing text would prove nothing,
    // since the component changes nothing there.
    sdk_->channel = "ad4399";
    GameObject::Create("NoText")->AddComponent<Channel4399Setting>();
    Frames(1);
    EXPECT_TRUE(log_->Errors().empty()) << "an object without a text is left alone";
}

TEST_F(ChannelComponentsTest, TheMoreGamesButtonOpensTheSdkPageOnOppoAndIsGoneElsewhere) {
    for (const char* channel : {"oppo2", "huawei"}) {
        sdk_->channel = channel;
        auto* button = engine::CreateUiObject("MoreGame")->AddComponent<engine::Button>();
        engine::Ref<GameObject> go = &button->gameObject();
        go->AddComponent<MoreGameBtn>();
        Frames(1);
        if (std::string(channel) == "oppo2") {
            ASSERT_TRUE(go);
            // The test adds no listener of its own, so a count of one shows that the component
            // wired the button, and only once.
            button->Click();
            EXPECT_EQ(sdk_->moreGames, 1);
        } else {
            EXPECT_FALSE(go);
        }
    }
}

// Video icons follow the switch from their first frame on, including the notice after the SDK
// answered; an icon that is gone no longer listens.
TEST_F(ChannelComponentsTest, VideoIconsFollowTheIconSwitch) {
    sdk_->switchAnswers["vlogo"] = {"0"};
    engine::Ref<GameObject> early = GameObject::Create("EarlyIcon");
    early->AddComponent<RefreshADIcon>();
    CreateAdsManager();
    Frames(1);
    EXPECT_TRUE(early->activeSelf()) << "icons show until the SDK says otherwise";
    // Copied in the gap between the first frame and the SDK's answer. No frame runs before the
    // count is read, so the copy must be registered by the time Instantiate returns.
    engine::Ref<GameObject> copy = engine::Instantiate(*early);
    EXPECT_EQ(QZAdsManager::OnGetADIconSwitch.size(), 2u) << "a copy listens on its own";
    Frames(1);
    EXPECT_FALSE(QZAdsManager::showADIcon);
    EXPECT_FALSE(early->activeSelf());

    GameObject* late = GameObject::Create("LateIcon");
    late->AddComponent<RefreshADIcon>();
    Frames(1);
    EXPECT_FALSE(late->activeSelf()) << "an icon made after the answer follows it at once";

    EXPECT_FALSE(copy->activeSelf());
    // All three icons are hidden and still registered; one that stopped listening while hidden
    // could not come back when the switch is turned on.
    EXPECT_EQ(QZAdsManager::OnGetADIconSwitch.size(), 3u);
    engine::Destroy(early.get());
    engine::Destroy(late);
    Frames(1);
    EXPECT_EQ(QZAdsManager::OnGetADIconSwitch.size(), 1u);
    // The flag goes first because the notice carries no value: the icons read the flag while
    // Invoke runs, and in the reverse order would still find false.
    QZAdsManager::showADIcon = true;
    QZAdsManager::OnGetADIconSwitch.Invoke();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(log_->Errors().empty());
}

// The tool is made before a test installs its fake review, and one tool serves several fakes in
// turn. So the review manager has to be looked up when the window is pulled up, not when the tool
// is created.
class RatingTest : public ChannelComponentsTest {
protected:
    void SetUp() override {
        ChannelComponentsTest::SetUp();
        tool_ = GameObject::Create("Rating")->AddComponent<AppStoreRatingTool>();
    }
    AppStoreRatingTool* tool_ = nullptr;
};

TEST_F(RatingTest, AFailedRequestLogsItsCodeAndLaunchesNothing) {
    struct Case {
        ReviewErrorCode request, launch;
        std::vector<std::string> steps;
        const char* logged;
    };
    const Case cases[] = {
        {ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, {"request"}, "requestFlowOperation:NetworkError"},
        {ReviewErrorCode::ServiceUnavailable, ReviewErrorCode::NoError, {"request"},
         "requestFlowOperation:ServiceUnavailable"},
        {ReviewErrorCode::NoError, ReviewErrorCode::InternalError, {"request", "launch fake-review"},
         "launchReviewFlow:InternalError"},
    };
    EXPECT_EQ(AppStoreRatingTool::instance, tool_);
    for (const Case& c : cases) {
        auto review = std::make_shared<FakeReviewManager>();
        review->requestError = c.request;
        review->launchError = c.launch;
        InstallFakeReview(review);
        log_->Clear();
        tool_->PullUpRatingWindow();
        Frames(3);
        EXPECT_TRUE(log_->Contains("Pull Up Rating Window"));
        // The whole list is compared, so for a failed request the single entry also proves that no
        // launch was tried.
        EXPECT_EQ(review->steps, c.steps);
        EXPECT_TRUE(log_->Contains(c.logged)) << c.logged;
        EXPECT_FALSE(log_->Contains("open review over !"));
    }
}

TEST_F(RatingTest, TheFlowWaitsForEachStepOfTheStore) {
    auto review = std::make_shared<FakeReviewManager>();
    // Each step now stays pending until FinishPending is called, so the test can stop the flow
    // between the request, the launch and the end.
    review->finishAtOnce = false;
    InstallFakeReview(review);
    tool_->PullUpRatingWindow();
    Frames(5);
    EXPECT_EQ(review->steps, std::vector<std::string>{"request"});
    ASSERT_TRUE(review->FinishPending());
    Frames(1);
    EXPECT_EQ(review->steps, (std::vector<std::string>{"request", "launch fake-review"}));
    Frames(5);
    EXPECT_FALSE(log_->Contains("open review over !")) << "not before the store says the flow is over";
    ASSERT_TRUE(review->FinishPending());
    Frames(1);
    EXPECT_TRUE(log_->Contains("open review over !"));
}

TEST_F(RatingTest, TheDesktopReviewLogsItsStepsAndSucceeds) {
    tool_->PullUpRatingWindow();
    Frames(3);
    EXPECT_TRUE(log_->Contains("open review over !"));
    std::ifstream in(EventLog::Path());
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        // Other kinds of events may share the log, so only review entries count. The non-const
        // operator[] gives null for an entry without a kind, which simply fails to match.
        if (e["kind"] == "review") steps.push_back(e["step"]);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"request", "launch"}));
}

}  // namespace
