// Coins and level progress: starting balances per channel, gifts, the run's reward, the level
// file list and moving on to the next level.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/frame/AppState.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;
using game::GameDataModel;
using game::ModelManager;

// Collects the texts sent with ShowDevilCoin in arrival order. The any_cast matches the exact
// type: a payload holding a string literal instead of a std::string would throw std::bad_any_cast.
struct CoinTexts {
    std::vector<std::string> texts;
    void Show(const std::any& a) { texts.push_back(std::any_cast<std::string>(a)); }
};

class GameDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sdk = game::InstallFakeServices().sdk;
    }
    // Hands out the model shared through ModelManager. Tests that pick a channel or store balances
    // do so before their first call here, since they expect the model to come up with those values
    // without calling Load themselves.
    GameDataModel& Model() { return *ModelManager::GetModel<GameDataModel>(); }
    game::FakePublisherSdk* sdk = nullptr;
};

TEST_F(GameDataTest, StartingBalancesDependOnTheChannelAndAGiftIsKeptWithThem) {
    const struct {
        const char* channel;
        int starting;
    } channels[] = {{"common", 999999}, {"oppo", 100}, {"sucai", 100}, {"test", 100}};
    // Each row has to look like a first start, so app state and stored keys are cleared before the
    // model is fetched. The fakes are installed again as well, and sdk is taken from that install
    // so the channel is set on the fake now in use.
    for (const auto& c : channels) {
        SCOPED_TRACE(c.channel);
        game::ResetAppState();
        PlayerPrefs::DeleteAll();
        sdk = game::InstallFakeServices().sdk;
        sdk->channel = c.channel;
        CoinTexts shown;
        // The listener points at a local of this loop pass, so it has to be removed before the
        // pass ends; otherwise a later message would write through a dangling pointer.
        game::MsgManager::Add(game::MsgManagerType::ShowDevilCoin, &shown, &CoinTexts::Show);

        GameDataModel& model = Model();
        EXPECT_EQ(model.AngelCoin(), c.starting);
        EXPECT_EQ(model.DevilCoin(), c.starting);
        EXPECT_EQ(model.TempAngelCoin(), 0);
        // Nothing stored yet: the stored balance is the starting one, not none.
        EXPECT_EQ(GameDataModel::GetAllCoinCount(true), c.starting);
        EXPECT_EQ(GameDataModel::GetAllCoinCount(false), c.starting);

        // A gift is stored at once, added to the balance and to its baseline.
        model.SetAngelCoin(model.AngelCoin() + 30);  // earned on the road
        // On "common", 999999 plus the road's 30 makes 1000029. The gift lifts that to 1000229,
        // while the store gets 1000199, without the unsaved 30. The gain stays 30 because the
        // baseline rises by 200 too.
        model.X_2Coin(200, true, game::CoinSource::GiftBox);
        EXPECT_EQ(PlayerPrefs::GetInt("AngelCoin", -1), c.starting + 200);
        EXPECT_EQ(model.AngelCoin(), c.starting + 230);
        EXPECT_EQ(model.TempAngelCoin(), 30) << "a gift is not a gain of the level";
        model.X_2Coin(5, false, game::CoinSource::SlotMachine);
        EXPECT_EQ(PlayerPrefs::GetInt("DevilCoin", -1), c.starting + 5);
        // Both sides publish through the same message; the True or False before the bar tells them
        // apart, True being the angel side.
        EXPECT_EQ(shown.texts, (std::vector<std::string>{"True|+ 200", "False|+ 5"}));

        // The run fails and the level reloads: the road's 30 are gone, the gift and the
        // starting coins stay.
        model.Load();
        EXPECT_EQ(model.AngelCoin(), c.starting + 200);
        EXPECT_EQ(model.DevilCoin(), c.starting + 5);
        game::MsgManager::Remove(game::MsgManagerType::ShowDevilCoin, &shown, &CoinTexts::Show);
    }
}

