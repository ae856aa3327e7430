#pragma once
// Pictures of the build panel, painted in code: the home button's house and the tutorial's
// pointing arrow.
#include <memory>

namespace engine {
class Engine;
class Sprite;
}  // namespace engine

namespace content {

std::shared_ptr<engine::Sprite> BuildHomeSprite();
// A golden arrow pointing down at what the tutorial wants pressed.
std::shared_ptr<engine::Sprite> BuildPointerSprite();

// Registers them as "Sprite/UI/Build/Home" and "Sprite/UI/Build/Pointer".
void RegisterBuildSprites(engine::Engine& engine);

}  // namespace content
