#pragma once
// Building blocks of the panels that interrupt or close a run, on the 1080×1920 canvas: the
// veil over the level, gold-edged cards, labels, pills and the buttons with their faces.
#include <array>
#include <memory>
#include <string>

#include "content/ui/UiBuild.h"
#include "engine/ui/Sprite.h"

namespace content::layout {

using engine::Color;
using engine::Vec2;

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Color kGreenButton{0.27f, 0.78f, 0.36f, 1};
inline constexpr Color kMutedButton{0.56f, 0.55f, 0.66f, 1};

// A full-screen dim over the level that also keeps taps off it.
void Veil(engine::Transform* root);
// A card at `position` (from the centre): a rounded back of `color` inside a gold edge.
// Returns the back; the card's own rectangle is its parent.
engine::Image* Card(engine::RectTransform* card, Color color, float edge = 14);
engine::RectTransform* CardRect(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size);
engine::Image* Picture(engine::RectTransform* rect, std::shared_ptr<engine::Sprite> sprite, bool preserveAspect = true);
engine::Image* Pill(engine::RectTransform* rect, Color color, bool raycastTarget = false);
engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, Color color, bool bold = true);
// A pill button with the click sound, no label: the caller adds its faces as children.
engine::Button* PillButton(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size, Color color);
// A face of a button: a label across it, or a video mark beside a label.
engine::Text* TextFace(engine::Transform* button, const std::string& name, const std::string& text, int size);
engine::Text* VideoFace(engine::Transform* button, const std::string& name, const std::string& text, int size);

// A dial of `scale` × its painted size at `position`, zone k painted `zones[k]` and labelled
// `labels[k]`, with its needle on the hub; returns the needle.
engine::Transform* Dial(engine::Transform* parent, const std::string& name, Vec2 position, float scale,
                        const std::array<Color, 4>& zones, const std::array<const char*, 4>& labels);

}  // namespace content::layout
