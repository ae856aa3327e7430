// The panels that stop a run: the dials and the offer they show, the god's question and its
// free uses, the gift box offer and its free first take per box kind, the slot machine's
// draw, reels and reward, and the restart after game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "content/art/OfferSprites.h"
#include "content/art/UiSprites.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/objects/GiftBox.h"
#include "game/objects/SlotMachineTrigger.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/GameWinsPanel.h"
#include "game/panels/GiftBoxPanel.h"
#include "game/panels/SlotMachinePanel.h"
#include "game/panels/TriggerGodPanel.h"
#include "game/services/QZAdsManager.h"
#include "support/PanelFixture.h"

namespace {

using engine::PlayerPrefs;
using game::GiftBoxPanel;
using game::MsgManagerType;
using game::PanelName;
using game::SlotMachinePanel;
using game::TriggerGodPanel;
using testing_support::MessageLog;

// ---- the dials -----------------------------------------------------------------------------

TEST(DialTest, EachEdgeBelongsToTheZoneAboveIt) {
    // The needle swings from 0 to -180, and the zones end at -50, -100 and -155. An angle exactly
    // on an end still pays the better rate: -50 gives 2.0 and 5, -50.1 gives 1.8 and 4. Both dials
    // share these edges and differ in what they pay.
    const struct {
        float angle;
        float gift;
        int reward;
    } cases[] = {{0, 2.0f, 5},       {-30, 2.0f, 5},    {-50, 2.0f, 5},     {-50.1f, 1.8f, 4}, {-100, 1.8f, 4},
                 {-100.1f, 1.5f, 3}, {-155, 1.5f, 3},   {-155.1f, 1.2f, 2}, {-180, 1.2f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(GiftBoxPanel::Multiplier(c.angle), c.gift);
        EXPECT_EQ(game::GameWinsPanel::Multiplier(c.angle), c.reward);
        EXPECT_EQ(game::GameWinsPanel::MultiplierLabel(c.angle), "领取 X" + std::to_string(c.reward));
    }
}

TEST(DialTest, TheOfferIsTheBalanceTimesTheZoneTruncated) {
    // The fraction is cut off, not rounded: 7 x 1.5 = 10.5 gives 10 and 7 x 1.2 = 8.4 gives 8,
    // while 1 x 1.2 stays at 1. Doubling the largest int would overflow, so the offer stops at
    // that value.
    const struct {
        int balance;
        float angle;
        int offer;
    } cases[] = {{100, -30, 200},  {100, -50, 200}, {100, -50.1f, 180}, {7, -120, 10},  // 10.5
                 {7, -170, 8},     {0, -10, 0},     {1, -170, 1},       {std::numeric_limits<int>::max(), -10, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " at " + std::to_string(c.angle));
        EXPECT_EQ(GiftBoxPanel::Offer(c.balance, c.angle), c.offer);
    }
}

// The needle turns the way the engine turns a UI element, and the zone painted where it points
// is the zone that pays: a dial painted the other way round would fail here.
TEST(DialTest, ThePaintedZoneUnderTheNeedleIsTheOneThatPays) {
    // Each colour lights a different set of channels, with yellow lighting both red and green, so
    // three yes-or-no checks are enough to tell which zone a pixel belongs to.
    const std::array<engine::Color, 4> zones{engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1},
                                             engine::Color{1, 1, 0, 1}};
    auto sprite = content::DialSprite("TestDial", zones);
    const std::vector<std::uint8_t> pixels = content::PaintSprite(*sprite);
    const engine::Vec2 hub{content::kDialWidth / 2.0f, content::kDialHubFromBottom};  // from the bottom left
    // Every few degrees, never within 2 degrees of a zone edge, where the white edge line is.
    for (float angle = -3; angle >= -178; angle -= 5) {
        // The angles run -3, -8 and so on to -178, passing the edges as -48 and -53, -98 and -103,
        // -153 and -158.
        SCOPED_TRACE(angle);
        // The needle points left at rest; where does the engine turn it?
        const engine::Vec3 tip = engine::math::Euler({0, 0, angle}) * engine::Vec3(-1, 0, 0);
        // The painter works out the direction for itself, so it is compared with the engine's own
        // rotation first. If the two disagreed, the pixel checks below would be looking in the
        // wrong place.
        const engine::Vec2 direction = content::DialDirection(angle);
        EXPECT_NEAR(tip.x, direction.x, 1e-4f);
        EXPECT_NEAR(tip.y, direction.y, 1e-4f);
        // Most of the way out along the needle: well inside the painted disc, yet far from the
        // hub, where the colours get dark.
        const engine::Vec2 at = hub + engine::Vec2(tip.x, tip.y) * (content::kDialRadius * 0.8f);
        // The point is measured from the bottom, the pixel rows from the top, so the row is turned
        // over: height 100 and y 0 give row 99.
        const int x = static_cast<int>(at.x), row = content::kDialHeight - 1 - static_cast<int>(at.y);
        // Four bytes a pixel, row after row. With a width of 100, row 2 and x 3 the pixel starts
        // at (2 x 100 + 3) x 4 = 812.
        const std::uint8_t* p = &pixels[(static_cast<size_t>(row) * content::kDialWidth + static_cast<size_t>(x)) * 4];
        const engine::Color want = zones[static_cast<size_t>(game::DialZone(angle))];
        // Zones darken toward the hub, so compare which channels are lit.
        EXPECT_EQ(p[0] > 100, want.r > 0.5f);
        EXPECT_EQ(p[1] > 100, want.g > 0.5f);
        EXPECT_EQ(p[2] > 100, want.b > 0.5f);
    }
}

// Adds a road to the panel fixture: a runner and trigger volumes that really touch, so a test can
// open a panel the way the game does instead of calling it up directly.
class OfferPanelsTest : public testing_support::PanelTest {
protected:
    // The runner's volume, stepped to `z` on the road.
    void RunTo(float z) {
        // Built on the first call and moved on later ones, so going away and coming back is done
        // by the same body. The tag marks it as the player for the objects it touches.
        if (!runner_) {
            runner_ = engine::GameObject::Create("Player");
            runner_->SetTag("Player");
            runner_->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
            runner_->AddComponent<engine::Kinematic>();
        }
        runner_->transform().SetPosition({0, 0, z});
        // A new position alone opens nothing; the contact is noticed in the frames that follow.
        Frames(3);
    }
    // A road object's trigger volume at `z`.
    static engine::GameObject* PlaceVolume(const char* name, float z) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition({0, 0, z});
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->SetTrigger(true);
        // Two units long against the runner's one, so they touch when their centres are less than
        // 1.5 apart. A volume at 0 is clear of a runner at 20, and one at 50 is clear of a runner
        // at 0.
        volume->SetSize({2, 2, 2});
        return go;
    }
    engine::GameObject* runner_ = nullptr;
};

