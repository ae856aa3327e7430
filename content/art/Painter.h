#pragma once
// A painter for the pictures drawn in code as layered signed-distance shapes, and the shapes
// more than one picture uses: ellipses, rings, rotation, hearts, horns and flames.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/core/Math.h"

namespace content::art {

using engine::Vec2;

inline constexpr float kPi = 3.14159265f;

// ---- distances --------------------------------------------------------------------------
// Shapes are signed distances (negative inside), in whatever units the painter's frame uses;
// circles, boxes and strokes come from the pixel kit.

// Close to a true distance near the rim, which is all the edge needs.
inline float Ellipse(Vec2 p, Vec2 c, Vec2 radii) { return (glm::length((p - c) / radii) - 1) * std::min(radii.x, radii.y); }

inline float Ring(float d, float thickness) { return std::abs(d) - thickness / 2; }

inline Vec2 Rotate(Vec2 p, Vec2 about, float degrees) {
    float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    Vec2 q = p - about;
    return about + Vec2(c * q.x + s * q.y, -s * q.x + c * q.y);
}

// A heart whose point is at the bottom, centred on `c`, about 2 × `size` wide.
inline float Heart(Vec2 p, Vec2 c, float size) {
    Vec2 q = (p - c) / size;
    float lobes = std::min(Circle(q, {-0.5f, 0.3f}, 0.55f), Circle(q, {0.5f, 0.3f}, 0.55f));
    float point = (std::abs(q.x) + std::abs(q.y + 0.2f) - 0.95f) / std::sqrt(2.0f);
    return std::min(lobes, point) * size;
}

// A tapered stroke along a quadratic curve: thick at the start, thin at the tip.
inline float Horn(Vec2 p, Vec2 base, Vec2 bend, Vec2 tip, float width) {
    float d = 1e9f;
    constexpr int kSteps = 14;
    for (int i = 0; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        Vec2 at = (1 - t) * (1 - t) * base + 2 * (1 - t) * t * bend + t * t * tip;
        d = std::min(d, Circle(p, at, width * (1 - 0.85f * t)));
    }
    return d;
}

// A flame: a round foot that narrows to a point above it.
inline float Flame(Vec2 p, Vec2 foot, float size) {
    float d = 1e9f;
    constexpr int kSteps = 10;
    for (int i = 0; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        Vec2 at = foot + Vec2(0.12f * size * std::sin(t * 2.6f), 1.7f * size * t);
        d = std::min(d, Circle(p, at, size * (1 - 0.9f * t)));
    }
    return d;
}

// ---- painting ---------------------------------------------------------------------------

// Paints shapes over each other onto RGBA pixels (rows top to bottom, straight alpha). The
// frame maps pixels to shape units: the origin at (cx, cy) pixels from the top-left corner,
// `unit` pixels to one unit, y up.
class Painter {
public:
    Painter(std::uint8_t* rgba, int w, int h) : rgba_(rgba), w_(w), h_(h), pixels_(static_cast<size_t>(w * h)) {
        for (auto& c : pixels_) c = Color::Clear();
    }
    ~Painter() {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) PutPixel(rgba_, w_, x, y, pixels_[static_cast<size_t>(y * w_ + x)]);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Units of half the smaller side, centred: icons are drawn in -1..1.
    void CentredFrame() { Frame(static_cast<float>(w_) / 2, static_cast<float>(h_) / 2, static_cast<float>(std::min(w_, h_)) / 2); }
    void Frame(float cx, float cy, float unit) {
        cx_ = cx;
        cy_ = cy;
        unit_ = unit;
    }

    template <class Shape> void Fill(Shape shape, Color color) {
        Shade(shape, [color](Vec2) { return color; });
    }
    // `colour(p)` gives the paint at each point inside the shape.
    template <class Shape, class Colour> void Shade(Shape shape, Colour colour) {
        const float feather = 1.3f / unit_;  // a pixel and a bit of soft edge
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Vec2 p((static_cast<float>(x) + 0.5f - cx_) / unit_, (cy_ - static_cast<float>(y) - 0.5f) / unit_);
                float d = shape(p);
                float coverage = Coverage(d, feather);
                if (coverage <= 0) continue;
                Color c = colour(p);
                BlendOver(pixels_[static_cast<size_t>(y * w_ + x)], c, c.a * coverage);
            }
    }

private:
    std::uint8_t* rgba_;
    int w_, h_;
    std::vector<Color> pixels_;
    float cx_ = 0, cy_ = 0, unit_ = 1;
};

}  // namespace content::art
