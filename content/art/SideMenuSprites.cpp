/*
 * Paints six square pictures from signed distance shapes and hands them out as shared sprites. A
 * getter calls Painted on first use and keeps the result in a function static, so later calls
 * return the same object. Painted wraps a paint function in a callback that makes a Painter, lets
 * the function fill layers into it and copies the pixels out. Layers blend in call order, so a
 * shadow must come before its shape and details after it.
 */
#include "content/art/SideMenuSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using namespace content::art;

// Shapes are signed distances in pixels (negative inside), with y down from the top.
using Shape = std::function<float(float x, float y)>;

// An ellipse turned by `degrees`; the distance is close enough for a soft edge.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    const float dx = x - cx, dy = y - cy;
    const float u = dx * std::cos(a) + dy * std::sin(a);
    const float v = -dx * std::sin(a) + dy * std::cos(a);
    // The hypot is 1 on the outline, and the smaller radius scales the rest to pixels. That is
    // exact along the short axis but reads short along the long one: with radii 50 and 10, a point
    // 10 pixels past the long end gives (60 / 50 - 1) * 10 = 2. Both radii must be above zero.
    return (std::hypot(u / rx, v / ry) - 1) * std::min(rx, ry);
}

// A picture painted layer over layer, each a shape in one colour (or a colour per pixel).
class Painter {
public:
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), Color::Clear()) {}

    // Blends one layer over those already there. The colour's own alpha is multiplied by the
    // coverage, so a half-clear colour stays half clear inside and fades out at the edge.
    void Fill(const Shape& shape, const std::function<Color(float x, float y)>& color, float feather = 1.5f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const float cover = Coverage(shape(fx, fy), feather);
                if (cover <= 0) continue;
                Color c = color(fx, fy);
                BlendOver(px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)], c, c.a * cover);
            }
    }
    void Fill(const Shape& shape, Color color, float feather = 1.5f) {
        Fill(shape, [color](float, float) { return color; }, feather);
    }

    void Write(std::uint8_t* rgba) const {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) PutPixel(rgba, w_, x, y, px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]);
    }

private:
    int w_, h_;
    std::vector<Color> px_;
};

using PaintFn = void (*)(Painter&, float size);

// The function pointer is captured by value, so the callback does not depend on this call's
// locals. Only the tile passes a border.
std::shared_ptr<engine::Sprite> Painted(const char* name, int size, PaintFn paint, engine::Vec4 border = engine::Vec4(0)) {
    return engine::Sprite::Create(
        name, size, size,
        [paint](std::uint8_t* rgba, int w, int h) {
            Painter painter(w, h);
            paint(painter, static_cast<float>(std::min(w, h)));
            painter.Write(rgba);
        },
        border);
}

// A soft shadow under a shape, so the pictures read on a tile of any colour.
void Shadow(Painter& p, const Shape& shape, float dy) {
    // Looking the shape up dy higher moves the copy dy lower. The feather of 6, against the usual
    // 1.5, gives the blur.
    p.Fill([&](float x, float y) { return shape(x, y - dy); }, Rgb(0x1E0A2E, 0.28f), 6);
}

void PaintTile(Painter& p, float s) {
    // White with a faint darker rim low down, so a tinted tile has a little depth.
    const float r = s * 0.3f;
    // The half size stops one pixel short of the edge, leaving room for the soft rim. The tint
    // starts at three quarters of the height and is half mixed at 0.875.
    p.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2, s / 2 - 1, s / 2 - 1, r); },
           [&](float, float y) { return Mix(Color::White(), Rgb(0xD8D8E4), std::clamp((y / s - 0.75f) * 4, 0.0f, 1.0f)); });
    // A brighter face inside the rim.
    p.Fill([&](float x, float y) { return RoundedBox(x, y, s / 2, s / 2 - 3, s / 2 - 6, s / 2 - 9, r - 5); },
           Color::White());
}

