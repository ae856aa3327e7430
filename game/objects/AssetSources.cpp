/*
 * Answers typed loads of materials and sprites by looking the path up as a key in the running
 * engine's registries, and passes on what Find returns.
 */
#include "game/objects/AssetSources.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace game {

std::shared_ptr<engine::Material> AssetSource<engine::Material>::Load(const std::string& path) {
    return engine::Engine::Get().resources().materials.Find(path);
}

std::shared_ptr<engine::Sprite> AssetSource<engine::Sprite>::Load(const std::string& path) {
    return engine::Engine::Get().resources().sprites.Find(path);
}

}  // namespace game
