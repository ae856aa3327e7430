#pragma once
// A picture the UI draws: a texture (or a part of one) with an optional nine-slice border.
// Our art is made in code, so a sprite usually carries a generator that paints its pixels; the
// renderer calls it once and uploads the result. Sprites are shared: the resource registry holds
// them as std::shared_ptr<engine::Sprite> under names like "Sprite/天使".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Sprite {
public:
    // Paints width × height RGBA8 pixels into `rgba` (4 bytes a pixel, rows from top to bottom).
    using PixelGenerator = std::function<void(std::uint8_t* rgba, int width, int height)>;

    std::string name;
    int width = 0, height = 0;       // pixels
    // Left, bottom, right, top, in pixels: the parts a sliced image keeps unstretched.
    Vec4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100;
    PixelGenerator generatePixels;   // empty for a sprite whose texture the renderer already has
    // The renderer's texture; 0 until it has uploaded one. Sprites cut from one atlas share it
    // and differ in `textureRect` (pixels, origin bottom-left; empty means the whole texture).
    std::uint32_t textureId = 0;
    float textureRectX = 0, textureRectY = 0, textureRectWidth = 0, textureRectHeight = 0;

    Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    bool hasBorder() const { return border != Vec4(0); }

    static std::shared_ptr<Sprite> Create(std::string name, int width, int height, PixelGenerator generate = {},
                                          Vec4 border = Vec4(0)) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->width = width;
        s->height = height;
        s->generatePixels = std::move(generate);
        s->border = border;
        return s;
    }
};

}  // namespace engine
