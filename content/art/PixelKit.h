#pragma once
// What every picture drawn in code uses: shapes as signed distances (negative inside, in
// whatever units the picture is drawn in), their coverage of a pixel, straight-alpha layering
// and the 8-bit RGBA pixels the sprites are stored in.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "content/art/Palette.h"
#include "engine/core/Math.h"

namespace content::art {

inline float Circle(engine::Vec2 p, engine::Vec2 c, float r) { return glm::length(p - c) - r; }
inline float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A box around `c` with half sizes `half` and corners rounded by `radius`.
inline float RoundedBox(engine::Vec2 p, engine::Vec2 c, engine::Vec2 half, float radius) {
    engine::Vec2 q = glm::abs(p - c) - half + engine::Vec2(radius);
    return glm::length(glm::max(q, engine::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
inline float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    return RoundedBox({x, y}, {cx, cy}, {halfW, halfH}, radius);
}

// A stroke of half width `halfWidth` from `a` to `b`, with round ends.
inline float Segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float halfWidth) {
    engine::Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
inline float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    return Segment({x, y}, {ax, ay}, {bx, by}, halfWidth);
}

// How much of a pixel a shape at distance `d` covers, over a soft edge `feather` wide.
inline float Coverage(float d, float feather) { return std::clamp(0.5f - d / feather, 0.0f, 1.0f); }

// Lays `src` over `dst` with opacity `alpha`, in straight (not premultiplied) alpha, as the
// sprites are stored.
inline void BlendOver(Color& dst, const Color& src, float alpha) {
    const float out = alpha + dst.a * (1 - alpha);
    if (out <= 0) return;
    dst.r = (src.r * alpha + dst.r * dst.a * (1 - alpha)) / out;
    dst.g = (src.g * alpha + dst.g * dst.a * (1 - alpha)) / out;
    dst.b = (src.b * alpha + dst.b * dst.a * (1 - alpha)) / out;
    dst.a = out;
}

inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Writes `c` into pixel (x, y) of an RGBA picture `width` pixels wide.
inline void PutPixel(std::uint8_t* rgba, int width, int x, int y, const Color& c) {
    std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace content::art