void PaintHeaven(Painter& p, float s) {
    // The smallest distance wins, which joins slab and puffs into one outline. The slab reaches
    // lowest, to 0.81 s against 0.75 s for the puffs, so the underside stays flat.
    auto cloud = [s](float x, float y) {
        float d = RoundedBox(x, y, s * 0.5f, s * 0.7f, s * 0.36f, s * 0.11f, s * 0.11f);
        d = std::min(d, Circle(x, y, s * 0.34f, s * 0.6f, s * 0.14f));
        d = std::min(d, Circle(x, y, s * 0.54f, s * 0.53f, s * 0.19f));
        d = std::min(d, Circle(x, y, s * 0.71f, s * 0.62f, s * 0.13f));
        return d;
    };
    // The absolute distance less a half width turns the filled ellipse into a ring. Because
    // Ellipse reads short along the long axis, the ring extends about 0.1 s either side of the
    // outline at its left and right ends, against 0.035 s at top and bottom.
    auto halo = [s](float x, float y) {
        return std::fabs(Ellipse(x, y, s * 0.5f, s * 0.24f, s * 0.26f, s * 0.09f, 0)) - s * 0.035f;
    };
    Shadow(p, cloud, s * 0.03f);
    p.Fill(cloud, [s](float, float y) { return Mix(kCloud, kCloudShade, std::clamp((y / s - 0.55f) * 3.5f, 0.0f, 1.0f)); });
    Shadow(p, halo, s * 0.02f);
    p.Fill(halo, [s](float, float y) { return Mix(kGold, kGoldDeep, std::clamp((y / s - 0.18f) * 8, 0.0f, 1.0f)); });
    // A glint on the halo.
    p.Fill([s](float x, float y) { return Circle(x, y, s * 0.38f, s * 0.17f, s * 0.025f); }, Rgb(0xFFFBE8));
}

void PaintHell(Painter& p, float s) {
    // A flame: a round belly and a lens-shaped tip, two little horns at its shoulders.
    auto flame = [s](float x, float y, float k) {
        const float cx = s * 0.5f, cy = s * 0.62f;
        float belly = Circle(x, y, cx, cy + s * 0.06f * k, s * 0.24f * k);
        // Two circles set apart overlap in a lens, and the larger distance keeps just that
        // overlap. For k = 1 it reaches 0.22 s to each side at cy and ends in a point about 0.37 s
        // above.
        float tip = std::max(Circle(x, y, cx - s * 0.2f * k, cy, s * 0.42f * k), Circle(x, y, cx + s * 0.2f * k, cy, s * 0.42f * k));
        tip = std::max(tip, y - cy);  // the upper half of the lens
        return std::min(belly, tip);
    };
    auto horns = [s](float x, float y) {
        float left = std::max(Ellipse(x, y, s * 0.27f, s * 0.35f, s * 0.05f, s * 0.14f, -28), y - s * 0.44f);
        float right = std::max(Ellipse(x, y, s * 0.73f, s * 0.35f, s * 0.05f, s * 0.14f, 28), y - s * 0.44f);
        return std::min(left, right);
    };
    auto outer = [&](float x, float y) { return flame(x, y, 1); };
    Shadow(p, [&](float x, float y) { return std::min(outer(x, y), horns(x, y)); }, s * 0.03f);
    p.Fill(horns, kViolet);
    p.Fill(outer, [s](float, float y) { return Mix(kEmberGlow, kEmber, std::clamp(1.1f - y / s, 0.0f, 1.0f)); });
    // The inner flames are smaller and moved down, so the layers nest near the base: from outer to
    // inner, their bottoms lie at 0.92, 0.886 and 0.86 s.
    p.Fill([&](float x, float y) { return flame(x, y - s * 0.08f, 0.62f); }, kEmberGlow);
    p.Fill([&](float x, float y) { return flame(x, y - s * 0.15f, 0.3f); }, Rgb(0xFFF3C4));
}

void PaintSkin(Painter& p, float s) {
    // Three feathers fanned up and out from each shoulder: the angel's wing on the left, the
    // devil's on the right.
    auto wing = [s](float x, float y, bool left) {
        const float m = left ? -1.0f : 1.0f;  // outward
        const float ox = s * 0.5f + m * s * 0.04f, oy = s * 0.56f;
        const float angle[3] = {38, 14, -10};
        const float length[3] = {0.4f, 0.36f, 0.28f};
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            const float a = angle[i] * 3.14159265f / 180;
            const float half = length[i] * s / 2;
            // The centre lies half a feather out from the shoulder, so the inner end rests on it.
            // On the right, the first feather runs from (0.54, 0.56) s to about (0.86, 0.31) s;
            // the third one's -10 degrees lets it droop.
            const float cx = ox + m * std::cos(a) * half, cy = oy - std::sin(a) * half;
            d = std::min(d, Ellipse(x, y, cx, cy, half, s * (0.075f - 0.01f * static_cast<float>(i)), -m * angle[i]));
        }
        return d;
    };
    auto angel = [&](float x, float y) { return wing(x, y, true); };
    auto devil = [&](float x, float y) { return wing(x, y, false); };
    Shadow(p, [&](float x, float y) { return std::min(angel(x, y), devil(x, y)); }, s * 0.03f);
    p.Fill(angel, [s](float, float y) { return Mix(kFeather, kFeatherShade, std::clamp((y / s - 0.4f) * 3, 0.0f, 1.0f)); });
    p.Fill(devil, [s](float, float y) { return Mix(kBlood, kViolet, std::clamp((y / s - 0.35f) * 2.5f, 0.0f, 1.0f)); });
    // A halo over the angel's wing, an ember over the devil's.
    p.Fill([s](float x, float y) { return std::fabs(Ellipse(x, y, s * 0.28f, s * 0.2f, s * 0.1f, s * 0.035f, 0)) - s * 0.018f; }, kGold);
    p.Fill([s](float x, float y) { return Circle(x, y, s * 0.74f, s * 0.2f, s * 0.04f); }, kEmber);
}