// ---- the god's question ------------------------------------------------------------------

TEST_F(OfferPanelsTest, TheGodAsksForgivenessForTheHellBoundAndPunishmentForTheHeavenBound) {
    // 49 and 50 are the two sides of the limit: below 50 the god is asked to forgive, from 50 on
    // to punish. The flag changes just the pronoun in the question.
    const struct {
        int fraction;
        bool man;
        const char* question;
        const char* word;
    } cases[] = {{49, false, "你想要上帝\n<color=#55FF00>宽恕</color> 她吗?", "宽恕"},
                 {50, true, "你想要上帝\n<color=#FF0000>惩罚</color> 他吗?", "惩罚"},
                 {0, true, "你想要上帝\n<color=#55FF00>宽恕</color> 他吗?", "宽恕"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(TriggerGodPanel::Question(c.fraction, c.man), c.question);
        EXPECT_STREQ(TriggerGodPanel::ActionWord(c.fraction), c.word);
    }
    player().InitFraction(20);
    auto& panel = Open<TriggerGodPanel>(PanelName::TriggerGodPanel);
    // Which role the fixture has is not fixed here, so the expected pronoun is taken from the role
    // data.
    const bool man = data().playerRoleModel.GetRoleDtat().roleSexIsM;
    EXPECT_EQ(panel.showText->text, TriggerGodPanel::Question(20, man));
    EXPECT_EQ(panel.btnText->text, "宽恕");
    EXPECT_EQ(panel.noAdsBtnText->text, "宽恕");
}

TEST_F(OfferPanelsTest, GodAcceptancesAreFreeForRVFreeTimesUsesOnADeviceThenTakeAVideo) {
    for (int freeTimes : {3, 0}) {
        SCOPED_TRACE(freeTimes);
        // Both rounds run on the same store. Without this the second would begin with the free
        // uses of the first already spent.
        PlayerPrefs::DeleteKey(TriggerGodPanel::kFreeUsesKey);
        game::RemoteConfigData_AD::_this.RVFreeTimes = freeTimes;
        sdk->ForgetAds();
        MessageLog answers(MsgManagerType::TriggerGod);
        // Free uses store 2, 3, 4...: with RVFreeTimes 3 the stored 2, 3 and 4 are the three
        // free ones; with 0 the first use is free all the same (0 is not above 0).
        const int freeUses = std::max(freeTimes, 1);
        // Runs one use past the free ones; that last one goes through the video part below.
        for (int use = 0; use <= freeUses; ++use) {
            SCOPED_TRACE(use);
            auto& panel = Open<TriggerGodPanel>(PanelName::TriggerGodPanel);
            const bool free = use < freeUses;
            ASSERT_TRUE(panel.adButton->gameObject().activeSelf());
            // Child 0 is the free face of the button and child 1 the video face, and one of the
            // two shows at a time.
            EXPECT_EQ(panel.adButton->transform().GetChild(0)->gameObject().activeSelf(), free);
            EXPECT_EQ(panel.adButton->transform().GetChild(1)->gameObject().activeSelf(), !free);
            Press(*panel.adButton);
            if (free) {
                // The first use stores 2 and the third 4. With RVFreeTimes 3 that 4 is above the
                // limit, so the fourth use has to take a video.
                EXPECT_EQ(PlayerPrefs::GetInt(TriggerGodPanel::kFreeUsesKey), use + 2);
                EXPECT_EQ(AdsAt(game::QZAdsManager::add_energy_mfzs), 0);
                EXPECT_FALSE(IsOpen(PanelName::TriggerGodPanel));
                EXPECT_EQ(answers.Bools(), std::vector<bool>(static_cast<size_t>(use + 1), true));
                EXPECT_EQ(game::QZAdsManager::use_god, 2);
                continue;
            }
            // A video closed early answers nothing and leaves the question open...
            ASSERT_EQ(AdsAt(game::QZAdsManager::add_energy_mfzs), 1);
            // The free uses left a 2 here. Clearing it makes a change by the failed video visible.
            game::QZAdsManager::use_god = 0;
            FinishAd(game::QZAdsManager::add_energy_mfzs, game::AdResult::Failed);
            EXPECT_EQ(answers.values.size(), static_cast<size_t>(use));
            EXPECT_TRUE(IsOpen(PanelName::TriggerGodPanel));
            EXPECT_EQ(game::QZAdsManager::use_god, 0);
            // ...a watched one accepts, and uses up no free use.
            Press(*panel.adButton);
            FinishAd(game::QZAdsManager::add_energy_mfzs, game::AdResult::Success);
            // Exactly one more answer than the free uses gave, so the failed attempt before it has
            // not slipped in a late one.
            EXPECT_EQ(answers.values.size(), static_cast<size_t>(use + 1));
            EXPECT_EQ(answers.Bools().back(), true);
            EXPECT_FALSE(IsOpen(PanelName::TriggerGodPanel));
            EXPECT_EQ(PlayerPrefs::GetInt(TriggerGodPanel::kFreeUsesKey), freeUses + 1);
        }
    }
}

TEST_F(OfferPanelsTest, DecliningTheGodAnswersNoAndWithoutAVideoOnlyDecliningIsOffered) {
    // Without a video ready the accepting button is hidden altogether, and the refusing one is the
    // way out.
    sdk->readyByDefault = false;
    MessageLog answers(MsgManagerType::TriggerGod);
    auto& panel = Open<TriggerGodPanel>(PanelName::TriggerGodPanel);
    EXPECT_FALSE(panel.adButton->gameObject().activeSelf());  // even with free uses left
    Press(*panel.noButton);
    EXPECT_EQ(answers.Bools(), std::vector<bool>{false});
    // Declining sets 1 where accepting sets 2, which keeps the two apart from a question that was
    // left unanswered at 0.
    EXPECT_EQ(game::QZAdsManager::use_god, 1);
    EXPECT_FALSE(IsOpen(PanelName::TriggerGodPanel));
    EXPECT_FALSE(PlayerPrefs::HasKey(TriggerGodPanel::kFreeUsesKey));
}

// ---- the gift box --------------------------------------------------------------------------

class GiftBoxTest : public OfferPanelsTest {
protected:
    // A box on the road; the runner's volume walks into it.
    engine::Ref<game::GiftBox> PlaceBox(const char* tag, float z) {
        engine::GameObject* box = PlaceVolume(tag, z);
        box->SetTag(tag);
        // The reference turns empty once the object is destroyed; that is how the tests see
        // whether a box has gone.
        return box->AddComponent<game::GiftBox>();
    }
    static GiftBoxPanel& panel() {
        return *dynamic_cast<GiftBoxPanel*>(game::UIManager::Instance().dicUI[PanelName::GiftBoxPanel].get());
    }
    // The panel for a box of that kind, as touching the box opens it.
    static GiftBoxPanel& OpenFor(bool angel) {
        // The panel has to be open before its kind is published, as the bus does not keep a
        // message for later listeners.
        game::UIManager::Instance().OpenUI(PanelName::GiftBoxPanel);
        game::MsgManager::Invoke(MsgManagerType::ShowGiftBoxPanelType, angel);
        return panel();
    }
    static bool FreeFace(GiftBoxPanel& p) {
        const bool free = Child(*p.getADButton, "Get Text").activeSelf();
        // The two faces of the button must be opposite. Checking it here lets a test ask for one
        // and still notice both or neither showing.
        EXPECT_NE(free, Child(*p.getADButton, "AD Base").activeSelf());
        return free;
    }
};

TEST_F(GiftBoxTest, TheFirstTakeOfEachBoxKindIsFreeAndOnlyTheTouchedBoxGoes) {
    engine::Ref<game::GiftBox> touched = PlaceBox("AngleBox", 0);
    engine::Ref<game::GiftBox> ahead = PlaceBox("AngleBox", 50);
    MessageLog kinds(MsgManagerType::ShowGiftBoxPanelType);
    RunTo(0);
    ASSERT_TRUE(IsOpen(PanelName::GiftBoxPanel));
    EXPECT_EQ(kinds.Bools(), std::vector<bool>{true});
    EXPECT_EQ(Haptics(engine::HapticType::LightImpact), 1);
    GiftBoxPanel& p = panel();
    EXPECT_TRUE(Shown(*p.AngelImage));
    EXPECT_FALSE(Shown(*p.DevilImage));
    EXPECT_TRUE(FreeFace(p));

    // The needle at -30 is ×2: a stored balance of 100 shows 200 and pays 100 more.
    p.rotateNumber = -30;
    // At -30 the needle is 20 degrees away from the edge at -50, so a little swing before the
    // press is handled does not change the rate.
    p.isUpRotate = true;
    Press(*p.getADButton);
    EXPECT_FALSE(IsOpen(PanelName::GiftBoxPanel));
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(true), 200);
    EXPECT_EQ(data().AngelCoin(), 200);
    EXPECT_EQ(data().TempAngelCoin(), 0);  // a gift is not a gain of the level
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(false), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(GiftBoxPanel::kAngelFreeKey), 1);
    EXPECT_EQ(AdsAt(GiftBoxPanel::kAdName), 0);
    // The box is gone by the next frame, not within the press itself.
    Frames(1);
    EXPECT_FALSE(touched);
    EXPECT_TRUE(ahead);

    // The next angel box asks for a video; the first devil box is still free.
    EXPECT_FALSE(FreeFace(OpenFor(true)));
    // Each kind has a free take under its own key, so spending the angel's leaves the devil's. The
    // panel is still open from the line above: the kind message alone is enough to change its
    // face.
    EXPECT_TRUE(FreeFace(OpenFor(false)));
    // The devil balance, untouched at 100. The angel one is 200 by now, so a panel still set to
    // the previous kind would show up here.
    EXPECT_EQ(panel().coinCount, 100);
}

