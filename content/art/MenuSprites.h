#pragma once
// Pictures of the role card and the top bar, painted in code: the card backs, the two destiny
// badges, the round icons of the settings (gear, sound, vibration) and the tap hint.
//
// The card back is white so that the panel can tint it by destiny; the icons carry their own
// colours and are shown untinted.
#include <memory>

#include "engine/ui/Sprite.h"

namespace engine { class Engine; }

namespace content {

// A white rounded card with a faint inner rim; nine-sliced, it stretches to any size.
std::shared_ptr<engine::Sprite> CardBackSprite();
// Badges of the destiny: Heaven (halo and wings on sky blue) and Hell (horns and flame on red).
std::shared_ptr<engine::Sprite> HeavenBadgeSprite();
std::shared_ptr<engine::Sprite> HellBadgeSprite();
// Round icon buttons.
std::shared_ptr<engine::Sprite> SettingsIconSprite();
std::shared_ptr<engine::Sprite> SoundIconSprite(bool on);
std::shared_ptr<engine::Sprite> VibrateIconSprite(bool on);
// The settings drawer, painted at the size it is shown (a filled image is not sliced).
inline constexpr int kDrawerWidth = 220, kDrawerHeight = 600;
std::shared_ptr<engine::Sprite> DrawerSprite();
// A pointing hand with a touch ring at its fingertip: "hold and drag".
std::shared_ptr<engine::Sprite> DragHandSprite();

// Registers every picture above as "Sprite/UI/Menu/<name>".
void RegisterMenuSprites(engine::Engine& engine);

}  // namespace content
