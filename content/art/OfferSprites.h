#pragma once
// Pictures of the run's offer panels and the level win panel, painted in code: the dial with
// its four zones and the needle that swings over it, the god, the two gift boxes, the slot
// machine's reel pictures and lever, and the face of a failed run.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine { class Engine; }

namespace content {

// The dial: an upper half disc whose hub sits on the middle of its bottom edge. A pointer at
// angle a (0 down to -180 degrees, as the panels count it) points left at 0, straight up at
// -90 and right at -180; the zones are painted between the panels' zone edges.
inline constexpr int kDialWidth = 560, kDialHeight = 300;
inline constexpr float kDialRadius = 264;       // pixels, from the hub
inline constexpr float kDialHubFromBottom = 20;  // pixels above the bottom edge
// The unit direction on screen (y up) of a pointer at `angle`.
engine::Vec2 DialDirection(float angle);
// A dial named `name`, zone k painted in `zones[k]`.
std::shared_ptr<engine::Sprite> DialSprite(const std::string& name, const std::array<engine::Color, 4>& zones);
// The needle, pointing left from its hub near the right end.
inline constexpr int kNeedleWidth = 300, kNeedleHeight = 64;
inline constexpr float kNeedleHubX = 266;  // pixels from the left edge
std::shared_ptr<engine::Sprite> NeedleSprite();

// The god: a kind old face with a white beard under a golden halo, rays behind.
std::shared_ptr<engine::Sprite> GodSprite();
// A gift box: sky blue with a gold ribbon, a halo and little wings (angel), or red with a
// violet ribbon, horns and a tail (devil).
std::shared_ptr<engine::Sprite> GiftSprite(bool angel);
// A fallen role's face: sad, with a cracked halo slipping off.
std::shared_ptr<engine::Sprite> FallenSprite();

// The slot machine's reel pictures.
enum class ReelSymbol { Halo, Star, Heart, Gem, Flame, Horns };
inline constexpr int kReelSymbolCount = 6;
std::shared_ptr<engine::Sprite> ReelSymbolSprite(ReelSymbol symbol);
// The lever at rest (up) and pulled (down).
std::shared_ptr<engine::Sprite> LeverSprite(bool pulled);

// The mark of a button that plays a rewarded video: a white screen with a play triangle.
std::shared_ptr<engine::Sprite> VideoIconSprite();

// A white pill with a darker lip under it: a button's face that tints to any colour.
// Nine-sliced, so it stretches to any length; the lip takes the lower kButtonLip pixels.
inline constexpr int kButtonLip = 14;
std::shared_ptr<engine::Sprite> ButtonSprite();
// A rounded bar painted at the size it is shown (a filled image is not sliced): white, tint it.
inline constexpr int kBarWidth = 720, kBarHeight = 64;
std::shared_ptr<engine::Sprite> BarSprite();

// Registers every picture above as "Sprite/UI/Offer/<name>".
void RegisterOfferSprites(engine::Engine& engine);

}  // namespace content
