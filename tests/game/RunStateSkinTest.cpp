// The wing skins: the first start, the search for the next locked skin, the unlock walk
// through every skin with its stored keys, and the progress steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/SROptions.h"
#include "game/player/AngelAndDevilData.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;
using game::AngelAndDevilData;

// The tests build AngelAndDevilData objects directly instead of fetching the shared model, so the
// stored keys are what carries state from one object to the next.
class SkinTest : public testing_support::EngineTest {};

TEST_F(SkinTest, OnFirstStartOnlyTheFirstSkinIsOwnedAndTheBarFillsTowardTheSecond) {
    AngelAndDevilData skins;
    skins.Load();
    EXPECT_EQ(skins.unlockItems, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(skins.unlockItemIndex, 1);
    EXPECT_EQ(skins.selectItemIndex, 0);
    EXPECT_FLOAT_EQ(skins.progressNumber, 0);
    EXPECT_FALSE(skins.isAllUnlock);
}

TEST_F(SkinTest, TheTargetMovesToTheFirstLockedSkinAtOrAfterItAndWraps) {
    // The search starts at the target, or one past it when completed, and goes back to the start
    // if nothing locked lies ahead. With skins 0 and 2 owned and target 1 completed, it starts at
    // 2, skips it and stops at 3. A target outside the skins also ends on the first locked one,
    // and -1 means that none is left.
    const struct {
        std::initializer_list<bool> owned;
        int target;
        bool completed;  // FindLockItem(true): a bar has just been filled
        int expected;
        bool allUnlocked;
    } table[] = {
        {{true, true, false, true}, 1, false, 2, false},
        {{true, false, false, false}, 1, false, 1, false},
        {{true, false, false, false}, 1, true, 2, false},   // one past the target
        {{true, false, true, false}, 1, true, 3, false},    // ...skipping owned skins
        {{true, true, true, false}, 3, true, 3, false},     // nothing past the last: back to it
        {{true, false, true, true}, 3, false, 1, false},    // wraps to the start
        {{true, true, true, true}, 3, false, -1, true},
        {{true, true, true, true}, -1, false, -1, true},
        {{true, false, false, false}, -1, false, 1, false},
        {{true, true, false, false}, 9, false, 2, false},   // a stored target beyond the skins
        {{true, true, false, false}, -7, false, 2, false},  // a damaged stored target
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << (c.completed ? ", completed" : ""));
        AngelAndDevilData skins;
        // The fields are set directly, without Load, so that targets such as 9 and -7 reach the
        // search exactly as written.
        skins.unlockItems = c.owned;
        skins.unlockItemIndex = c.target;
        skins.FindLockItem(c.completed);
        EXPECT_EQ(skins.unlockItemIndex, c.expected);
        EXPECT_EQ(skins.isAllUnlock, c.allUnlocked);
    }
}

// The level-win panel's part: fill the bar, complete it, offer the target and take it.
int CompleteTheBar(AngelAndDevilData& skins) {
    skins.progressNumber = 0;
    // Read the target before FindLockItem(true) moves it. In the first round 1 is offered and the
    // target goes on to 2; reading it afterwards would unlock skin 2 and leave skin 1 locked.
    int offered = skins.unlockItemIndex;
    // In the last round skin 3 is still locked at this point, so the target stays at 3. It becomes
    // -1 when the next Load finds every skin owned.
    skins.FindLockItem(true);
    skins.UnlockItem(offered);
    skins.SaveData();
    return offered;
}

