/*
 * Copies the runner's x and z every frame while keeping its own height; the runner is looked up by
 * tag and kept until the reference is empty.
 */
#include "game/objects/YanJiangGenSuo.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"

namespace game {

void YanJiangGenSuo::Update() {
    if (!player) {
        engine::GameObject* runner = engine::GameObject::FindWithTag("Player");
        if (!runner || !runner->GetComponent<PlayerController>()) return;
        player = &runner->transform();
    }
    const engine::Vec3 at = player->position();
    transform().SetPosition({at.x, transform().position().y, at.z});
}

}  // namespace game
