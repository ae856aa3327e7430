// The coin display: what every coin message pays and shows, the rising label, the coin effects
// and sounds of the level reward, and the balance texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "content/Content.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PlayerCoinPanel.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::MsgManager;
using game::MsgManagerType;
using game::PanelName;
using game::PlayerCoinPanel;
using game::PlayerModel;
using Fraction = game::PlayerModel::FractionType;

namespace {

// Sends the coin panel the messages the game sends and compares two results: the balances in
// GameDataModel and the texts on the panel. Some messages pay and redraw, others only redraw a
// balance that was changed before and float a label over it, so the tests check both places. For
// the level reward and its effects the destiny fraction picks the side, angel from 50 up and devil
// below. Time moves only by frames of this length, so half a second is 30 frames.
constexpr double kDt = 1.0 / 60;

class CoinPanelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::InstallFakeServices();
        // A fixed size keeps the label positions, and the 20 units of rise checked below, the same
        // on every run.
        Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        data().Load();  // 100 of each, as on a first start
        player().InitFraction(50);
    }
    static PlayerModel& player() { return *game::ModelManager::GetModel<PlayerModel>(); }
    static game::GameDataModel& data() { return *game::ModelManager::GetModel<game::GameDataModel>(); }
    PlayerCoinPanel& Open() {
        game::UIManager::Instance().OpenUI(PanelName::PlayerCoinPanel);
        // A cast of null gives null as well, so a panel that did not open ends in the exception
        // below, not in a bad dereference.
        auto* panel = dynamic_cast<PlayerCoinPanel*>(game::UIManager::Instance().dicUI[PanelName::PlayerCoinPanel].get());
        if (!panel) throw std::runtime_error("the coin panel model has no coin panel");
        return *panel;
    }
    static Vec3 At(const Text& text) {
        // The layout is brought up to date first, or the position could be the one from before the
        // last change.
        text.rectTransform()->ForceUpdateRectTransforms();
        return text.transform().position();
    }
    static bool Shown(const Text& text) { return text.gameObject().activeInHierarchy(); }
};

TEST_F(CoinPanelTest, EveryFractionChangePaysItsDisplayAmountToOneSide) {
    PlayerCoinPanel& panel = Open();
    EXPECT_EQ(panel.txText->text, "100");
    EXPECT_EQ(panel.emText->text, "100");
    const struct {
        Fraction type;
        int number;
        int angel, devil;  // balances after it
        bool devilSide;    // the balance that is paid and redrawn
    } cases[] = {{Fraction::DoorNumber, -30, 100, 110, true},          // shows -10: ten devil coins
                 {Fraction::BigAngelWings, 3, 103, 110, false},        // +3
                 {Fraction::QuestionRoleNumber, -7, 103, 117, true},   // its own amount
                 {Fraction::TriggerGod, -100, 103, 117, false}};       // the verdict pays nothing
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Marks both texts, so a redraw shows even when the number stays the same. The TriggerGod
        // row relies on it: nothing is paid, yet the angel text must read 103 again.
        panel.txText->text = panel.emText->text = "untouched";
        player().SetFraction(c.type, c.number, c.number);
        EXPECT_EQ(data()._angelCoin, c.angel);
        EXPECT_EQ(data()._devilCoin, c.devil);
        EXPECT_EQ(panel.emText->text, c.devilSide ? std::to_string(c.devil) : "untouched");
        EXPECT_EQ(panel.txText->text, c.devilSide ? "untouched" : std::to_string(c.angel));
    }
    // The run's earnings leave out the starting 100: 3 angel coins, and 10 + 7 = 17 devil coins.
    EXPECT_EQ(data().TempAngelCoin(), 3);
    EXPECT_EQ(data().TempDevilCoin(), 17);

    // A balance at the top of its range stays there instead of wrapping to a debt.
    data()._devilCoin = std::numeric_limits<std::int32_t>::max() - 2;
    // A negative number pays devil coins. Ten are due but only two fit below the limit, so a plain
    // addition would overflow.
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, -10);
    EXPECT_EQ(data()._devilCoin, std::numeric_limits<std::int32_t>::max());
}

