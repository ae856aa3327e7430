/*
 * Keeps each coin balance in the preferences store and in memory, beside a baseline that marks
 * where the level began. Load sets balance and baseline equal, and SaveData writes the balance
 * back without touching the baseline, so the level's gain stays readable until the next Load. The
 * level number and scene index have no copy in memory: their accessors go straight to the store.
 */
#include "game/player/GameDataModel.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/player/PlayerModel.h"
#include "game/services/QZAdsManager.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Callers calculate in 64 bits first, so a result past a 32-bit limit stops there: 2147483647 plus
// 200 stays 2147483647.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

GameDataModel::GameDataModel()
    : sceneNames{"Scene Data Move1",   "Scene Data Move1Hell", "Scene Data Move0",   "Scene Data Move2",
                 "Scene Data video4",  "Scene Data Move5Hell", "Scene Data Heaven1", "Scene Data Heaven2",
                 "Scene Data Hell3",   "Scene Data video5"} {}

int GameDataModel::LevelNnmber() { return PlayerPrefs::GetInt(kLevelKey, 1); }
void GameDataModel::SetLevelNnmber(int value) { PlayerPrefs::SetInt(kLevelKey, value); }
int GameDataModel::sceneIndex() { return PlayerPrefs::GetInt(kSceneIndexKey, 0); }
void GameDataModel::SetSceneIndex(int value) { PlayerPrefs::SetInt(kSceneIndexKey, value); }

std::string GameDataModel::GetSceneName() {
    const int count = static_cast<int>(sceneNames.size());
    // Catches an index past the end, such as 10; the check below catches negatives. Both write 0
    // back to the store.
    if (sceneIndex() >= count) SetSceneIndex(0);
    const int index = sceneIndex();
    if (index < 0 || index >= count) {
        SetSceneIndex(0);
        return sceneNames[0];
    }
    return sceneNames[static_cast<size_t>(index)];
}

const std::string& GameDataModel::LoadSceneName() {
    static const std::string name = "Player Game Scene";
    return name;
}

int GameDataModel::StartingCoins() {
    return QZAdsManager::IsCommonChannel() ? kCommonChannelCoins : kStartingCoins;
}

int GameDataModel::GetCoinCount() const {
    const auto* player = ModelManager::GetModel<PlayerModel>();
    // The fraction decides which side pays. With balance 150, baseline 100 and multiple 3 the
    // result is 150; a multiple of 0 pays nothing.
    const std::int64_t gained = PlayerModel::IsHeaven(player->GetFraction())
                                    ? static_cast<std::int64_t>(_angelCoin) - _tempAngelCoin
                                    : static_cast<std::int64_t>(_devilCoin) - _tempDevilCoin;
    return Saturate(CoinCountMultiple * gained);
}

void GameDataModel::LoadNextSceneData() {
    SetLevelNnmber(LevelNnmber() + 1);
    SetSceneIndex(sceneIndex() + 1);
    PlayerRoleModel::SetRoleDatasIndex(PlayerRoleModel::roleDatasIndex() + 1);
    // After the last file the index goes from 9 to 10 and back to 0, while the level number keeps
    // growing.
    if (sceneIndex() >= static_cast<int>(sceneNames.size())) SetSceneIndex(0);
}

// The stored balance reads with the same starting balance as Load: a key that was never
// written means the player still has the starting coins, not none.
int GameDataModel::GetAllCoinCount(bool isAngel) {
    return PlayerPrefs::GetInt(isAngel ? kAngelCoinKey : kDevilCoinKey, StartingCoins());
}

void GameDataModel::X_2Coin(int count, bool isAngel, CoinSource source) {
    const char* key = isAngel ? kAngelCoinKey : kDevilCoinKey;
    PlayerPrefs::SetInt(key, Saturate(static_cast<std::int64_t>(GetAllCoinCount(isAngel)) + count));
    std::int32_t& balance = isAngel ? _angelCoin : _devilCoin;
    std::int32_t& baseline = isAngel ? _tempAngelCoin : _tempDevilCoin;
    // Memory must rise with the store, or the next SaveData would overwrite the gift. With 100
    // stored, 130 in memory and baseline 100, a gift of 200 gives 300, 330 and 300: the gain stays
    // 30.
    balance = Saturate(static_cast<std::int64_t>(balance) + count);
    baseline = Saturate(static_cast<std::int64_t>(baseline) + count);
    MsgManager::Invoke(MsgManagerType::ShowDevilCoin,
                       std::string(isAngel ? "True" : "False") + "|+ " + std::to_string(count));
    MsgManager::Invoke(MsgManagerType::CoinsPaid, CoinPayment{source, isAngel, count, -1, -1});
}

void GameDataModel::Load() {
    const int starting = StartingCoins();
    _angelCoin = _tempAngelCoin = PlayerPrefs::GetInt(kAngelCoinKey, starting);
    _devilCoin = _tempDevilCoin = PlayerPrefs::GetInt(kDevilCoinKey, starting);
    angelAndDevilData.Load();
    playerRoleModel.Load();
}

void GameDataModel::SaveData() {
    PlayerPrefs::SetInt(kAngelCoinKey, _angelCoin);
    PlayerPrefs::SetInt(kDevilCoinKey, _devilCoin);
    angelAndDevilData.SaveData();
    playerRoleModel.SaveData();
}

}  // namespace game
