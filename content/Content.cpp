/*
 * Makes the game's content known to an engine in one call that runs the registration of each area
 * in turn, so it has to come before the first scene is loaded or a prefab is asked for.
 */
#include "content/Content.h"

#include "content/art/Art.h"
#include "content/art/Sounds.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    RegisterSounds(engine);
    RegisterArt(engine);
    RegisterUiPrefabs(engine);
    RegisterHudPanels(engine);
    RegisterMenuPanels(engine);
    RegisterSideMenuPanel(engine);
    RegisterSkinPanel(engine);
    RegisterBuildPanels(engine);
    RegisterOfferPanels(engine);
    RegisterWinPanel(engine);
    RegisterDebugPanel(engine);
    RegisterLevelModels(engine);
    RegisterStartupScenes(engine);
    RegisterLevelScene(engine);
    RegisterBuildScenes(engine);
    RegisterLevelPreview(engine);
    RegisterArtShowcase(engine);
    RegisterRoadShowcase(engine);
}

}  // namespace content
