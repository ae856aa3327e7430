#pragma once

namespace engine { class Engine; }

namespace content {

// The physics layer of pool waters: the runner's pool probe looks at this layer only.
inline constexpr int kPoolLayer = 9;
inline constexpr const char* kPoolLayerName = "Pool";

// Registers every scene, prefab and asset of the game with the running engine.
void RegisterContent(engine::Engine& engine);

void RegisterStartupScenes(engine::Engine& engine);
// The ads manager, the audio manager and the haptics, made once for the whole app by the
// start-up scene; a scene opened on its own (--scene) makes them if they are missing.
void EnsureAppServices();
// The audio manager and the haptics alone (every button's click sound): what a scene opened
// by name needs even where it shows no ads.
void EnsureSoundServices();
void RegisterLevelScene(engine::Engine& engine);
void RegisterLevelPreview(engine::Engine& engine);
void RegisterUiPrefabs(engine::Engine& engine);
// The level screen's panels, as "UI/Panel/<name>": the heart meter and the coin display...
void RegisterHudPanels(engine::Engine& engine);
// ...the role card and the top bar...
void RegisterMenuPanels(engine::Engine& engine);
// ...the Heaven-or-Hell side menu...
void RegisterSideMenuPanel(engine::Engine& engine);
// ...the wing skin panel...
void RegisterSkinPanel(engine::Engine& engine);
// ...the build scenes' overlay and coin-shortage pop-up.
void RegisterBuildPanels(engine::Engine& engine);
// "Heaven Game Scene" and "Hell Game Scene": the two places the coins build.
void RegisterBuildScenes(engine::Engine& engine);
// ...the panels that stop a run: the god's question, the gift box, the slot machine and game
// over...
void RegisterOfferPanels(engine::Engine& engine);
// ...the level win panel...
void RegisterWinPanel(engine::Engine& engine);
// The development build's debug panel, "UI/DEBUG_PANEL".
void RegisterDebugPanel(engine::Engine& engine);
// Every model, material and deed picture that the level files name.
void RegisterLevelModels(engine::Engine& engine);
// "Art Showcase": every pose of the runner and every wing skin, for looking at the art.
void RegisterArtShowcase(engine::Engine& engine);
// "Road Showcase": the road's objects side by side.
void RegisterRoadShowcase(engine::Engine& engine);

// The name of the scene the app opens first.
inline constexpr const char* kFirstScene = "StartScene";

}  // namespace content
