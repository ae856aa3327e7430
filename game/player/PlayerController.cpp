#include "game/player/PlayerController.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/render/Animator.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/player/PlayerModel.h"
#include "game/player/GameDataModel.h"

namespace game {

void PlayerController::InitPlayer() {
    PlayerRoleData role = ModelManager::GetModel<GameDataModel>()->playerRoleModel.GetRoleDtat();
    std::string path = "player" + std::to_string(role._ID);
    auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::Roles, path);
    if (!prefab) throw std::runtime_error("no role model Roles/" + path);
    engine::GameObject* model = engine::Instantiate(*prefab, &transform(), false);
    model->SetName("Player Game Object");
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    model->transform().SetLocalScale({2.8f, 2.8f, 2.8f});
    playerTrans = &model->transform();
    ani = model->GetComponent<engine::Animator>();
    auto* playerModel = ModelManager::GetModel<PlayerModel>();
    playerModel->InitFraction(role.startNumber);
    playerModel->LittleAngelWings = 1;
    playerModel->LittleDevilWings = -1;
    ShowBand();
}

void PlayerController::ShowBand() {
    // The heart meter opened before the runner woke, with the last run's fraction: it learns
    // the band of the new one here, as it will after every change.
    PlayerModel::FractionBand band = PlayerModel::GetBand(ModelManager::GetModel<PlayerModel>()->GetFraction());
    MsgManager::Invoke(MsgManagerType::RefreshHearSlider, std::string(band.color) + "|" + std::string(band.title));
}

}  // namespace game