TEST_F(GiftBoxTest, AVideoPaysAtTheNeedleOfItsRewardAndAClosedOneNothing) {
    // Marks the devil's free take as spent, so the button goes to the video at once.
    PlayerPrefs::SetInt(GiftBoxPanel::kDevilFreeKey, 1);
    GiftBoxPanel& p = OpenFor(false);
    EXPECT_EQ(p.baseImage->color, p.colors[1]);
    p.rotateNumber = -30;  // ×2 when pressed...
    Press(*p.getADButton);
    ASSERT_EQ(AdsAt(GiftBoxPanel::kAdName), 1);
    EXPECT_TRUE(IsOpen(PanelName::GiftBoxPanel));
    FinishAd(GiftBoxPanel::kAdName, game::AdResult::Failed);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(false), 100);
    EXPECT_TRUE(IsOpen(PanelName::GiftBoxPanel));
    EXPECT_TRUE(p.isRotate);  // the needle swings on while the player thinks again
    const float before = p.rotateNumber;
    Frames(6);
    EXPECT_NE(p.rotateNumber, before);
    // The label follows the needle: it is worked out again from the angle as it moves, so what it
    // reads agrees with what a press would pay.
    EXPECT_EQ(p.showCoinCountText->text, std::to_string(GiftBoxPanel::Offer(100, p.rotateNumber)));

    Press(*p.getADButton);
    // -120 lies between -100 and -155, so the balance becomes 100 x 1.5 = 150. Had the rate been
    // fixed at the press it would be 200.
    p.rotateNumber = -120;  // ...×1.5 by the time the reward arrives: that is what pays
    FinishAd(GiftBoxPanel::kAdName, game::AdResult::Success);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(false), 150);
    EXPECT_EQ(data().DevilCoin(), 150);
    EXPECT_FALSE(IsOpen(PanelName::GiftBoxPanel));
    EXPECT_FALSE(p.isRotate);
}

