// The role card that opens a level: what it shows for each destiny, and how the first tap
// outside the UI folds it into the end card, once per showing.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/EngineModules.h"
#include "game/frame/UIManager.h"
#include "game/panels/MainPanel.h"
#include "game/panels/RoleDescriptionPanel.h"
#include "engine/ui/RectTransform.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerRoleModel.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Opens the role card on the shipped content and follows its scales through growing in, folding
// and being shown again. The fixture installs resources, panels, fake services and an audio
// object; the tests then open panels through UIManager, inject taps and step frames. One phase of
// the animation lasts 0.3 s, or 18 frames, so 19 frames complete it. A whole fold needs two
// phases: the role card shrinks, then the end card grows.
constexpr int kCardFrames = 19;  // a little over 0.3 s at 60 frames a second

class RoleCardTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        game::InstallEngineModules(eng());
        game::InstallFakeServices();
        // The buttons click audibly through the one audio manager of the app.
        GameObject::Create("AudioMrg")->AddComponent<game::AudioMrg>();
    }
    void TearDown() override {
        // Injected input is dropped so that a press or position does not carry over into the next
        // test.
        InputBackend::Get().Clear();
        EngineTest::TearDown();
    }
    template <class T> T* Open(game::PanelName name) {
        auto& ui = game::UIManager::Instance();
        ui.OpenUI(name);
        // The cast is unchecked, so T has to be the panel type that belongs to the name.
        return static_cast<T*>(ui.dicUI[name].get());
    }
    game::RoleDescriptionPanel* OpenCard() { return Open<game::RoleDescriptionPanel>(game::PanelName::RoleDescriptionPanel); }
    // The press and the release each get a frame of their own, so one tap uses up two frames of
    // any running animation.
    void Tap(Vec2 at) {
        InputInjector::Press(at.x, at.y);
        Frames(1);
        InputInjector::Release();
        Frames(1);
    }
    static float RoleScale(const game::RoleDescriptionPanel& p) { return p.roleDescriptionBase->localScale().x; }
    static float EndScale(const game::RoleDescriptionPanel& p) { return p.endDescriptionBase->localScale().x; }
    // The middle of the role card: the card lets taps through, so this counts as the screen.
    static constexpr Vec2 kOnTheCard{540, 1000};
};

