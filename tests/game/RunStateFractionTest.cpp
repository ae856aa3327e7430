// The fraction: display amounts and clamping, the publishes of a change and their order, the
// sky's hysteresis, the destiny rule and the bands.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/MsgManager.h"
#include "game/player/PlayerModel.h"
#include "support/EngineFixture.h"

namespace {

using game::MsgManager;
using game::MsgManagerType;
using game::PlayerModel;
using FT = game::PlayerModel::FractionType;

// Writes down every publish of a change, in order, with its argument.
struct BusLog {
    std::vector<std::string> lines;
    // any_cast throws when the argument holds another type, so the handlers that read a value also
    // pin down its type.
    void Damage(const std::any& a) { lines.push_back("ShowDamageNumber " + std::to_string(std::any_cast<int>(a))); }
    void Refresh(const std::any& a) {
        // This message carries no payload, so an empty any is expected.
        EXPECT_FALSE(a.has_value());
        lines.push_back("RefreshFraction");
    }
    void Sky(const std::any& a) { lines.push_back(std::string("ChangeSky ") + (std::any_cast<bool>(a) ? "true" : "false")); }
    void Score(const std::any& a) { lines.push_back("RefreshScore " + std::to_string(std::any_cast<int>(a))); }

    // The bus is given this pointer, so the log must stay at its address until the destructor has
    // removed the same four subscriptions.
    BusLog() {
        MsgManager::Add(MsgManagerType::ShowDamageNumber, this, &BusLog::Damage);
        MsgManager::Add(MsgManagerType::RefreshFraction, this, &BusLog::Refresh);
        MsgManager::Add(MsgManagerType::ChangeSky, this, &BusLog::Sky);
        MsgManager::Add(MsgManagerType::RefreshScore, this, &BusLog::Score);
    }
    ~BusLog() {
        MsgManager::Remove(MsgManagerType::ShowDamageNumber, this, &BusLog::Damage);
        MsgManager::Remove(MsgManagerType::RefreshFraction, this, &BusLog::Refresh);
        MsgManager::Remove(MsgManagerType::ChangeSky, this, &BusLog::Sky);
        MsgManager::Remove(MsgManagerType::RefreshScore, this, &BusLog::Score);
    }
    // Hands over the lines and leaves the log empty, so each call returns only what was published
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class FractionTest : public testing_support::EngineTest {
protected:
    // The bus is emptied when the app state resets, so the log subscribes after that.
    void SetUp() override {
        EngineTest::SetUp();
        busLog_.emplace();
    }
    void TearDown() override {
        // The log unsubscribes before the engine is torn down; left to the member's own
        // destruction, that would happen only afterwards.
        busLog_.reset();
        EngineTest::TearDown();
    }
    PlayerModel model;
    // Optional so that the subscriptions can be made in SetUp instead of when the fixture is
    // constructed.
    std::optional<BusLog> busLog_;
    BusLog& bus() { return *busLog_; }
};

// One row: the fraction before, the change, and what must be seen after it. shown and number are
// separate because some sources display a fixed amount: a door change of 30 shows 10, and
// TriggerGod shows 0.
struct Change {
    int start;
    FT type;
    int number;
    int coinCount;
    int fraction;  // after
    int shown;     // ShowDamageNumber
    bool positive; // isPulsNumber
};

TEST_F(FractionTest, EachChangeShowsItsSourcesAmountAndClampsTheFraction) {
    const Change table[] = {
        {50, FT::LittleAngelWings, 1, 0, 51, 1, true},
        {50, FT::BigAngelWings, 3, 0, 53, 3, true},
        {98, FT::BigAngelWings, 3, 0, 100, 3, true},  // clamped, still shown and paid in full
        {50, FT::LittleDevilWings, -1, 0, 49, -1, false},
        {50, FT::BigDevilWings, -3, 0, 47, -3, false},
        {50, FT::DevilRoleNumber, -5, 0, 45, -5, false},
        {50, FT::AngelRoleNumber, 5, 0, 55, 5, true},
        {40, FT::QuestionRoleNumber, 12, 12, 52, 12, true},
        {60, FT::QuestionRoleNumber, -7, -7, 53, -7, false},
        {50, FT::PoolNumber, 1, 0, 51, 1, true},
        {50, FT::PoolNumber, -1, 0, 49, -1, false},
        {50, FT::DoorNumber, 30, 0, 80, 10, true},     // the amount is not the change
        {2, FT::DoorNumber, -30, 0, 0, -10, false},
        {50, FT::DoorNumber, 0, 0, 50, 10, true},      // a change of 0 counts as positive
        {50, FT::TriggerGod, -100, 0, 0, 0, false},
        {50, FT::TriggerGod, 100, 0, 100, 0, true},
        {50, static_cast<FT>(42), -2, 0, 48, -5, false},  // a source without an amount of its own
        {50, static_cast<FT>(42), 2, 0, 52, 5, true},
        {150, FT::LittleDevilWings, -1, 0, 100, -1, false},  // an unclamped start clamps on change
        {-20, FT::LittleAngelWings, 1, 0, 0, 1, true},
        {INT_MAX, FT::AngelRoleNumber, 5, 0, 100, 5, true},  // no overflow on the way
        {INT_MIN, FT::DevilRoleNumber, -5, 0, 0, -5, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << ", source " << static_cast<int>(c.type)
                                          << ", number " << c.number);
        model.InitFraction(c.start);
        // Set to the opposite of the expected value, so the later check passes only if SetFraction
        // writes the flag.
        model.isPulsNumber = !c.positive;
        // Throws away anything logged so far, leaving just the lines of the change under test.
        bus().Take();
        model.SetFraction(c.type, c.number, c.coinCount);
        EXPECT_EQ(model.GetFraction(), c.fraction);
        EXPECT_EQ(model.isPulsNumber, c.positive);
        auto lines = bus().Take();
        // front and back need a non-empty list, hence the stop here.
        ASSERT_FALSE(lines.empty());
        // The amount comes first and the score last. The score carries the clamped result while
        // the amount does not: 98 + 3 shows 3 and scores 100.
        EXPECT_EQ(lines.front(), "ShowDamageNumber " + std::to_string(c.shown));
        EXPECT_EQ(lines.back(), "RefreshScore " + std::to_string(c.fraction));
    }
}

TEST_F(FractionTest, AChangePublishesAmountLookSkyAndScoreInThatOrder) {
    model.InitFraction(31);
    // 31 - 3 = 28 falls below 30 and turns the sky dark, which adds the ChangeSky line. The step
    // to 29 that follows stays dark and publishes no sky change.
    model.SetFraction(FT::BigDevilWings, -3);
    EXPECT_EQ(bus().Take(), (std::vector<std::string>{"ShowDamageNumber -3", "RefreshFraction", "ChangeSky false",
                                                    "RefreshScore 28"}));
    model.SetFraction(FT::LittleAngelWings, 1);
    EXPECT_EQ(bus().Take(), (std::vector<std::string>{"ShowDamageNumber 1", "RefreshFraction", "RefreshScore 29"}));

    // The start of a level publishes nothing.
    model.InitFraction(80);
    EXPECT_TRUE(bus().Take().empty());
}

// Sky publishes of SetFraction only.
std::vector<std::string> SkyOnly(std::vector<std::string> lines) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("ChangeSky", 0) != 0; });
    return lines;
}