TEST_F(CoinPanelTest, TheLevelRewardGoesToTheDestinySideAndRisesFromItsBalance) {
    // The reward is the run's gain on the destiny side times both multiples, paid on top of that
    // gain. For fraction 49 that is 9 * 2 * 3 = 54, so the devil side ends at 100 + 9 + 54 = 163
    // and the angel side keeps 105. The rows for 50 and 49 stand on either side of the limit.
    const struct {
        int fraction;
        int gainedAngel, gainedDevil;
        int doorMultiple, adMultiple;
        int angel, devil;  // balances after the reward
        const char* label;
    } cases[] = {{80, 12, 4, 3, 1, 100 + 12 + 36, 104, "<color=#FFFFFF>+ 36</color>"},
                 {50, 5, 9, 2, 3, 100 + 5 + 30, 109, "<color=#FFFFFF>+ 30</color>"},
                 {49, 5, 9, 2, 3, 105, 100 + 9 + 54, "<color=#FFFFFF>+ 54</color>"},
                 {20, 0, 6, 0, 5, 100, 106, "<color=#FFFFFF>+ 0</color>"}};  // no terminal door met
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        game::UIManager::Instance().CloseUI(PanelName::PlayerCoinPanel);
        // Back to 100 each, and the last row's gain must not count either: in the second row a
        // leftover 12 would make the reward (12 + 5) * 6 = 102 instead of 30.
        data().Load();
        PlayerCoinPanel& panel = Open();
        MsgManager::Invoke(MsgManagerType::ShowDamageNumber, c.gainedAngel);  // what the run earned
        MsgManager::Invoke(MsgManagerType::ShowDamageNumber, -c.gainedDevil);
        data().CoinCountMultiple = c.doorMultiple;
        player().InitFraction(c.fraction);

        // The payload is only the ad multiple. Despite the message's name, the devil side is paid
        // when the fraction is below 50.
        MsgManager::Invoke(MsgManagerType::ShowAngelCoin, c.adMultiple);
        EXPECT_EQ(data()._angelCoin, c.angel);
        EXPECT_EQ(data()._devilCoin, c.devil);
        EXPECT_EQ(panel.txText->text, std::to_string(c.angel));
        EXPECT_EQ(panel.emText->text, std::to_string(c.devil));
        const Text& anchor = c.fraction >= 50 ? *panel.txText : *panel.emText;
        ASSERT_TRUE(Shown(*panel.upText));
        EXPECT_EQ(panel.upText->text, c.label);
        const Vec3 start = At(anchor);
        EXPECT_NEAR(glm::length(At(*panel.upText) - start), 0, 0.01f) << "it starts on that balance";
        Frames(20, kDt);
        EXPECT_GT(At(*panel.upText).y, start.y + 20) << "visibly rising";
        EXPECT_NEAR(At(*panel.upText).x, start.x, 0.01f);
        // 20 + 12 = 32 frames are about 0.53 seconds, just past the label's half second.
        Frames(12, kDt);
        EXPECT_FALSE(Shown(*panel.upText)) << "gone after half a second";
    }
}

