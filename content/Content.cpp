#include "content/Content.h"

#include "content/art/Sounds.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    RegisterSounds(engine);
    RegisterUiPrefabs(engine);
    RegisterStartupScenes(engine);
    RegisterLevelScene(engine);
}

}  // namespace content
