#pragma once
// Small helpers for laying out UI in code on the 1080×1920 reference canvas.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

// The game's palette.
inline constexpr engine::Color kHeavenBlue{0x51 / 255.0f, 0xBB / 255.0f, 1.0f};
inline constexpr engine::Color kHellRed{1.0f, 0x51 / 255.0f, 0x57 / 255.0f};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.30f};
inline constexpr engine::Color kCloudWhite{0.98f, 0.98f, 1.0f};
inline constexpr engine::Color kInk{0.18f, 0.16f, 0.26f};
inline constexpr engine::Color kVeil{0.05f, 0.04f, 0.10f, 0.62f};

// A rectangle under `parent`: anchored at `anchor` (0..1 of the parent), placed at `position`
// (reference units from the anchor) with `size`.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size);
// A rectangle that covers its parent.
engine::RectTransform* FullRect(const std::string& name, engine::Transform* parent);
engine::Image* AddImage(engine::RectTransform* rect, engine::Color color, bool raycastTarget = true);
engine::Text* AddText(engine::RectTransform* rect, const std::string& text, int fontSize, engine::Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded button with a centred label.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const std::string& label, engine::Color color,
                           int fontSize = 56);

}  // namespace content::ui
