#pragma once
// Resources by path: text resources from the content root, and registries of assets that
// content code registers (prefabs, meshes, materials, sprites, clips).
//
// Paths are resource names as data spells them ("ConfigFolder/EndData", "Sprite/天使"): '/'
// separated, relative, UTF-8. A name that could reach outside the root or the registries is
// treated as missing everywhere, so names read from data files need no checks of their own.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

class GameObject;
// Defined by the modules that own them (render, audio); the registries only hold them.
class Mesh;
class Material;
class Sprite;
class AudioClip;

namespace detail {
bool IsSafeResourceName(std::string_view path);
void LogRegistryRejected(std::string_view kind, std::string_view path, std::string_view why);
void LogRegistryReplaced(std::string_view kind, std::string_view path);
}  // namespace detail

// Assets of one type by resource path. Registering a path again replaces the asset (with a
// warning: two content files claiming one name is usually a mistake).
template <class T>
class AssetRegistry {
public:
    // `kind` names the assets in log lines ("prefab", "mesh").
    explicit AssetRegistry(std::string kind) : kind_(std::move(kind)) {}

    // Unsafe names and null assets are refused (and logged): they could never be found.
    void Register(std::string_view path, std::shared_ptr<T> asset) {
        if (!asset && detail::IsSafeResourceName(path)) {
            detail::LogRegistryRejected(kind_, path, "null asset");
            return;
        }
        Store(path, Entry{std::move(asset), {}});
    }
    // An asset being made elsewhere (a worker thread): the first Find waits until it is made
    // and rethrows what the making threw.
    void RegisterLater(std::string_view path, std::shared_future<std::shared_ptr<T>> later) {
        if (!later.valid() && detail::IsSafeResourceName(path)) {
            detail::LogRegistryRejected(kind_, path, "null asset");
            return;
        }
        Store(path, Entry{nullptr, std::move(later)});
    }

    // Null when missing or unsafe.
    std::shared_ptr<T> Find(std::string_view path) const {
        auto it = assets_.find(path);
        if (it == assets_.end()) return nullptr;
        Entry& e = it->second;
        if (!e.asset && e.later.valid()) {
            auto later = std::move(e.later);
            e.later = {};
            e.asset = later.get();
        }
        return e.asset;
    }
    bool Contains(std::string_view path) const { return assets_.find(path) != assets_.end(); }
    // Every registered path, sorted (content validation walks these).
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        out.reserve(assets_.size());
        for (auto& entry : assets_) out.push_back(entry.first);
        return out;
    }
    size_t size() const { return assets_.size(); }
    const std::string& kind() const { return kind_; }

private:
    struct Entry {
        std::shared_ptr<T> asset;
        std::shared_future<std::shared_ptr<T>> later;  // until the first Find
    };
    void Store(std::string_view path, Entry entry) {
        if (!detail::IsSafeResourceName(path)) {
            detail::LogRegistryRejected(kind_, path, "unsafe name");
            return;
        }
        auto it = assets_.find(path);
        if (it != assets_.end()) {
            detail::LogRegistryReplaced(kind_, path);
            it->second = std::move(entry);
        } else {
            assets_.emplace(std::string(path), std::move(entry));
        }
    }

    std::string kind_;
    // Sorted, and searchable by string_view without a copy. An unsafe name is never stored,
    // so looking one up simply misses. Mutable: Find settles an asset made later.
    mutable std::map<std::string, Entry, std::less<>> assets_;
};

class Resources {
public:
    // `rootDir` empty means there are no text resources on disk (registries still work).
    explicit Resources(std::string rootDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The text of "<root>/<path>.json" (or .txt, or the exact name); nullopt when missing or unsafe.
    // Each path is read from disk once; later calls (found or not) come from the cache.
    std::optional<std::string> LoadText(const std::string& path);
    // A name with "..", an absolute path, a backslash or a control character is never looked up.
    static bool IsSafeName(std::string_view path);

    // Forgets cached texts, so the next LoadText reads the disk again (content reload).
    void ClearCache() { textCache_.clear(); }
    const std::string& rootDir() const { return rootDir_; }

    // Registers a prefab builder under `path` (the prefab's path is set to match).
    void RegisterPrefab(const std::string& path, std::function<GameObject*()> build);
    std::shared_ptr<Prefab> FindPrefab(std::string_view path) const { return prefabs.Find(path); }

    AssetRegistry<Prefab> prefabs{"prefab"};
    AssetRegistry<Mesh> meshes{"mesh"};
    AssetRegistry<Material> materials{"material"};
    AssetRegistry<Sprite> sprites{"sprite"};
    AssetRegistry<AudioClip> audioClips{"audio clip"};

private:
    std::optional<std::string> ReadFromDisk(const std::string& path) const;

    std::string rootDir_;
    std::unordered_map<std::string, std::optional<std::string>> textCache_;
};

}  // namespace engine