TEST_F(RoleCardTest, EachDestinyHasItsOwnBadgeWordAndColour) {
    struct Case {
        int roleId;
        const char* flag;
        int badge;
        Color card;
        const char* word;
    };
    const Case cases[] = {
        {0, "DESTINY: <color=#55FF00>HEAVEN</color>", 0, {0x51 / 255.0f, 0xBB / 255.0f, 1}, "天堂"},
        {1, "DESTINY: <color=red>HELL</color>", 1, {1, 0x51 / 255.0f, 0x57 / 255.0f}, "地狱"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roleId);
        // Has to come before the card opens: the texts are compared right after opening, without a
        // frame in between.
        game::PlayerRoleModel::SetRoleDatasIndex(c.roleId);
        auto* card = OpenCard();
        game::PlayerRoleData role = card->gameData->playerRoleModel.GetRoleDtat();
        ASSERT_EQ(role.roleModelID, c.roleId);
        EXPECT_EQ(static_cast<int>(role.levelTargetType), c.badge) << "the shipped table puts this role on this side";
        EXPECT_EQ(card->flagText->text, c.flag);
        EXPECT_EQ(card->bqImage->sprite, card->bp[static_cast<size_t>(c.badge)]);
        // Without two different sprites the badge check above would pass for the wrong side too.
        EXPECT_NE(card->bp[0], card->bp[1]);
        EXPECT_NEAR(card->baseImage->color.r, c.card.r, 1e-3);
        EXPECT_NEAR(card->baseImage->color.g, c.card.g, 1e-3);
        EXPECT_NEAR(card->baseImage->color.b, c.card.b, 1e-3);
        EXPECT_EQ(card->nameText->text, role.roleName);
        EXPECT_EQ(card->ageText->text, std::to_string(role.roleAge));
        EXPECT_EQ(card->refText->text, role.roleRef) << "the story, not the second text";
        EXPECT_EQ(card->bqText->text, c.word);
        EXPECT_EQ(card->endGoalText->text, std::string("目标：") + c.word);
        EXPECT_EQ(card->endNameText->text, role.roleName);

        EXPECT_EQ(RoleScale(*card), 0) << "the card grows in";
        EXPECT_EQ(EndScale(*card), 0);
        Frames(kCardFrames);
        EXPECT_FLOAT_EQ(RoleScale(*card), 1);
        EXPECT_EQ(EndScale(*card), 0);
        game::UIManager::Instance().CloseUI(game::PanelName::RoleDescriptionPanel);
    }
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(RoleCardTest, OnlyTheFirstTapOutsideTheUiFoldsTheCard) {
    auto* card = OpenCard();
    auto* bar = Open<game::MainPanel>(game::PanelName::MainPanel);
    Frames(kCardFrames);

    // A button of the screen is UI: the card stays.
    ScreenRect button = bar->setupButton->GetComponent<RectTransform>()->screenRect();
    Tap({button.x + button.width / 2, button.y + button.height / 2});
    ASSERT_TRUE(bar->isOpenSetupImage) << "the tap reached the button";
    // 38 frames would cover a whole fold, so an unchanged card means that none was started.
    Frames(2 * kCardFrames);
    EXPECT_FALSE(card->isMouseDown);
    EXPECT_FLOAT_EQ(RoleScale(*card), 1);
    EXPECT_EQ(EndScale(*card), 0);

    Tap(kOnTheCard);
    // With the two frames of the tap this makes 19, just past the shrink of 18, so the end card
    // has at most begun to grow.
    Frames(kCardFrames - 2);
    EXPECT_EQ(RoleScale(*card), 0) << "the role card shrinks first";
    EXPECT_LT(EndScale(*card), 1);
    Frames(kCardFrames);
    EXPECT_FLOAT_EQ(EndScale(*card), 1) << "then the end card grows in its place";

    // A second tap starts nothing new.
    const int tweens = eng().tweens().ActiveCount();
    Tap(kOnTheCard);
    Frames(2);
    // No new tween may be started, so the number of running ones must stay the same across the
    // tap.
    EXPECT_EQ(eng().tweens().ActiveCount(), tweens);
    EXPECT_EQ(RoleScale(*card), 0);
    EXPECT_FLOAT_EQ(EndScale(*card), 1);
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(RoleCardTest, ShowingAgainStartsOverEvenInTheMiddleOfAFold) {
    auto* card = OpenCard();
    Frames(kCardFrames);
    Tap(kOnTheCard);
    // 27 frames after the tap, counting its own two: past the shrink at 18 and before the growth
    // ends at 36.
    Frames(kCardFrames + 6);  // the end card is growing
    ASSERT_GT(EndScale(*card), 0);
    ASSERT_LT(EndScale(*card), 1);

    auto& ui = game::UIManager::Instance();
    ui.CloseUI(game::PanelName::RoleDescriptionPanel);
    ui.OpenUI(game::PanelName::RoleDescriptionPanel);
    // The pointer from the first opening is still used, so the panel object has to survive
    // closing, and its tap flag must be cleared.
    EXPECT_FALSE(card->isMouseDown);
    // 57 frames would be enough for the rest of the old fold to run out, if closing or reopening
    // had left it going.
    Frames(3 * kCardFrames);
    EXPECT_FLOAT_EQ(RoleScale(*card), 1);
    EXPECT_EQ(EndScale(*card), 0) << "the old fold must not unfold the end card over the new role card";

    Tap(kOnTheCard);  // and this showing folds again
    Frames(2 * kCardFrames);
    EXPECT_EQ(RoleScale(*card), 0);
    EXPECT_FLOAT_EQ(EndScale(*card), 1);
}

}  // namespace