TEST_F(GiftBoxTest, NoThanksKeepsTheBalanceAndTheFreeOfferAndLetsTheBoxGo) {
    engine::Ref<game::GiftBox> box = PlaceBox("DevilBox", 0);
    MessageLog destroyed(MsgManagerType::DestroyGiftBox);
    RunTo(0);
    GiftBoxPanel& p = panel();
    EXPECT_TRUE(Shown(*p.DevilImage));
    EXPECT_EQ(p.noThanksButton->transform().localScale().x, 0);  // it grows in after 1.5 s
    // The delay and the growing in frames, with three more so that the cut-off fraction and the
    // last step do not leave the scale just under 1.
    Frames(static_cast<int>((GiftBoxPanel::kNoThanksDelay + GiftBoxPanel::kNoThanksGrowSeconds) * 60) + 3);
    EXPECT_FLOAT_EQ(p.noThanksButton->transform().localScale().x, 1);
    Press(*p.noThanksButton);
    EXPECT_EQ(destroyed.values.size(), 1u);
    EXPECT_FALSE(IsOpen(PanelName::GiftBoxPanel));
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(false), 100);
    // Refusing does not spend the free take, though the box goes all the same: the next devil box
    // will be free again.
    EXPECT_FALSE(PlayerPrefs::HasKey(GiftBoxPanel::kDevilFreeKey));
    Frames(1);
    EXPECT_FALSE(box);
}