TEST_F(FractionTest, TheSkyTurnsDarkBelowThirtyAndLightOnlyAboveSeventy) {
    struct Step {
        int number;
        int fraction;
        const char* sky;  // published, or "" for none
        bool isSky;
    };
    const Step steps[] = {
        {-20, 30, "", true},    // 30 is not below 30
        {-1, 29, "ChangeSky false", false},
        {-10, 19, "", false},   // already dark: no second publish
        {+51, 70, "", false},   // 70 is not above 70
        {+1, 71, "ChangeSky true", true},
        {+29, 100, "", true},
        {-71, 29, "ChangeSky false", false},
        {-29, 0, "", false},
        {+100, 100, "ChangeSky true", true},
        {-100, 0, "ChangeSky false", false},
    };
    // The rows form one walk, each starting from the fraction the last one left: 50 - 20 = 30,
    // then 29, then 19. Reordering them changes the results.
    model.InitFraction(50);
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << "to " << s.fraction);
        model.SetFraction(FT::DoorNumber, s.number);
        EXPECT_EQ(model.GetFraction(), s.fraction);
        EXPECT_EQ(model.isSky, s.isSky);
        auto sky = SkyOnly(bus().Take());
        // *s.sky reads the first character, which is the terminating zero for an empty text, so
        // such a row expects no sky line at all.
        EXPECT_EQ(sky, *s.sky ? std::vector<std::string>{s.sky} : std::vector<std::string>{});
    }

    // A level start makes the sky light again without a publish; the next fall below 30 turns it.
    model.InitFraction(20);
    EXPECT_TRUE(model.isSky);
    EXPECT_TRUE(bus().Take().empty());
    // 20 - 1 = 19 is below 30 while the sky was reset to light, so the change is published
    // although the fraction was already low.
    model.SetFraction(FT::LittleDevilWings, -1);
    EXPECT_EQ(SkyOnly(bus().Take()), std::vector<std::string>{"ChangeSky false"});
}

