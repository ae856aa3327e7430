#pragma once
// How the resource loader finds materials and sprites: the registries the content fills.
// The loader and the road objects load both through ResourcesManager so that each is loaded
// once and the same object is shared by everything that names it.
#include <memory>
#include <string>

#include "game/frame/ResourcesManager.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace game {

template <> struct AssetSource<engine::Material> {
    static std::shared_ptr<engine::Material> Load(const std::string& path);
};
template <> struct AssetSource<engine::Sprite> {
    static std::shared_ptr<engine::Sprite> Load(const std::string& path);
};

}  // namespace game
