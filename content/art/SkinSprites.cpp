#include "content/art/SkinSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

using art::Circle;
using art::Color;
using art::PutPixel;
using art::RoundedBox;
using art::Segment;

// Every shape is a signed distance in pixels (negative inside), turned into coverage over a
// pixel and a half of soft edge.
constexpr float kFeather = 1.5f;

float Coverage(float d) { return art::Coverage(d, kFeather); }

// Paints every pixel from its centre; `shade` gives the colour with its coverage as alpha.
template <class F> void PaintEach(std::uint8_t* rgba, int w, int h, F shade) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) PutPixel(rgba, w, x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

Color White(float alpha) { return {1, 1, 1, alpha}; }

}  // namespace

std::shared_ptr<engine::Sprite> SkinCardSprite() {
    constexpr int kSize = 128;
    constexpr float kBorder = kSkinCardRadius + 4;
    static const auto sprite = engine::Sprite::Create(
        "UI/SkinCard", kSize, kSize,
        [](std::uint8_t* rgba, int w, int h) {
            const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
            PaintEach(rgba, w, h, [&](float px, float py) {
                return White(Coverage(RoundedBox(px, py, hw, hh, hw - 1, hh - 1, kSkinCardRadius)));
            });
        },
        engine::Vec4(kBorder));
    return sprite;
}

std::shared_ptr<engine::Sprite> SkinFrameSprite() {
    constexpr int kSize = 160;
    constexpr float kOuterRadius = kSkinCardRadius + kSkinFrameRim;
    constexpr float kBorder = kOuterRadius + 4;
    static const auto sprite = engine::Sprite::Create(
        "UI/SkinFrame", kSize, kSize,
        [](std::uint8_t* rgba, int w, int h) {
            const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
            constexpr float rim = static_cast<float>(kSkinFrameRim);
            PaintEach(rgba, w, h, [&](float px, float py) {
                float outer = RoundedBox(px, py, hw, hh, hw - 1, hh - 1, kOuterRadius);
                float inner = RoundedBox(px, py, hw, hh, hw - 1 - rim, hh - 1 - rim, kSkinCardRadius);
                return White(Coverage(std::max(outer, -inner)));
            });
        },
        engine::Vec4(kBorder));
    return sprite;
}

std::shared_ptr<engine::Sprite> LockSprite() {
    static const auto sprite = engine::Sprite::Create("UI/Lock", 128, 128, [](std::uint8_t* rgba, int w, int h) {
        PaintEach(rgba, w, h, [](float px, float py) {
            // The body, a little wider than tall, in the lower part of the picture.
            float body = RoundedBox(px, py, 64, 84, 42, 32, 12);
            // The shackle: the upper half of a thick ring, with its legs running into the body.
            float ring = std::abs(Circle(px, py, 64, 52, 23)) - 6;
            float arc = py <= 52 ? ring : std::min(std::abs(px - 41) - 6, std::abs(px - 87) - 6);
            if (py > 52) arc = std::max(arc, py - 62);
            // The keyhole: a round head and a slot below it, cut out of the body.
            float keyhole = std::min(Circle(px, py, 64, 78, 9), RoundedBox(px, py, 64, 90, 4, 12, 3));
            float shape = std::min(std::max(body, -keyhole), arc);
            return White(Coverage(shape));
        });
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> TickSprite() {
    static const auto sprite = engine::Sprite::Create("UI/Tick", 128, 128, [](std::uint8_t* rgba, int w, int h) {
        const Color green = art::Rgb(0x4CD964);
        PaintEach(rgba, w, h, [&](float px, float py) {
            float disc = Circle(px, py, 64, 64, 61);
            float face = Circle(px, py, 64, 64, 55);
            float tick = std::min(Segment(px, py, 36, 66, 56, 86, 7), Segment(px, py, 56, 86, 94, 44, 7));
            // White ring, green face, white tick over it.
            float whiteness = std::max(1 - Coverage(face), Coverage(tick));
            Color c = art::Mix(green, White(1), whiteness);
            c.a = Coverage(disc);
            return c;
        });
    });
    return sprite;
}

void RegisterSkinSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    sprites.Register("Sprite/UI/SkinCard", SkinCardSprite());
    sprites.Register("Sprite/UI/SkinFrame", SkinFrameSprite());
    sprites.Register("Sprite/UI/Lock", LockSprite());
    sprites.Register("Sprite/UI/Tick", TickSprite());
}

}  // namespace content
