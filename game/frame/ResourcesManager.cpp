/*
 * Looks assets up in the engine's prefab, material and sprite tables and keeps the cache that the
 * header's Load template fills.
 */
#include "game/frame/ResourcesManager.h"

#include "engine/runtime/Engine.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/core/ProcessState.h"

namespace game {

std::shared_ptr<engine::Prefab> AssetSource<engine::Prefab>::Load(const std::string& path) {
    return engine::Engine::Get().resources().prefabs.Find(path);
}

std::shared_ptr<engine::Material> AssetSource<engine::Material>::Load(const std::string& path) {
    return engine::Engine::Get().resources().materials.Find(path);
}

std::shared_ptr<engine::Sprite> AssetSource<engine::Sprite>::Load(const std::string& path) {
    return engine::Engine::Get().resources().sprites.Find(path);
}

// One map serves all asset types, so a path keeps the type it was first loaded as until
// RemoveObject empties the cache.
std::map<std::string, std::any>& ResourcesManager::modelObjects() {
    static std::map<std::string, std::any> cache;
    return cache;
}

void ResourcesManager::RemoveObject() {
    // Cleared first so that the cache's shared references are gone when the collection runs.
    modelObjects().clear();
    if (engine::Engine::Exists()) engine::Engine::Get().CollectGarbage();
}
const engine::ForgetAtReset forgetModelObjects{&ResourcesManager::RemoveObject};

}  // namespace game
