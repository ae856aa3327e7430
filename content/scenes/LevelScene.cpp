// "Player Game Scene": every level is built into it from its level file.
#include "content/Content.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterLevelScene(engine::Engine& engine) {
    // The level itself is built by the scene's own script from the level data; the scene
    // starts with the root that script will live on.
    engine.RegisterScene("Player Game Scene", [] { engine::GameObject::Create("Player Game Scene"); });
}

}  // namespace content