// ---- the slot machine ----------------------------------------------------------------------

TEST(SlotMachineDrawTest, EachRowHoldsItsWeightInPlacesAndAZeroRowOne) {
    using Weights = std::vector<std::int32_t>;
    // With 1000, 1000 and 2000 the rows hold the places 0 to 999, 1000 to 1999 and 2000 to 3999.
    // With 1000, 0 and 1000 the middle row takes place 1000, so the last one runs from 1001 to
    // 1999, one place short of its weight.
    const struct {
        Weights weights;
        std::int64_t position;
        int row;
    } cases[] = {{{1000, 1000, 2000}, 0, 0},    {{1000, 1000, 2000}, 999, 0},  {{1000, 1000, 2000}, 1000, 1},
                 {{1000, 1000, 2000}, 2000, 2}, {{1000, 1000, 2000}, 3999, 2},
                 // A row of chance 0 still takes the place where it is reached; the last row
                 // loses as many places at the end of the table.
                 {{1000, 0, 1000}, 999, 0},     {{1000, 0, 1000}, 1000, 1},    {{1000, 0, 1000}, 1001, 2},
                 {{0, 1000}, 0, 0},             {{0, 1000}, 999, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SlotMachinePanel::RowAt(c.weights, c.position), c.row);
    }
}

class SlotMachineTest : public OfferPanelsTest {
protected:
    SlotMachinePanel& OpenMachine() { return Open<SlotMachinePanel>(PanelName::SlotMachinePanel); }
    // Runs frames until every reel has stopped (or `limit` seconds); returns when each stopped.
    std::vector<double> SpinToTheEnd(SlotMachinePanel& p, double limit = 8) {
        std::vector<double> stops;
        int counted = 0;
        // t is the time by the frame count, not by a clock. The loop also ends at the limit, so
        // callers check how many stops came back before they use them.
        for (double t = 0; t < limit && counted < static_cast<int>(p.rollerItems.size()); t += 1.0 / 60) {
            Frames(1);
            // A loop and not a single test, so that two reels stopping in the same frame would
            // each get their entry.
            while (counted < p.countID) {
                stops.push_back(t);
                ++counted;
            }
        }
        return stops;
    }
    // The cast cuts off part of a frame; the two extra frames make up for that and for the step in
    // which the timer fires.
    void WaitSeconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 2); }
};

