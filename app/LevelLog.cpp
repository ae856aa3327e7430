/*
 * Watches the scene history and the two end panels after each frame and turns them into one entry
 * per level played. Track adds an entry on the first frame a panel shows, together with the stored
 * balances and the book's payments at that moment. The next scene other than LoadingScene closes
 * the entry and fixes what was saved. Json works out the same figures for an entry that is still
 * open, so a report can be taken at any time.
 */
#include "app/LevelLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/level/GameSceneDataManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"

namespace app {

namespace {

// A panel may be in dicUI while hidden, so being found is not enough: its object must also be
// active in the hierarchy.
bool PanelShown(game::PanelName name) {
    if (!game::UIManager::HasInstance()) return false;
    auto& ui = game::UIManager::Instance().dicUI;
    auto it = ui.find(name);
    return it != ui.end() && it->second && it->second->gameObject().activeInHierarchy();
}

std::string LevelFile(engine::Engine& engine) {
    for (const auto& object : engine.objects())
        if (auto* script = object->GetComponent<game::MainGameSceneScript>(); script && script->gsdManager)
            return script->gsdManager->fileName();
    return "";
}

}  // namespace

// What the stored balances moved by since the panel showed, less the payments of the book.
CoinPair SavedSince(const LevelEntry& e, const CoinBook& book) {
    // Payments are taken out because they move the same balances. With 100 stored at the panel,
    // 120 now and a build of 30 paid since, the level saved 120 - 100 - (-30) = 50.
    const CoinPair now = StoredCoins();
    return {now.angel - e.storedBefore.angel - (book.paid().angel - e.paidBefore.angel),
            now.devil - e.storedBefore.devil - (book.paid().devil - e.paidBefore.devil)};
}

// The win panel saves the level's gains with the reward; the reward is what it added beyond them.
int Reward(const LevelEntry& e) {
    // An empty destiny means a fall, which has no win panel and so no reward.
    if (e.destiny.empty()) return 0;
    return e.angelSide ? e.saved.angel - e.angelCoins : e.saved.devil - e.devilCoins;
}

void LevelLog::Close(const std::string& nextScene, const CoinBook& book) {
    // Once closed, an entry keeps its figures; later scenes must not add their balance changes to
    // it.
    if (entries_.empty() || entries_.back().closed) return;
    LevelEntry& e = entries_.back();
    e.closed = true;
    e.nextScene = nextScene;
    // Reward reads e.saved, so this has to come first.
    e.saved = SavedSince(e, book);
    e.reward = Reward(e);
}

void LevelLog::Track(engine::Engine& engine, const CoinBook& book) {
    const auto& history = engine.sceneHistory();
    // scenesSeen_ carries over between calls, so each scene is handled once even when several were
    // loaded since the last frame.
    for (; scenesSeen_ < history.size(); ++scenesSeen_) {
        const std::string& scene = history[scenesSeen_];
        if (scene == "LoadingScene") continue;
        // Closing comes before the level check, so a level followed directly by another is settled
        // before the new one starts.
        Close(scene, book);
        if (scene == game::GameDataModel::LoadSceneName()) {
            levelStart_ = engine.clock().time;
            recordedThisLevel_ = false;
        }
    }
    if (recordedThisLevel_ || !game::ModelManager::isRegister()) return;
    const bool won = PanelShown(game::PanelName::GameWinsPanel);
    const bool fell = !won && PanelShown(game::PanelName::GameOverPanel);
    if (!won && !fell) return;
    auto* data = game::ModelManager::GetModel<game::GameDataModel>();
    auto* player = game::ModelManager::GetModel<game::PlayerModel>();
    // No role, no level to log: a damaged role table is reported when it is read.
    if (!data || !player || data->playerRoleModel.playerRoleDatas.empty()) return;
    // Set only once the models and role are there; until then the next frame tries again.
    // Afterwards it stops a panel that stays up from adding more entries.
    recordedThisLevel_ = true;
    LevelEntry e;
    e.level = game::GameDataModel::LevelNnmber();
    e.file = LevelFile(engine);
    const game::PlayerRoleData& role = data->playerRoleModel.GetRoleDtat();
    e.role = role.roleName;
    e.fraction = player->GetFraction();
    e.angelSide = game::PlayerModel::IsHeaven(e.fraction);
    if (won) {
        e.destiny = e.angelSide ? "heaven" : "hell";
        e.result = game::PlayerModel::Destiny(e.fraction) == role.levelTargetType ? "win" : "fail";
    } else {
        e.result = "fail";
    }
    e.angelCoins = data->TempAngelCoin();
    e.devilCoins = data->TempDevilCoin();
    e.multiple = data->CoinCountMultiple;
    e.seconds = engine.clock().time - levelStart_;
    // Both snapshots are taken together, because SavedSince subtracts one change from the other.
    e.storedBefore = StoredCoins();
    e.paidBefore = book.paid();
    entries_.push_back(std::move(e));
}

std::string LevelLog::Json(const CoinBook& book) const {
    nlohmann::json out = nlohmann::json::array();
    // The loop copies each entry, so filling in an open one leaves the log itself unsettled.
    for (LevelEntry e : entries_) {
        if (!e.closed) {
            e.saved = SavedSince(e, book);
            e.reward = Reward(e);
        }
        const bool paid = !e.destiny.empty();
        out.push_back({{"level", e.level},
                       {"file", e.file},
                       {"role", e.role},
                       {"result", e.result},
                       {"destiny", paid ? nlohmann::json(e.destiny) : nlohmann::json()},
                       {"fraction", e.fraction},
                       {"angel_coins", e.angelCoins},
                       {"devil_coins", e.devilCoins},
                       {"multiple", e.multiple},
                       {"reward", paid ? e.reward : 0},
                       {"saved_angel_coins", e.saved.angel},
                       {"saved_devil_coins", e.saved.devil},
                       {"next_scene", e.nextScene.empty() ? nlohmann::json() : nlohmann::json(e.nextScene)},
                       {"seconds", e.seconds}});
    }
    return engine::DumpJson(out);
}

}  // namespace app
