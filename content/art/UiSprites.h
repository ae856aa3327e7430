#pragma once
// Pictures for the UI, painted in code the first time the renderer asks for their pixels: soft
// cloud shapes, a rounded pill for bars and buttons (nine-sliced), gradients and glows.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine { class Engine; }

namespace content {

inline constexpr int kUiCloudVariants = 3;
inline constexpr int kUiCloudWidth = 384, kUiCloudHeight = 288;
// The part of every cloud picture that is fully opaque, as fractions of its size measured in
// from each edge (left, bottom, right, top; bottom and top as the picture stands on screen).
// Clouds laid so that these parts overlap hide what is behind them completely.
inline constexpr engine::Vec4 kUiCloudSolidInset{0.14f, 0.17f, 0.14f, 0.25f};

// White clouds with a soft edge and a blue-grey belly.
std::shared_ptr<engine::Sprite> UiCloudSprite(int variant);
// A white pill, 128 pixels tall; its border makes it stretch to any length with round ends.
std::shared_ptr<engine::Sprite> PillSprite();
// Top to bottom, stretched over whatever it fills.
std::shared_ptr<engine::Sprite> HeavenGradientSprite();
// A soft round glow, white at the centre, clear at the rim (tint it).
std::shared_ptr<engine::Sprite> GlowSprite();

// The pixels a sprite's generator paints (rows top to bottom), for tests and tools.
std::vector<std::uint8_t> PaintSprite(const engine::Sprite& sprite);

// Drifts a UI element to and fro around its anchored position, on unscaled time so it keeps
// moving over a paused game (loading screens, the curtain's neighbours).
class UiDrift : public engine::Component {
public:
    COMPONENT_CLONE(UiDrift)
    engine::Vec2 amplitude{40, 6};  // reference units
    float period = 9, phase = 0;    // seconds

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec2 rest_{0, 0};
    float time_ = 0;
};

// Registers "Sprite/UI/Cloud_<n>", "Sprite/UI/Pill", "Sprite/UI/HeavenGradient", "Sprite/UI/Glow".
void RegisterUiSprites(engine::Engine& engine);

}  // namespace content