TEST_F(GameDataTest, StoredBalancesWinAndOnlySaveDataKeepsARunsEarnings) {
    sdk->channel = "common";
    PlayerPrefs::SetInt("AngelCoin", 7);
    // A stored 0 is a real balance. The "common" channel makes this visible, because treating 0 as
    // missing would give 999999.
    PlayerPrefs::SetInt("DevilCoin", 0);
    GameDataModel& model = Model();
    EXPECT_EQ(model.AngelCoin(), 7);
    EXPECT_EQ(model.DevilCoin(), 0);

    model.SetDevilCoin(model.DevilCoin() + 12);
    model.SaveData();
    // The saved balance is 0 + 12 = 12. This line raises the one in memory to 62, and Load brings
    // back 12 along with a baseline of 12, hence the gain of 0.
    model.SetDevilCoin(model.DevilCoin() + 50);  // never saved
    model.Load();
    EXPECT_EQ(model.DevilCoin(), 12);
    EXPECT_EQ(model.TempDevilCoin(), 0);
}

TEST_F(GameDataTest, TheRewardIsTheMultipleOfWhatTheDestinysSideGained) {
    GameDataModel& model = Model();
    auto& player = *ModelManager::GetModel<game::PlayerModel>();
    model.SetAngelCoin(model.AngelCoin() + 14);
    model.SetDevilCoin(model.DevilCoin() + 9);

    player.InitFraction(50);
    EXPECT_EQ(model.GetCoinCount(), 0) << "no terminal door has written a multiple yet";
    // The gains are 14 for the angel and 9 for the devil. Fraction 50 still counts as angel, so 14
    // * 3 = 42, while 49 falls to the devil, so 9 * 3 = 27.
    const struct {
        int fraction, multiple, reward;
    } table[] = {{50, 3, 42}, {100, 1, 14}, {49, 3, 27}, {0, 5, 45}};
    for (const auto& c : table) {
        player.InitFraction(c.fraction);
        model.CoinCountMultiple = c.multiple;
        EXPECT_EQ(model.GetCoinCount(), c.reward) << "fraction " << c.fraction;
    }
}

TEST_F(GameDataTest, TheLevelFileWrapsToTheFirstWhenTheStoredIndexIsOutside) {
    GameDataModel& model = Model();
    EXPECT_EQ(model.GetSceneName(), "Scene Data Move1");
    // An outside index restarts at 0; it isn't reduced modulo ten. 57 gives the first file rather
    // than the eighth, and -1 doesn't reach back to the last.
    const struct {
        int stored;
        const char* name;
        int storedAfter;
    } table[] = {
        {0, "Scene Data Move1", 0},  {1, "Scene Data Move1Hell", 1}, {5, "Scene Data Move5Hell", 5},
        {9, "Scene Data video5", 9}, {10, "Scene Data Move1", 0},    {57, "Scene Data Move1", 0},
        {-1, "Scene Data Move1", 0}, {-40, "Scene Data Move1", 0},
    };
    for (const auto& c : table) {
        GameDataModel::SetSceneIndex(c.stored);
        EXPECT_EQ(model.GetSceneName(), c.name) << c.stored;
        // The fallback -99 matches no row, so a missing key can't pass for a mended index.
        EXPECT_EQ(PlayerPrefs::GetInt("SceneIndex", -99), c.storedAfter) << c.stored;
    }
    EXPECT_EQ(GameDataModel::LoadSceneName(), "Player Game Scene");
}

TEST_F(GameDataTest, WinningWalksTheTenFilesWhileLevelAndRoleKeepCounting) {
    GameDataModel& model = Model();
    EXPECT_EQ(GameDataModel::LevelNnmber(), 1);
    std::vector<std::string> played;
    // Eleven names are recorded but the last level isn't won, so there are ten advances. The
    // eleventh name shows the wrap.
    for (int level = 1; level <= 11; ++level) {
        played.push_back(model.GetSceneName());
        if (level < 11) model.LoadNextSceneData();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Scene Data Move1", "Scene Data Move1Hell", "Scene Data Move0",
                                                "Scene Data Move2", "Scene Data video4", "Scene Data Move5Hell",
                                                "Scene Data Heaven1", "Scene Data Heaven2", "Scene Data Hell3",
                                                "Scene Data video5", "Scene Data Move1"}));
    // Ten wins take LEVEL from 1 to 11 and RoleDatasIndex from 0 to 10. Only SceneIndex is back at
    // 0.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", -1), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("SceneIndex", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RoleDatasIndex", -1), 10);
}

}  // namespace
