/*
 * Builds the UI's pictures from arithmetic and keeps a UI element drifting. Each sprite function
 * creates its sprite once, in a function-local static, and hands out that same shared object from
 * then on. A sprite carries a painter that fills an RGBA buffer from a distance or a height
 * computed per pixel, so no pixels exist until the painter runs. RegisterUiSprites publishes the
 * sprites under their names, and PaintSprite runs a painter directly. UiDrift stands apart: it
 * notes a rest position in Start and offsets from it in LateUpdate.
 */
#include "content/art/UiSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec2;

float SmoothStep(float a, float b, float v) {
    float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The radius is a fraction of the height alone, so puffs stay round in a picture wider than tall.
struct Circle {
    float x, y, r;  // fractions: x of the width, y (down from the top) and r of the height
};

// The core rectangle every variant shares (fractions, y down from the top), and the puffs that
// round it off. The puffs at the core's corners keep its square corners out of sight.
constexpr float kCoreLeft = 0.13f, kCoreRight = 0.87f, kCoreTop = 0.24f, kCoreBottom = 0.84f;

// Every puff stays a few pixels inside the picture, so no edge is cut straight.
const std::array<std::vector<Circle>, kUiCloudVariants>& CloudPuffs() {
    // Shared by all: the core's four corners, its sides and two lumps along the bottom.
    const std::vector<Circle> frame = {{0.13f, 0.26f, 0.16f}, {0.87f, 0.26f, 0.16f}, {0.13f, 0.8f, 0.15f},
                                       {0.87f, 0.8f, 0.15f},  {0.12f, 0.55f, 0.15f}, {0.88f, 0.55f, 0.15f},
                                       {0.35f, 0.83f, 0.14f}, {0.62f, 0.84f, 0.13f}};
    static const std::array<std::vector<Circle>, kUiCloudVariants> puffs = [&] {
        std::array<std::vector<Circle>, kUiCloudVariants> p;
        // Keep new puffs clear of the picture's edge by more than the 1.25 pixels the soft edge
        // reaches outward. The tightest here leave 2.88, such as the third of the next set: (0.26
        // - 0.25) * 288.
        p[0] = {{0.3f, 0.3f, 0.27f}, {0.52f, 0.27f, 0.25f}, {0.72f, 0.31f, 0.24f}};
        p[1] = {{0.26f, 0.33f, 0.24f}, {0.46f, 0.28f, 0.26f}, {0.68f, 0.26f, 0.25f}, {0.82f, 0.34f, 0.2f}};
        p[2] = {{0.28f, 0.28f, 0.26f}, {0.5f, 0.33f, 0.22f}, {0.7f, 0.28f, 0.26f}};
        for (auto& v : p) v.insert(v.end(), frame.begin(), frame.end());
        return p;
    }();
    return puffs;
}

// The variant is used as an index unchecked, so it must be 0 to kUiCloudVariants - 1. Feather and
// rim are in pixels and don't scale with w and h.
void PaintCloud(int variant, std::uint8_t* rgba, int w, int h) {
    const auto& puffs = CloudPuffs()[static_cast<size_t>(variant)];
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float feather = 2.5f;  // pixels of soft edge
    const float l = kCoreLeft * fw, r = kCoreRight * fw, t = kCoreTop * fh, b = kCoreBottom * fh;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Signed distance (pixels, negative inside) to the union of the core and the puffs.
            float dx = std::max(l - px, px - r), dy = std::max(t - py, py - b);
            // Inside the core, the nearest side counts: dx = -10, dy = -4 gives -4. Outside, it is
            // the straight distance to a side or corner: 3 and 4 give 5.
            float d = dx <= 0 && dy <= 0 ? std::max(dx, dy)
                                         : std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) +
                                                     std::max(dy, 0.0f) * std::max(dy, 0.0f));
            for (const Circle& c : puffs) {
                float cx = c.x * fw - px, cy = c.y * fh - py;
                // The smallest distance joins the shapes. Where they overlap it may understate the
                // depth, so rim shading can show faintly along the seams between puffs.
                d = std::min(d, std::sqrt(cx * cx + cy * cy) - c.r * fh);
            }
            // The soft edge straddles the outline: opaque from 1.25 pixels inside, half at the
            // outline, clear from 1.25 outside.
            float alpha = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
            // A blue-grey belly and a faint shaded rim, so clouds over clouds stay readable.
            float belly = SmoothStep(0.45f, 1.0f, py / fh) * 0.9f;
            float rim = SmoothStep(-16.0f, 0.0f, d) * 0.4f;
            // Belly and rim can add up to nearly 1.3 at the bottom outline, hence the cap on the
            // mix weight.
            Color c = Mix(kCloud, kCloudShade, std::min(1.0f, belly + rim));
            c.a = alpha;
            PutPixel(rgba, w, x, y, c);
        }
}

}  // namespace

