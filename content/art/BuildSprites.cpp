/*
 * Paints two UI pictures pixel by pixel and hands them out as shared sprites. Each painter
 * describes its shapes as distance functions, negative inside, and stacks them with Layer in a
 * transparent colour buffer, so the order of the Layer calls is the drawing order, back to front.
 * Flush then copies the buffer into the sprite's bytes. Shapes are sized as fractions of the
 * shorter side, with y growing downward.
 */
#include "content/art/BuildSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace content {
namespace {

using namespace content::art;

// Distance to a triangle (negative inside); close enough for a soft edge.
float Triangle(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    // Signed distance from p to the line through u and v. The two points must differ, since a
    // zero-length edge cannot be normalized.
    auto edge = [&](engine::Vec2 u, engine::Vec2 v) {
        engine::Vec2 d = glm::normalize(v - u);
        engine::Vec2 n{d.y, -d.x};
        return glm::dot(p - u, n);
    };
    float e = std::max({edge(a, b), edge(b, c), edge(c, a)});
    // Wound the other way round: flip.
    float f = std::max({-edge(a, b), -edge(b, c), -edge(c, a)});
    // One of the two is positive everywhere, whichever way the corners run, so the smaller is
    // negative only inside.
    return std::min(e, f);
}

// Blends one shape over what px already holds; px must have w * h colours, row by row.
template <class Shape, class Paint>
void Layer(int w, int h, std::vector<Color>& px, Shape shape, Paint paint, float feather = 1.5f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float cover = Coverage(shape(fx, fy), feather);
            if (cover <= 0) continue;
            Color c = paint(fx, fy);
            // Edge coverage scales the paint's own alpha: a 0.3 shadow half covered goes in at
            // 0.15.
            BlendOver(px[static_cast<size_t>(y * w + x)], c, c.a * cover);
        }
}

void Flush(std::uint8_t* rgba, int w, int h, const std::vector<Color>& px) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) PutPixel(rgba, w, x, y, px[static_cast<size_t>(y * w + x)]);
}

void PaintHome(std::uint8_t* rgba, int w, int h) {
    std::vector<Color> px(static_cast<size_t>(w * h), Color::Clear());
    const float s = static_cast<float>(std::min(w, h));
    auto roof = [s](float x, float y) {
        // Subtracting from a distance grows the shape, here by 4.8 pixels at s = 160.
        return Triangle({x, y}, {s * 0.5f, s * 0.14f}, {s * 0.9f, s * 0.5f}, {s * 0.1f, s * 0.5f}) - s * 0.03f;
    };
    auto walls = [s](float x, float y) { return RoundedBox(x, y, s * 0.5f, s * 0.66f, s * 0.28f, s * 0.2f, s * 0.05f); };
    auto door = [s](float x, float y) { return RoundedBox(x, y, s * 0.5f, s * 0.74f, s * 0.08f, s * 0.13f, s * 0.05f); };
    // The smaller distance joins both shapes into one shadow, so their overlap is not darkened
    // twice. Sampling higher up moves it down.
    auto shadow = [&](float x, float y) { return std::min(roof(x, y - s * 0.03f), walls(x, y - s * 0.03f)); };
    Layer(w, h, px, shadow, [](float, float) { return Rgb(0x1E0A2E, 0.3f); }, 6);
    Layer(w, h, px, walls, [s](float, float y) { return Mix(Color::White(), Rgb(0xDDE6F3), std::clamp((y / s - 0.5f) * 3, 0.0f, 1.0f)); });
    Layer(w, h, px, roof, [s](float, float y) { return Mix(kGold, kGoldDeep, std::clamp(y / s * 2, 0.0f, 1.0f)); });
    Layer(w, h, px, door, [](float, float) { return kSkyBlue; });
    Flush(rgba, w, h, px);
}

void PaintPointer(std::uint8_t* rgba, int w, int h) {
    std::vector<Color> px(static_cast<size_t>(w * h), Color::Clear());
    const float s = static_cast<float>(std::min(w, h));
    auto arrow = [s](float x, float y) {
        float head = Triangle({x, y}, {s * 0.14f, s * 0.5f}, {s * 0.86f, s * 0.5f}, {s * 0.5f, s * 0.9f}) - s * 0.02f;
        float shaft = RoundedBox(x, y, s * 0.5f, s * 0.3f, s * 0.14f, s * 0.24f, s * 0.06f);
        return std::min(head, shaft);
    };
    // The same arrow grown by s * 0.05 goes underneath, leaving a white rim around the gold.
    Layer(w, h, px, [&](float x, float y) { return arrow(x, y) - s * 0.05f; }, [](float, float) { return Color::White(); });
    Layer(w, h, px, arrow, [s](float, float y) { return Mix(kGold, kEmber, std::clamp(y / s, 0.0f, 1.0f)); });
    Flush(rgba, w, h, px);
}

}  // namespace

std::shared_ptr<engine::Sprite> BuildHomeSprite() {
    // Painted on the first call only; later calls and the registry share this sprite.
    static const auto sprite = engine::Sprite::Create("UI/Build/Home", 160, 160, PaintHome);
    return sprite;
}

std::shared_ptr<engine::Sprite> BuildPointerSprite() {
    static const auto sprite = engine::Sprite::Create("UI/Build/Pointer", 128, 128, PaintPointer);
    return sprite;
}

void RegisterBuildSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    sprites.Register("Sprite/UI/Build/Home", BuildHomeSprite());
    sprites.Register("Sprite/UI/Build/Pointer", BuildPointerSprite());
}

}  // namespace content
