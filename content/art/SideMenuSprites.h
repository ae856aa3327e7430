#pragma once
// Pictures of the level screen's side menu, painted in code: the rounded tile of its three
// buttons, the pictures of Heaven (a golden halo over a cloud), Hell (a horned flame) and the
// wing skins (an angel's and a devil's wing), the padlock of a place still closed, and the
// red dot that says something can be built.
#include <memory>

#include "engine/ui/Sprite.h"

namespace engine { class Engine; }

namespace content {

// White, rounded, nine-sliced: tint it and stretch it to any size.
std::shared_ptr<engine::Sprite> SideMenuTileSprite();
std::shared_ptr<engine::Sprite> SideMenuHeavenSprite();
std::shared_ptr<engine::Sprite> SideMenuHellSprite();
std::shared_ptr<engine::Sprite> SideMenuSkinSprite();
std::shared_ptr<engine::Sprite> SideMenuLockSprite();
std::shared_ptr<engine::Sprite> RedDotSprite();

// Registers them as "Sprite/UI/SideMenu/Tile", ".../Heaven", ".../Hell", ".../Skin",
// ".../Lock" and ".../RedDot".
void RegisterSideMenuSprites(engine::Engine& engine);

}  // namespace content
