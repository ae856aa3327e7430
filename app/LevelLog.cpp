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

void LevelLog::Close(const std::string& nextScene) {
    if (entries_.empty() || entries_.back().closed) return;
    LevelEntry& e = entries_.back();
    e.closed = true;
    e.nextScene = nextScene;
    if (e.result != "win" && e.result != "fail") return;
    // The win panel saves the level's gains with the reward; the reward is what it added beyond them.
    const int gained = e.angelSide ? e.angelCoins : e.devilCoins;
    if (!e.destiny.empty()) e.reward = game::GameDataModel::GetAllCoinCount(e.angelSide) - e.storedBefore - gained;
}

void LevelLog::Track(engine::Engine& engine) {
    const auto& history = engine.sceneHistory();
    for (; scenesSeen_ < history.size(); ++scenesSeen_) {
        const std::string& scene = history[scenesSeen_];
        if (scene == "LoadingScene") continue;
        Close(scene);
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
    if (!data || !player) return;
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
    e.storedBefore = game::GameDataModel::GetAllCoinCount(e.angelSide);
    entries_.push_back(std::move(e));
}

std::string LevelLog::Json() const {
    nlohmann::json out = nlohmann::json::array();
    for (const LevelEntry& e : entries_) {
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
                       {"next_scene", e.nextScene.empty() ? nlohmann::json() : nlohmann::json(e.nextScene)},
                       {"seconds", e.seconds}});
    }
    return engine::DumpJson(out);
}

}  // namespace app