void PaintLock(Painter& p, float s) {
    auto shackle = [s](float x, float y) {
        const float ring = std::fabs(Circle(x, y, s * 0.5f, s * 0.42f, s * 0.17f)) - s * 0.045f;
        // Keeps the ring above 0.5 s. The body starts at 0.44 s and is painted later, so it hides
        // the cut ends.
        return std::max(ring, y - s * 0.5f);
    };
    auto body = [s](float x, float y) { return RoundedBox(x, y, s * 0.5f, s * 0.64f, s * 0.27f, s * 0.2f, s * 0.07f); };
    Shadow(p, [&](float x, float y) { return std::min(shackle(x, y), body(x, y)); }, s * 0.03f);
    p.Fill(shackle, Rgb(0xC9CBD6));
    p.Fill(body, [s](float, float y) { return Mix(kGold, kGoldDeep, std::clamp((y / s - 0.5f) * 3, 0.0f, 1.0f)); });
    p.Fill([s](float x, float y) {
        return std::min(Circle(x, y, s * 0.5f, s * 0.61f, s * 0.05f), RoundedBox(x, y, s * 0.5f, s * 0.69f, s * 0.022f, s * 0.06f, s * 0.01f));
    }, kInk);
}

void PaintRedDot(Painter& p, float s) {
    p.Fill([s](float x, float y) { return Circle(x, y, s / 2, s / 2, s / 2 - 1); }, Color::White());
    // At 64 pixels the white disc has radius 31 and the red one 24.32, leaving a white ring just
    // under 7 pixels wide.
    p.Fill([s](float x, float y) { return Circle(x, y, s / 2, s / 2, s / 2 - s * 0.12f); }, Rgb(0xF5222D));
    p.Fill([s](float x, float y) { return Circle(x, y, s * 0.38f, s * 0.36f, s * 0.1f); }, Rgb(0xFFFFFF, 0.45f));
}

}  // namespace

std::shared_ptr<engine::Sprite> SideMenuTileSprite() {
    // The border has to cover the rounded corner: at 128 pixels the radius is 38.4 plus the one
    // pixel inset, within 44. That leaves a middle of 40 pixels to stretch.
    static const auto sprite = Painted("UI/SideMenu/Tile", 128, PaintTile, engine::Vec4(44, 44, 44, 44));
    return sprite;
}
std::shared_ptr<engine::Sprite> SideMenuHeavenSprite() {
    static const auto sprite = Painted("UI/SideMenu/Heaven", 192, PaintHeaven);
    return sprite;
}
std::shared_ptr<engine::Sprite> SideMenuHellSprite() {
    static const auto sprite = Painted("UI/SideMenu/Hell", 192, PaintHell);
    return sprite;
}
std::shared_ptr<engine::Sprite> SideMenuSkinSprite() {
    static const auto sprite = Painted("UI/SideMenu/Skin", 192, PaintSkin);
    return sprite;
}
std::shared_ptr<engine::Sprite> SideMenuLockSprite() {
    static const auto sprite = Painted("UI/SideMenu/Lock", 160, PaintLock);
    return sprite;
}
std::shared_ptr<engine::Sprite> RedDotSprite() {
    static const auto sprite = Painted("UI/SideMenu/RedDot", 64, PaintRedDot);
    return sprite;
}

// Each key is the sprite's own name with Sprite/ in front. The getters called here create
// whichever sprites have not been asked for yet.
void RegisterSideMenuSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    sprites.Register("Sprite/UI/SideMenu/Tile", SideMenuTileSprite());
    sprites.Register("Sprite/UI/SideMenu/Heaven", SideMenuHeavenSprite());
    sprites.Register("Sprite/UI/SideMenu/Hell", SideMenuHellSprite());
    sprites.Register("Sprite/UI/SideMenu/Skin", SideMenuSkinSprite());
    sprites.Register("Sprite/UI/SideMenu/Lock", SideMenuLockSprite());
    sprites.Register("Sprite/UI/SideMenu/RedDot", RedDotSprite());
}

}  // namespace content