// These rules need only the fraction, so the test runs without the engine fixture.
TEST(DestinyTest, FiftyOrMoreIsHeaven) {
    const struct {
        int fraction;
        bool heaven;
    } table[] = {{0, false}, {49, false}, {50, true}, {51, true}, {100, true}};
    for (const auto& c : table) {
        EXPECT_EQ(PlayerModel::IsHeaven(c.fraction), c.heaven) << c.fraction;
        EXPECT_EQ(PlayerModel::Destiny(c.fraction),
                  c.heaven ? game::LevelTargetType::Heaven : game::LevelTargetType::Hell)
            << c.fraction;
    }
    // The member version must apply the same limit to the model's current fraction.
    PlayerModel model;
    model.InitFraction(49);
    EXPECT_FALSE(model.IsHeaven());
    model.InitFraction(50);
    EXPECT_TRUE(model.IsHeaven());
}

// The rows sit on both sides of the limits: 100 alone, 80 to 99, 56 to 79, 45 to 55, 21 to 44, 1
// to 20, and 0 alone. A level of -1 stands on the devil side above the middle band, on the angel
// side below it, and on both sides within it.
TEST(FractionBandTest, EachFractionHasItsItemsColourAndTitle) {
    const struct {
        int fraction;
        int angel, devil;
        const char* color;
        const char* title;
    } table[] = {
        {100, 2, -1, "#42ff00", "天使"},   {99, 1, -1, "#90ff00", "半天使"}, {80, 1, -1, "#90ff00", "半天使"},
        {79, 0, -1, "#ffba00", "好人"},    {56, 0, -1, "#ffba00", "好人"},   {55, -1, -1, "#ff7800", "普通人"},
        {45, -1, -1, "#ff7800", "普通人"}, {44, -1, 0, "#ff4800", "坏家伙"}, {21, -1, 0, "#ff4800", "坏家伙"},
        {20, -1, 1, "#ff0000", "半恶魔"},  {1, -1, 1, "#ff0000", "半恶魔"},  {0, -1, 2, "#e00000", "恶魔"},
        // A starting score outside 0..100 takes the nearest end's band.
        {140, 2, -1, "#42ff00", "天使"},   {-3, -1, 2, "#e00000", "恶魔"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.fraction);
        auto band = PlayerModel::GetBand(c.fraction);
        EXPECT_EQ(band.angelLevel, c.angel);
        EXPECT_EQ(band.devilLevel, c.devil);
        EXPECT_EQ(band.color, c.color);
        EXPECT_EQ(band.title, c.title);
    }
}

}  // namespace