TEST_F(SkinTest, UnlockingWalksEverySkinInTurnAndStoresIt) {
    std::vector<int> offered;
    for (int round = 0; round < 3; ++round) {
        AngelAndDevilData skins;  // every level start loads afresh
        skins.Load();
        offered.push_back(CompleteTheBar(skins));
        EXPECT_EQ(skins.selectItemIndex, offered.back()) << "a new skin is put in use at once";
        // Each round uses a new object, so the count can only reach 2 and 3 if it is stored and
        // loaded again.
        EXPECT_EQ(skins.sceneCount, round + 1);
    }
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3}));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(PlayerPrefs::GetInt("UnlockItem_" + std::to_string(k), -1), 1) << k;
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockItem_0")) << "the first skin needs no key";
    EXPECT_EQ(PlayerPrefs::GetInt("SelectItems_Index", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockItem_SceneCount", -1), 3);

    AngelAndDevilData all;
    all.Load();
    EXPECT_EQ(all.unlockItems, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(all.unlockItemIndex, -1);
    EXPECT_TRUE(all.isAllUnlock);
    // -1 is the target once everything is owned, so UnlockItem has to accept it as "nothing to
    // unlock". Other indexes outside 0 to 3 are errors, as 4 and -2 show.
    all.UnlockItem(-1);
    EXPECT_EQ(all.selectItemIndex, 3) << "-1 changes nothing";
    EXPECT_THROW(all.UnlockItem(4), std::out_of_range);
    EXPECT_THROW(all.UnlockItem(-2), std::out_of_range);
}

TEST_F(SkinTest, TheBarAndTheSelectionSurviveARestart) {
    AngelAndDevilData skins;
    skins.Load();
    skins.progressNumber = 57.25f;
    skins.selectItemIndex = 0;
    skins.SaveData();
    AngelAndDevilData again;
    again.Load();
    EXPECT_FLOAT_EQ(again.progressNumber, 57.25f);
    EXPECT_EQ(again.unlockItemIndex, 1);
    // The key names are close: UnlockItems_Index holds the target, while UnlockItem_ followed by a
    // number marks that skin as owned.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockItems_Index", -1), 1);
}

TEST_F(SkinTest, AStoredSelectionThatNamesNoSkinFallsBackToTheFirstAndKeepsTheRest) {
    // Only the range of the selection is checked, not ownership. Skin 3 is locked in this save,
    // yet a stored 3 stays selected without a message.
    const struct {
        int stored;
        int expected;
        bool logged;
    } table[] = {
        {7, 0, true}, {4, 0, true}, {-1, 0, true}, {-2147483647, 0, true},
        {2, 2, false}, {3, 3, false},  // a real skin stays selected
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        // Without this, the message logged by an earlier row would still be found in the rows that
        // expect none.
        log_->Clear();
        PlayerPrefs::SetInt("UnlockItem_2", 1);
        PlayerPrefs::SetInt("UnlockItems_Index", 3);
        PlayerPrefs::SetFloat("ProgressNumber", 42.5f);
        PlayerPrefs::SetInt("SelectItems_Index", c.stored);
        AngelAndDevilData skins;
        skins.Load();
        EXPECT_EQ(skins.selectItemIndex, c.expected);
        EXPECT_EQ(log_->Contains("names none of the 4 skins"), c.logged);
        // Nothing else of the save is touched.
        EXPECT_EQ(skins.unlockItems, (std::vector<bool>{true, false, true, false}));
        EXPECT_EQ(skins.unlockItemIndex, 3);
        EXPECT_FLOAT_EQ(skins.progressNumber, 42.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("SelectItems_Index", -9), c.expected) << "the mended selection is kept";
    }
}

TEST_F(SkinTest, TheFirstLockedSkinFillsInTwoLevelsAndTheOthersSlower) {
    // Steps of 50 to 60 fill a bar of 100 in two levels. Steps of 8 to 13 need between 8 levels (8
    // * 13 = 104) and 13 levels (13 * 8 = 104).
    const struct {
        int target;
        bool fast;
        float lo, hi;
    } table[] = {
        {1, false, 50, 60}, {1, true, 50, 60},  // the debug switch does not speed up the first
        {2, false, 8, 13},  {3, false, 8, 13}, {2, true, 100, 100}, {-1, true, 100, 100},
    };
    // A fixed seed repeats the same draws on each run, so the check on the spread can't fail by
    // chance.
    engine::Random::InitState(5);
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << (c.fast ? ", fast" : ""));
        // The switch is static and outlives the row, so each row sets it before drawing.
        game::SROptions::fast_progress = c.fast;
        AngelAndDevilData skins;
        skins.unlockItemIndex = c.target;
        float lowest = 1000, highest = -1000;
        for (int i = 0; i < 400; ++i) {
            float step = skins.GetRandomMoveNumber();
            lowest = std::min(lowest, step);
            highest = std::max(highest, step);
        }
        EXPECT_GE(lowest, c.lo);
        EXPECT_LE(highest, c.hi);
        // For 8 to 13 the spread must exceed 4.5, and for 50 to 60 it must exceed 9. The fixed
        // step of 100 has no spread and is left out.
        if (c.hi > c.lo) {
            EXPECT_GT(highest - lowest, (c.hi - c.lo) * 0.9f) << "the whole range is used";
        }
    }
}

}  // namespace
