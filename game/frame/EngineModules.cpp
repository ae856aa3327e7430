/*
 * Adds the UI event system, camera brain and floating numbers to the engine, testing for each one
 * first so that a repeated call does not install a second copy.
 */
#include "game/frame/EngineModules.h"

#include "engine/runtime/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/ui/EventSystem.h"

namespace game {

void InstallEngineModules(engine::Engine& engine) {
    if (!engine::EventSystem::current()) engine::EventSystem::Install(engine);
    engine::Physics::Ensure();
    if (!engine.GetModule<engine::CameraBrain>()) engine.AddModule<engine::CameraBrain>();
    if (!engine.GetModule<engine::FloatingNumbers>()) engine.AddModule<engine::FloatingNumbers>();
}

}  // namespace game