TEST_F(SlotMachineTest, TheMachineOnTheRoadOpensThePanelOnceAndLeavesTwoSecondsLater) {
    engine::GameObject* machine = PlaceVolume("ArcadeGame", 0);
    auto* trigger = machine->AddComponent<game::SlotMachineTrigger>();
    engine::Ref<engine::GameObject> alive = machine;
    RunTo(0);
    EXPECT_TRUE(trigger->isTrigger);
    ASSERT_TRUE(IsOpen(PanelName::SlotMachinePanel));
    EXPECT_EQ(Haptics(engine::HapticType::LightImpact), 1);
    // Closed by hand, so that a second opening could be seen below.
    game::UIManager::Instance().CloseUI(PanelName::SlotMachinePanel);
    // Far enough to leave the volume. Without that the return to 0 would be no new touch and would
    // prove nothing.
    RunTo(20);
    RunTo(0);  // a second touch does nothing
    EXPECT_FALSE(IsOpen(PanelName::SlotMachinePanel));
    EXPECT_TRUE(alive);
    WaitSeconds(game::SlotMachineTrigger::kRemoveAfterSeconds);
    EXPECT_FALSE(alive);
}

TEST_F(SlotMachineTest, ASeededDrawFollowsTheChancesAndRepeatsWithItsSeed) {
    SlotMachinePanel& p = OpenMachine();
    // Chances 1, 1 and 2 mean a quarter, a quarter and a half of the draws. The sprites can be
    // missing because just the drawing is tested.
    p.rewardItemDatas = {{game::RewardCoinType::AngelCoin, 1, 10, nullptr},
                         {game::RewardCoinType::AngelCoin, 1, 20, nullptr},
                         {game::RewardCoinType::DevilCoin, 2, 30, nullptr}};
    constexpr int kDraws = 40000;
    std::vector<int> counts(3, 0), first;
    engine::Random::InitState(7);
    for (int i = 0; i < kDraws; ++i) {
        const int row = p.RandomRewardItemID();
        ++counts[static_cast<size_t>(row)];
        if (i < 50) first.push_back(row);
    }
    // The tolerance is 800 draws, while chance alone moves a count of this size by about 90, so a
    // correct draw passes with plenty of room.
    EXPECT_NEAR(counts[0], kDraws / 4, kDraws * 0.02);
    EXPECT_NEAR(counts[1], kDraws / 4, kDraws * 0.02);
    EXPECT_NEAR(counts[2], kDraws / 2, kDraws * 0.02);
    // The same seed has to replay the first fifty rows in the same order.
    engine::Random::InitState(7);
    for (int row : first) EXPECT_EQ(p.RandomRewardItemID(), row);

    p.rewardItemDatas = {{game::RewardCoinType::AngelCoin, 0, 10, nullptr}};
    // With a total chance of 0 there is no row to draw, and the panel throws rather than choose
    // one.
    EXPECT_THROW(p.RandomRewardItemID(), std::runtime_error);
}

TEST_F(SlotMachineTest, AReelSpinsRoundsThatSlowDownAndShowsItsNeighbours) {
    SlotMachinePanel& p = OpenMachine();
    // Eight copies of one row: the number of steps and the wrapping depend on how many rows there
    // are, not on what they hold.
    std::vector<game::RewardItemData> rows(8, p.rewardItemDatas.front());
    game::RollerItem& reel = *p.rollerItems[1];
    reel.Init(std::make_shared<const std::vector<game::RewardItemData>>(rows), 1);
    EXPECT_EQ(reel.index, 5);
    // 32 steps over eight rows are four full rounds.
    ASSERT_EQ(reel.SpinSteps(), 32);
    std::map<float, int> waits;
    for (int k = 0; k < reel.SpinSteps(); ++k) ++waits[reel.SpinWait(k)];
    // The counts add up to the 32 steps, and the waits get longer toward the end, which is what
    // makes the reel run down.
    EXPECT_EQ(waits, (std::map<float, int>{{game::RollerItem::kFastStep, 6},
                                           {game::RollerItem::kQuickStep, 6},
                                           {game::RollerItem::kSlowStep, 10},
                                           {game::RollerItem::kSlowestStep, 10}}));
    // The window has three places, with the reel's own row in the middle. Its neighbours wrap
    // round: above row 0 stands row 7, and below row 7 stands row 0.
    EXPECT_EQ(game::RollerItem::RowInWindow(1, 8, 0), 0);
    EXPECT_EQ(game::RollerItem::RowInWindow(0, 8, 0), 7);
    EXPECT_EQ(game::RollerItem::RowInWindow(7, 8, 2), 0);
    EXPECT_EQ(game::RollerItem::RowInWindow(3, 8, 1), 3);
}

