#pragma once
// The skin panel's own pictures, painted in code: a rounded card and a rounded frame (both
// nine-sliced, so they fit any size), a padlock and a tick.
#include <memory>

namespace engine {
class Engine;
class Sprite;
}  // namespace engine

namespace content {

// Corner radius of the card and the frame, in pixels of the sprite (and, as both are drawn
// at one pixel per reference unit, in reference units on the canvas).
inline constexpr int kSkinCardRadius = 44;
// How thick the frame's rim is.
inline constexpr int kSkinFrameRim = 16;

// A white rounded rectangle; tint it.
std::shared_ptr<engine::Sprite> SkinCardSprite();
// A white rounded rim with a clear middle; tint it.
std::shared_ptr<engine::Sprite> SkinFrameSprite();
// A white padlock on a clear background; tint it.
std::shared_ptr<engine::Sprite> LockSprite();
// A white tick on a green disc, with a thin white ring, as it stands.
std::shared_ptr<engine::Sprite> TickSprite();

// Registers "Sprite/UI/SkinCard", "Sprite/UI/SkinFrame", "Sprite/UI/Lock" and "Sprite/UI/Tick".
void RegisterSkinSprites(engine::Engine& engine);

}  // namespace content
