#include "content/Content.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    RegisterUiPrefabs(engine);
    RegisterStartupScenes(engine);
    RegisterLevelScene(engine);
}

}  // namespace content