TEST_F(SlotMachineTest, TheReelsStopOneAfterAnotherOnTheDrawnRowAndTheFirstRewardIsFree) {
    MessageLog moves(MsgManagerType::SetPlayerMove);
    SlotMachinePanel& p = OpenMachine();
    // Opening the machine halts the runner. The matching true comes after the panel has closed, at
    // the end of the test.
    EXPECT_EQ(moves.Bools(), std::vector<bool>{false});
    EXPECT_FALSE(Shown(*p.showRewardBase));
    EXPECT_TRUE(Child(*p.adGetButton, "Get Text").activeSelf());
    Press(*p.pullRodButton);
    EXPECT_TRUE(p.isButtonDown);
    Press(*p.spinButton);  // locked while the reels spin: no second spin starts
    const std::vector<double> stops = SpinToTheEnd(p);
    // Stops the test here if a reel is missing, since the next lines read the entries by index.
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_LT(stops[0], stops[1]);
    EXPECT_LT(stops[1], stops[2]);
    // All three reels are given the same row, so a spin ends in a win and the row drawn decides
    // how much.
    const int row = p.rewardItemIndex.front();
    const game::RewardItemData& won = p.rewardItemDatas[static_cast<size_t>(row)];
    for (size_t i = 0; i < p.rollerItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.rewardItemIndex[i], row);
        EXPECT_EQ(p.rollerItems[i]->index, row);
        // showItem[1] is the middle place of the window, so the picture under the line has to be
        // the one that pays.
        EXPECT_EQ(p.rollerItems[i]->showItem[1]->sprite, won.rewardSprite);
    }
    const bool angel = won.rewardCoinType == game::RewardCoinType::AngelCoin;
    EXPECT_EQ(p.showCoinCountText->text,
              std::string(angel ? "<color=green>" : "<color=red>") + std::to_string(won.rewardVaiue) + "</color>");
    EXPECT_TRUE(Shown(*p.coinImages[angel ? 0 : 1]));
    EXPECT_FALSE(Shown(*p.coinImages[angel ? 1 : 0]));
    EXPECT_FALSE(Shown(*p.showRewardBase));  // the win display comes 2 s later
    WaitSeconds(SlotMachinePanel::kWinPause);
    EXPECT_TRUE(Shown(*p.showRewardBase));
    EXPECT_FALSE(p.isButtonDown);

    Press(*p.adGetButton);
    // The whole reward goes to the balance of the coin it names; the other balance stays at the
    // 100 it started with.
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(angel), 100 + won.rewardVaiue);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(!angel), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(SlotMachinePanel::kFreeRewardKey), 1);
    // Taking the reward sets 2, turning it down sets 1.
    EXPECT_EQ(game::QZAdsManager::use_spin, 2);
    EXPECT_EQ(AdsAt(game::QZAdsManager::box_mfzs), 0);
    // Locked until the panel closes, so a second press cannot pay the same win again.
    EXPECT_FALSE(p.adGetButton->interactable);
    WaitSeconds(SlotMachinePanel::kCloseSeconds);
    EXPECT_FALSE(IsOpen(PanelName::SlotMachinePanel));
    EXPECT_EQ(moves.Bools(), std::vector<bool>{false});  // the runner waits half a second more
    // The runner is released by a second wait that begins when the panel closes, so the message
    // comes one more kCloseSeconds later.
    WaitSeconds(SlotMachinePanel::kCloseSeconds);
    EXPECT_EQ(moves.Bools(), (std::vector<bool>{false, true}));
}

