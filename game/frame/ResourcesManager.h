#pragma once
// Named assets from the resource folders, cached by full path. A failed load is cached too:
// later calls get nothing without trying again.
#include <any>
#include <map>
#include <memory>
#include <string>

#include "game/frame/ResourcesType.h"

namespace engine {
class Material;
class Sprite;
struct Prefab;
}  // namespace engine

namespace game {

// How an asset type is found in the engine's resources; specialised per asset type.
template <class T> struct AssetSource;
template <> struct AssetSource<engine::Prefab> {
    static std::shared_ptr<engine::Prefab> Load(const std::string& path);
};
template <> struct AssetSource<engine::Material> {
    static std::shared_ptr<engine::Material> Load(const std::string& path);
};
template <> struct AssetSource<engine::Sprite> {
    static std::shared_ptr<engine::Sprite> Load(const std::string& path);
};

class ResourcesManager {
public:
    template <class T> static std::shared_ptr<T> Load(ResourcesType type, const std::string& path) {
        return Load<T>(std::string(FolderName(type)) + "/" + path);
    }
    static void RemoveObject();
    static size_t CachedCount() { return modelObjects().size(); }

private:
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        auto& cache = modelObjects();
        auto it = cache.find(path);
        if (it == cache.end()) it = cache.emplace(path, std::any(AssetSource<T>::Load(path))).first;
        if (auto* asset = std::any_cast<std::shared_ptr<T>>(&it->second)) return *asset;
        return nullptr;  // cached as another type
    }
    static std::map<std::string, std::any>& modelObjects();
};

}  // namespace game