TEST_F(CoinPanelTest, GiftsAndCostsOnlyFloatTheirLabelOverTheirBalance) {
    PlayerCoinPanel& panel = Open();
    // A build has paid its price already; the panel shows the new balance and the cost.
    data()._angelCoin = 50;
    MsgManager::Invoke(MsgManagerType::ShowDevilCoin, std::string("true|- 50"));
    EXPECT_EQ(data()._angelCoin, 50) << "not paid twice";
    EXPECT_EQ(panel.txText->text, "50");
    EXPECT_EQ(panel.upText->text, "<color=#FFFFFF>- 50</color>");
    EXPECT_NEAR(glm::length(At(*panel.upText) - At(*panel.txText)), 0, 0.01f);

    // A gift, as the gift box pays it, while the last label is still rising: the new label
    // keeps its full half second.
    Frames(18, kDt);
    data().X_2Coin(200, false, game::CoinSource::GiftBox);
    EXPECT_EQ(data()._devilCoin, 300);
    EXPECT_EQ(panel.emText->text, "300");
    EXPECT_EQ(panel.upText->text, "<color=#FFFFFF>+ 200</color>");
    EXPECT_NEAR(glm::length(At(*panel.upText) - At(*panel.emText)), 0, 0.01f);
    // Now 36 frames, 0.6 seconds, after the first label but only 0.3 after the second. The 14
    // frames below bring the second to 32, past its own end.
    Frames(18, kDt);
    EXPECT_TRUE(Shown(*panel.upText)) << "the first label's end does not hide the second";
    Frames(14, kDt);
    EXPECT_FALSE(Shown(*panel.upText));

    // Flags in any letter case; anything else is refused with a message and changes nothing.
    MsgManager::Invoke(MsgManagerType::ShowDevilCoin, std::string("FALSE|- 5"));
    EXPECT_EQ(panel.upText->text, "<color=#FFFFFF>- 5</color>");
    // Lets the last valid label run out, so that a label seen in the loop below could only come
    // from a refused message.
    Frames(40, kDt);
    log_->Clear();
    for (const std::any& bad : {std::any(std::string("maybe|- 5")), std::any(std::string("true")), std::any(5)}) {
        MsgManager::Invoke(MsgManagerType::ShowDevilCoin, bad);
        EXPECT_FALSE(Shown(*panel.upText));
    }
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, std::string("10"));
    // The payload's type must match exactly: a float is not taken for an int. With the three
    // messages in the loop and the string above, this makes the five errors.
    MsgManager::Invoke(MsgManagerType::ShowAngelCoin, 2.0f);
    EXPECT_EQ(data()._angelCoin, 50);
    EXPECT_EQ(data()._devilCoin, 300);
    EXPECT_EQ(log_->Errors().size(), 5u);
}

TEST_F(CoinPanelTest, TheRewardsEffectAndSoundAreTheDestinysSide) {
    auto* audio = GameObject::Create("AudioMrg")->AddComponent<game::AudioMrg>();
    PlayerCoinPanel& panel = Open();
    Frames(1, kDt);
    EXPECT_FALSE(panel.angelCoinFX->activeSelf());
    EXPECT_FALSE(panel.devilCoinFX->activeSelf());

    player().InitFraction(49);
    MsgManager::Invoke(MsgManagerType::CoinCountPlus);
    EXPECT_TRUE(panel.devilCoinFX->activeSelf());
    EXPECT_FALSE(panel.angelCoinFX->activeSelf());
    EXPECT_TRUE(audio->IsPlaying(game::AudioClipPath::coin_devil));
    EXPECT_FALSE(audio->IsPlaying(game::AudioClipPath::coin_angle));

    // The next showing starts without effects or label.
    MsgManager::Invoke(MsgManagerType::ShowDevilCoin, std::string("true|+ 1"));
    game::UIManager::Instance().CloseUI(PanelName::PlayerCoinPanel);
    // The checks go on with the old reference, so reopening has to bring back the same panel
    // object, with its effects and label reset.
    Open();
    EXPECT_FALSE(panel.devilCoinFX->activeSelf());
    EXPECT_FALSE(Shown(*panel.upText));

    player().InitFraction(50);
    MsgManager::Invoke(MsgManagerType::CoinCountPlus);
    EXPECT_TRUE(panel.angelCoinFX->activeSelf());
    EXPECT_FALSE(panel.devilCoinFX->activeSelf());
    EXPECT_TRUE(audio->IsPlaying(game::AudioClipPath::coin_angle));
    EXPECT_TRUE(log_->Errors().empty());
}

}  // namespace
