/*
 * Decides at each multiplier door whether the runner goes on. The fraction is compared with the
 * door's threshold: a runner that fails is stopped for its ending, while one that qualifies sees
 * the door open and vanish. Either way the door's multiple is stored, so passing a door of 2 and
 * stopping at one of 3 leaves 3.
 */
#include "game/objects/TerminalPointDoor.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/objects/TurnACorner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/PublisherSdk.h"

namespace game {

namespace {

LevelTargetType RoleTarget(GameDataModel* data) {
    return data ? data->playerRoleModel.GetRoleDtat().levelTargetType : LevelTargetType::Heaven;
}

void Sound(const std::string& clip) {
    if (auto* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

}  // namespace

void TerminalPointDoor::Start() {
    // An animator assigned beforehand is kept; the lookup only fills an empty slot.
    if (!doorAni) doorAni = GetComponent<engine::Animator>();
    playerModel = ModelManager::GetModel<PlayerModel>();
    gameData = ModelManager::GetModel<GameDataModel>();
}

// An angel door with scores 70 stops 69 and lets 70 through; a demon door with scores 30 stops 31
// and lets 30 through.
bool TerminalPointDoor::Blocks(int f) const { return doorState == DoorStart::Angel ? f < scores : f > scores; }

void TerminalPointDoor::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "Player" || !playerModel || !gameData) return;
    const bool angel = doorState == DoorStart::Angel;
    if (Blocks(playerModel->GetFraction())) {
        if (auto* runner = other.gameObject().GetComponent<PlayerController>()) runner->TerminalPointStop(angel);
        const LevelTargetType side = angel ? LevelTargetType::Heaven : LevelTargetType::Hell;
        // Reported only when the runner is stopped at a door of the highest multiple on the side
        // its role aims for; passing such a door sends nothing.
        if (multiple == kPerfectMultiple && RoleTarget(gameData) == side)
            Services::Analytics().DesignEvent("CompletePerfect", static_cast<float>(GameDataModel::LevelNnmber()));
    } else {
        if (doorAni) {
            doorAni->Play("Open");
            Sound(AudioClipPath::game_opendoor);
        }
        engine::Destroy(&gameObject(), 0.5f);
    }
    gameData->CoinCountMultiple = multiple;
}

}  // namespace game
