/*
 * Hands each number to the engine's FloatingNumbers module, looked up on every call, in this
 * component's style.
 */
#include "game/player/DamageNumberSpawner.h"

#include "engine/runtime/Engine.h"

namespace game {

void DamageNumberSpawner::Create(const engine::Vec3& position, int value) const {
    if (auto* numbers = engine::Engine::Get().GetModule<engine::FloatingNumbers>()) numbers->Spawn(position, value, style);
}

}  // namespace game