TEST_F(SlotMachineTest, AfterTheFreeRewardOnlyAWatchedVideoPays) {
    // As if the free reward had been taken on an earlier machine.
    PlayerPrefs::SetInt(SlotMachinePanel::kFreeRewardKey, 1);
    SlotMachinePanel& p = OpenMachine();
    EXPECT_TRUE(Child(*p.adGetButton, "AD Base").activeSelf());
    Press(*p.pullRodButton);
    ASSERT_EQ(SpinToTheEnd(p).size(), 3u);
    WaitSeconds(SlotMachinePanel::kWinPause);
    // A copy, so the expected amount stays the same whatever the panel does with its own later.
    const game::RewardItemData won = *p.getRewardData;
    const bool angel = won.rewardCoinType == game::RewardCoinType::AngelCoin;
    Press(*p.adGetButton);
    FinishAd(game::QZAdsManager::box_mfzs, game::AdResult::Failed);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(angel), 100);
    // Longer than the half second the panel takes to close, so one that was about to close after
    // the failed video would be gone.
    WaitSeconds(1);
    EXPECT_TRUE(IsOpen(PanelName::SlotMachinePanel));
    // Works a second time because a video that was not watched leaves the button usable.
    Press(*p.adGetButton);
    FinishAd(game::QZAdsManager::box_mfzs, game::AdResult::Success);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(angel), 100 + won.rewardVaiue);
    WaitSeconds(2 * SlotMachinePanel::kCloseSeconds);
    EXPECT_FALSE(IsOpen(PanelName::SlotMachinePanel));
}

TEST_F(SlotMachineTest, NoThanksPaysNothingAndALeverLeftMidSpinMovesAgainNextTime) {
    SlotMachinePanel& p = OpenMachine();
    Press(*p.pullRodButton);
    // A third of a second in, with the reels still turning, as the lever has just been pulled.
    Frames(20);
    Press(*p.noThanksButton);
    EXPECT_EQ(game::QZAdsManager::use_spin, 1);
    WaitSeconds(2 * SlotMachinePanel::kCloseSeconds);
    EXPECT_FALSE(IsOpen(PanelName::SlotMachinePanel));
    // Neither balance has moved, so the spin that was cut short has not paid later on.
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(true), 100);
    EXPECT_EQ(game::GameDataModel::GetAllCoinCount(false), 100);

    // The reels stopped with the panel; the next machine's lever is not stuck.
    OpenMachine();
    Press(*p.pullRodButton);
    // Three stops mean that the lever took the press and the spin ran to its end, so the
    // broken-off one left nothing locked behind.
    EXPECT_EQ(SpinToTheEnd(p).size(), 3u);
}

// ---- game over -----------------------------------------------------------------------------

TEST_F(OfferPanelsTest, RestartReportsTheFailureClosesThePanelsAndPlaysTheLevelAgain) {
    eng().LoadScene("Player Game Scene");
    Frames(2);
    // Held as a reference that turns empty when its object is destroyed, which is how the test
    // later tells the new runner from the old.
    engine::Ref<engine::GameObject> runner = engine::GameObject::Find("Player");
    ASSERT_TRUE(runner);
    game::GameDataModel::SetLevelNnmber(12);
    // Written straight into the field, past the setter, so the store knows nothing of it.
    // Restarting has to drop these 40 by reading the stored balance again.
    data()._angelCoin += 40;  // earned in the failed run, in memory only
    // Left open under the game-over panel to show that restarting closes other panels too, not
    // just its own.
    Open<SlotMachinePanel>(PanelName::SlotMachinePanel);
    auto& over = Open<game::GameOverPanel>(PanelName::GameOverPanel);
    Press(*over.resetSceneButton);
    EXPECT_FALSE(IsOpen(PanelName::GameOverPanel));
    EXPECT_FALSE(IsOpen(PanelName::SlotMachinePanel));
    ASSERT_EQ(analytics->progressions.size(), 1u);
    EXPECT_EQ(analytics->progressions[0].status, game::ProgressionStatus::Fail);
    EXPECT_EQ(analytics->progressions[0].id, "00012");
    EXPECT_EQ(Haptics(engine::HapticType::Selection), 1);
    // The scene is loaded by the frames after the press, so the old runner is looked for after
    // them.
    Frames(2);
    EXPECT_EQ(eng().activeScene().name(), "Player Game Scene");
    EXPECT_FALSE(runner);  // the old scene is gone...
    EXPECT_NE(engine::GameObject::Find("Player"), nullptr);  // ...and the level stands again
    EXPECT_EQ(data().AngelCoin(), 100);  // without what the failed run earned
    EXPECT_EQ(game::GameDataModel::LevelNnmber(), 12);
}

}  // namespace
