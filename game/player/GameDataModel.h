#pragma once
// The player's progress: the two coin balances, the level counter, the position in the fixed
// list of level files and the reward multiple of the run that just ended. It owns the role
// table and the skin data and loads and saves them with itself.
//
// Coins earned in a run stay in memory until SaveData (a won level, a build); Load rereads the
// stored balances, so what a failed run earned is dropped. Gifts (X_2Coin) are stored at once.
#include <array>
#include <cstdint>
#include <string>

#include "game/frame/ModelBase.h"
#include "game/player/CoinPayment.h"
#include "game/player/AngelAndDevilData.h"
#include "game/player/PlayerRoleModel.h"

namespace game {

class GameDataModel : public ModelBase {
public:
    static constexpr const char* kLevelKey = "LEVEL";
    static constexpr const char* kSceneIndexKey = "SceneIndex";
    static constexpr const char* kAngelCoinKey = "AngelCoin";
    static constexpr const char* kDevilCoinKey = "DevilCoin";
    // Starting balances: generous on the "common" channel, modest elsewhere.
    static constexpr int kCommonChannelCoins = 999999;
    static constexpr int kStartingCoins = 100;

    GameDataModel();

    std::array<std::string, 10> sceneNames;  // the level files in play order
    std::int32_t _angelCoin = 0;             // the balances in memory: shown, spent and saved
    std::int32_t _tempAngelCoin = 0;         // the balances at the last Load: this level's baseline
    std::int32_t _devilCoin = 0;
    std::int32_t _tempDevilCoin = 0;
    // The reward multiple of the run that just ended; the last terminal door met writes it.
    std::int32_t CoinCountMultiple = 0;
    AngelAndDevilData angelAndDevilData;
    PlayerRoleModel playerRoleModel;

    // The level number from 1, without upper bound ("LEVEL").
    static int LevelNnmber();
    static void SetLevelNnmber(int value);
    // Index into sceneNames of the current level's file ("SceneIndex").
    static int sceneIndex();
    static void SetSceneIndex(int value);
    // The current level's file name; a stored index outside the list starts over at 0.
    std::string GetSceneName();

    // Coins gained since the last Load.
    int TempAngelCoin() const { return _angelCoin - _tempAngelCoin; }
    int TempDevilCoin() const { return _devilCoin - _tempDevilCoin; }
    int AngelCoin() const { return _angelCoin; }
    void SetAngelCoin(int value) { _angelCoin = value; }
    int DevilCoin() const { return _devilCoin; }
    void SetDevilCoin(int value) { _devilCoin = value; }

    static const std::string& LoadSceneName();  // "Player Game Scene"

    // The reward of the run that just ended, before any ad multiple: the multiple times what
    // was gained this level on the destiny's side (50 or more pays angel coins).
    int GetCoinCount() const;
    // On to the next level: level number, file index and role id each move on by one; the
    // file index wraps after the last file.
    void LoadNextSceneData();
    // The stored balance (not the one in memory).
    static int GetAllCoinCount(bool isAngel);
    // Pays a gift at once: stored, added to the balance and to its baseline (a gift is not a
    // gain of the level), shown through ShowDevilCoin as "True|+ 200" and published as a
    // CoinsPaid from `source`.
    void X_2Coin(int count, bool isAngel, CoinSource source);

    void Load() override;
    void SaveData();

    // The balance a player has before anything was ever stored.
    static int StartingCoins();
};

}  // namespace game
