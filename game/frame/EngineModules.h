#pragma once

namespace engine { class Engine; }

namespace game {

// Installs the engine systems the game runs on (input and UI events, collision, the camera
// brain, floating numbers), before the first frame so none is added while frames run.
void InstallEngineModules(engine::Engine& engine);

}  // namespace game