// Out-of-range variants are clamped, not wrapped: -1 gives cloud 0, 7 gives cloud 2.
std::shared_ptr<engine::Sprite> UiCloudSprite(int variant) {
    static const auto sprites = [] {
        std::array<std::shared_ptr<engine::Sprite>, kUiCloudVariants> s;
        // The painter takes i by value because it can run long after this loop has ended.
        for (int i = 0; i < kUiCloudVariants; ++i)
            s[static_cast<size_t>(i)] =
                engine::Sprite::Create("UI/Cloud_" + std::to_string(i), kUiCloudWidth, kUiCloudHeight,
                                       [i](std::uint8_t* rgba, int w, int h) { PaintCloud(i, rgba, w, h); });
        return s;
    }();
    return sprites[static_cast<size_t>(std::clamp(variant, 0, kUiCloudVariants - 1))];
}

// At 128 by 128 the picture is just a disc. The 63-pixel borders leave a 2-pixel middle to
// stretch, which makes it a pill.
std::shared_ptr<engine::Sprite> PillSprite() {
    static const auto sprite = engine::Sprite::Create(
        "UI/Pill", 128, 128,
        [](std::uint8_t* rgba, int w, int h) {
            const float radius = static_cast<float>(h) * 0.5f;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // Nearest point on the pill's middle line; the clamp needs w >= h. In a square
                    // picture it is always the centre.
                    float cx = std::clamp(px, radius, static_cast<float>(w) - radius);
                    // The radius is one pixel short so that the edge, clear from 0.75 pixels
                    // outside it, fades out within the picture.
                    float d = std::hypot(px - cx, py - radius) - (radius - 1);
                    Color c = Color::White();
                    c.a = std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f);
                    PutPixel(rgba, w, x, y, c);
                }
        },
        engine::Vec4(63, 63, 63, 63));
    return sprite;
}

std::shared_ptr<engine::Sprite> HeavenGradientSprite() {
    static const auto sprite = engine::Sprite::Create("UI/HeavenGradient", 4, 256, [](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y) {
            // Dividing by h - 1 makes the last row exactly 1, and needs at least two rows. The two
            // blends below meet at kSkyPale at 0.7, where both curves are flat, so no crease
            // shows.
            float t = static_cast<float>(y) / static_cast<float>(h - 1);
            // Deep sky blue at the top, paling toward a bright horizon low on the screen.
            Color c = t < 0.7f ? Mix(kSkyBlue, kSkyPale, SmoothStep(0.0f, 0.7f, t)) : Mix(kSkyPale, kCloud, SmoothStep(0.7f, 1.0f, t));
            for (int x = 0; x < w; ++x) PutPixel(rgba, w, x, y, c);
        }
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> GlowSprite() {
    static const auto sprite = engine::Sprite::Create("UI/Glow", 128, 128, [](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
                float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
                // Clamping the distance keeps the corners, which lie beyond 1, fully clear.
                float fall = 1 - std::clamp(std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                Color c = Color::White();
                // The SmoothStep curve on a value already in 0 to 1: halfway out alpha is 0.5,
                // three quarters out about 0.16.
                c.a = fall * fall * (3 - 2 * fall);
                PutPixel(rgba, w, x, y, c);
            }
    });
    return sprite;
}

// Paints afresh on each call. A sprite without a generator gives a zero-filled buffer of the full
// size.
std::vector<std::uint8_t> PaintSprite(const engine::Sprite& sprite) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4, 0);
    if (sprite.generatePixels) sprite.generatePixels(rgba.data(), sprite.width, sprite.height);
    return rgba;
}

void UiDrift::Start() {
    if (auto* rect = GetComponent<engine::RectTransform>()) rest_ = rect->anchoredPosition();
}

// Sets the position from rest_ each frame, so errors don't build up, but a position set elsewhere
// after Start is overwritten.
void UiDrift::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    time_ += engine::Time::unscaledDeltaTime();
    // The floor of 0.1 guards against a zero or negative period. Phase is in seconds: 4.5 with a
    // period of 9 starts half a cycle in.
    float a = 2 * 3.14159265f * (time_ + phase) / std::max(period, 0.1f);
    // The vertical swing runs twice as fast, tracing a flat figure of eight. With the defaults, x
    // peaks at 40 after 2.25 seconds, just as y crosses its rest height.
    rect->SetAnchoredPosition(rest_ + engine::Vec2(amplitude.x * std::sin(a), amplitude.y * std::sin(2 * a)));
}

// Each key is the sprite's own name with "Sprite/" in front. Further engines are given the same
// shared sprites.
void RegisterUiSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    for (int i = 0; i < kUiCloudVariants; ++i) sprites.Register("Sprite/UI/Cloud_" + std::to_string(i), UiCloudSprite(i));
    sprites.Register("Sprite/UI/Pill", PillSprite());
    sprites.Register("Sprite/UI/HeavenGradient", HeavenGradientSprite());
    sprites.Register("Sprite/UI/Glow", GlowSprite());
}

}  // namespace content
