// The rectangles in which the SDK draws native ads: the square ad area of the native frame and
// the mini-video holder that hides under pop-ups such as the exit dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ExitView.h"
#include "support/FakeServices.h"
#include "game/services/OriginAdsRect.h"
#include "game/services/QZPushItem.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

using namespace game;
using engine::RectTransform;

namespace {

class AdsPlacementsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sdk_ = InstallFakeServices().sdk;
        manager_ = CreateAdsManager();
    }
    FakePublisherSdk* sdk_ = nullptr;
    QZAdsManager* manager_ = nullptr;
};

TEST_F(AdsPlacementsTest, TheNativeAdAreaIsASquareOnTheFramesShorterSideRoundedHalfToEven) {
    struct Case {
        float width, height;
        float side;
        bool stretchedArea;  // the square's anchors spread over the frame
    };
    const Case cases[] = {
        {301, 500, 301, false}, {300.5f, 500, 300, false}, {301.5f, 500, 302, false},
        {900, 299.5f, 300, false}, {640, 640, 640, false}, {301, 500, 301, true},
    };
    OriginAdsRect& frame = *manager_->originAdsRect;
    RectTransform& area = *frame.realTrans;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.stretchedArea ? " stretched" : ""));
        frame.GetComponent<RectTransform>()->SetSizeDelta({c.width, c.height});
        if (c.stretchedArea) area.SetAnchors({0, 0}, {1, 1});
        frame.Init();
        EXPECT_FLOAT_EQ(area.rect().width, c.side);
        EXPECT_FLOAT_EQ(area.rect().height, c.side);
    }

    // The ad is drawn inside the square, at "load_msg"; hiding or disabling the frame closes it.
    manager_->showOriginAds();
    ASSERT_EQ(sdk_->nativeAds, std::vector<std::string>{"load_msg"});
    EXPECT_EQ(sdk_->nativeRects[0], &area);
    QZAdsManager::hideOriginAds();
    frame.SetEnabled(false);
    EXPECT_EQ(sdk_->closedAds, (std::vector<std::string>{"load_msg", "load_msg"}));
}

TEST_F(AdsPlacementsTest, TheFrameSizesItsSquareOnItsFirstFrame) {
    manager_->originAdsRect->GetComponent<RectTransform>()->SetSizeDelta({777, 412.5f});
    Frames(1);
    EXPECT_FLOAT_EQ(manager_->originAdsRect->realTrans->rect().width, 412);
}

class MiniVideoTest : public AdsPlacementsTest {
protected:
    ExitView* MakeExitDialog() {
        auto* go = engine::GameObject::Create("ExitPanel");
        auto* view = go->AddComponent<ExitView>();
        view->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        view->exitBtn = engine::GameObject::Create("exit", &go->transform())->AddComponent<engine::Button>();
        view->cancelBtn = engine::GameObject::Create("cancel", &go->transform())->AddComponent<engine::Button>();
        return view;
    }
    int Requests() const { return static_cast<int>(std::count(sdk_->nativeAds.begin(), sdk_->nativeAds.end(), "mini_video")); }
    int Closes() const { return static_cast<int>(std::count(sdk_->closedAds.begin(), sdk_->closedAds.end(), "mini_video")); }
};

// The Heaven-or-Hell menu shows the holder; the exit dialog over it hides the video and asks
// for it again when it closes, however often the back key was pressed.
TEST_F(MiniVideoTest, TheExitDialogHidesTheMiniVideoAndBringsItBack) {
    ExitView* exit = MakeExitDialog();
    Frames(1);
    QZPushItem& holder = *manager_->qzPushItem;

    manager_->showQzPushItem();
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(sdk_->nativeRects.back(), holder.content.get()) << "drawn in the holder's content rect";
    manager_->showQzPushItem();
    EXPECT_EQ(Requests(), 1) << "a shown holder is not asked for twice";

    exit->Show();
    exit->Show();  // the back key pressed again while the dialog shows
    EXPECT_EQ(Closes(), 1);
    EXPECT_EQ(QZPushItem::popWindowsNum, 1);
    EXPECT_FALSE(holder.isShowing);
    exit->cancelBtn->Click();
    EXPECT_EQ(QZPushItem::popWindowsNum, 0);
    EXPECT_EQ(Requests(), 2) << "the video comes back when the dialog closes";
    EXPECT_EQ(QZPushItem::currentQZPushItem, &holder);

    // The menu closes: the holder is no longer current, and the dialog leaves the video alone.
    manager_->hideQzPushItem();
    EXPECT_EQ(Closes(), 2);
    exit->Show();
    exit->cancelBtn->Click();
    EXPECT_EQ(Closes(), 2);
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(QZPushItem::popWindowsNum, 0);
}

TEST_F(MiniVideoTest, NestedPopUpsBringTheVideoBackOnlyWhenTheLastCloses) {
    QZPushItem& holder = *manager_->qzPushItem;
    holder.Show();
    // A close whose open came before the holder was shown must not be owed to a later pop-up.
    QZPushItem::ShowCurrentQZPushItem();
    EXPECT_EQ(Requests(), 1);
    QZPushItem::HideCurrentQZPushItem();
    QZPushItem::HideCurrentQZPushItem();
    QZPushItem::ShowCurrentQZPushItem();
    EXPECT_EQ(Requests(), 1) << "one pop-up still covers the holder";
    QZPushItem::ShowCurrentQZPushItem();
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(QZPushItem::popWindowsNum, 0);
}

}  // namespace
