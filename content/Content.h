#pragma once

namespace engine { class Engine; }

namespace content {

// Registers every scene, prefab and asset of the game with the running engine.
void RegisterContent(engine::Engine& engine);

void RegisterStartupScenes(engine::Engine& engine);
void RegisterLevelScene(engine::Engine& engine);
void RegisterLevelPreview(engine::Engine& engine);
void RegisterUiPrefabs(engine::Engine& engine);
// The level screen's panels, as "UI/Panel/<name>": the heart meter and the coin display...
void RegisterHudPanels(engine::Engine& engine);
// ...the role card and the top bar...
void RegisterMenuPanels(engine::Engine& engine);
// ...the Heaven-or-Hell side menu...
void RegisterSideMenuPanel(engine::Engine& engine);
// ...and the wing skin panel.
void RegisterSkinPanel(engine::Engine& engine);
// The development build's debug panel, "UI/DEBUG_PANEL".
void RegisterDebugPanel(engine::Engine& engine);
// Every model, material and deed picture that the level files name.
void RegisterLevelModels(engine::Engine& engine);
// "Art Showcase": every pose of the runner and every wing skin, for looking at the art.
void RegisterArtShowcase(engine::Engine& engine);

// The name of the scene the app opens first.
inline constexpr const char* kFirstScene = "StartScene";

}  // namespace content
