/*
 * Paints the menu's card, badges, icons, drawer and pointing hand from signed-distance shapes.
 * Each getter builds its sprite on first call and returns the same pointer from then on; an icon
 * with two states builds both together. A generator wraps the pixel buffer in a Painter, chooses a
 * coordinate frame, then lays shapes from back to front, so later fills cover earlier ones. Round
 * pictures and the hand use a centred frame with y up, while the card and drawer measure in pixels
 * from the top edge. RegisterMenuSprites publishes them all by the names Make gave them.
 */
#include "content/art/MenuSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/art/Painter.h"
#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec2;

constexpr Color kMenuViolet = Rgb(0x695C77);  // the top bar's own colour
constexpr Color kMuted = Rgb(0x9A96A6);       // a switch that is off

// The name given here also becomes the resource key, since RegisterMenuSprites puts "Sprite/" in
// front of the sprite's own name. Renaming a picture therefore changes what menus must ask for.
// The default zero border is for pictures that aren't sliced.
std::shared_ptr<engine::Sprite> Make(const std::string& name, int w, int h, engine::Sprite::PixelGenerator paint,
                                     engine::Vec4 border = engine::Vec4(0)) {
    return engine::Sprite::Create("UI/Menu/" + name, w, h, std::move(paint), border);
}

// A round icon button: a disc with a pale rim, for a white picture on top.
void IconDisc(Painter& p, Color disc) {
    // The pale disc reaches 0.97 and the shaded one covers it out to 0.88, which leaves a rim 0.09
    // wide. The shading runs from a slightly whitened colour at the top to a darker one at the
    // bottom.
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.97f); }, Mix(disc, Color::White(), 0.55f));
    p.Shade([](Vec2 q) { return Circle(q, {0, 0}, 0.88f); },
            [disc](Vec2 q) { return Mix(Mix(disc, Color::White(), 0.12f), Scale(disc, 0.86f), (0.9f - q.y) / 1.8f); });
}

void PaintSpeaker(Painter& p, bool on) {
    const Color ink = Color::White();
    p.Fill([](Vec2 q) { return RoundedBox(q, {-0.36f, 0}, {0.12f, 0.15f}, 0.04f); }, ink);
    p.Fill(
        [](Vec2 q) {
            // The cone widens from the box to the mouth.
            constexpr float x0 = -0.28f, x1 = 0.06f, h0 = 0.15f, h1 = 0.38f;
            // The cone's half height grows from 0.15 to 0.38 over a width of 0.34, a slope of
            // about 0.68. Halfway along, at x -0.11, it is 0.265.
            const float k = (h1 - h0) / (x1 - x0);
            // Dividing by the root turns the vertical gap to the slanted side into a perpendicular
            // distance, so the soft edge is as wide there as on the straight sides.
            float slant = (std::abs(q.y) - (h0 + k * (q.x - x0))) / std::sqrt(1 + k * k);
            // Taking the largest value keeps only what lies inside all the sides. The cone starts
            // at x -0.30, within the box that ends at -0.24, so no seam shows between them.
            return std::max({x0 - 0.02f - q.x, q.x - x1, slant});
        },
        ink);
    if (on) {
        for (float r : {0.3f, 0.5f})
            p.Fill(
                [r](Vec2 q) {
                    constexpr float half = 48 * kPi / 180;
                    // Negative within 48 degrees of the rightward axis through (0.04, 0). The
                    // maximum below uses it to cut each full ring down to an arc facing away from
                    // the speaker.
                    float wedge = std::abs(q.y) * std::cos(half) - (q.x - 0.04f) * std::sin(half);
                    return std::max(Ring(Circle(q, {0.04f, 0}, r), 0.08f), wedge);
                },
                ink);
    } else {
        // The cross is centred near x 0.35, clear of the cone's mouth at 0.06, in the space where
        // the sound waves would be.
        p.Fill([](Vec2 q) { return Segment(q, {0.2f, 0.16f}, {0.5f, -0.14f}, 0.055f); }, ink);
        p.Fill([](Vec2 q) { return Segment(q, {0.2f, -0.14f}, {0.5f, 0.16f}, 0.055f); }, ink);
    }
}

// `disc` should be the colour the caller gave IconDisc, because the off state paints with it to
// look like a gap. The gap stroke is 0.11 to each side and the white one over it 0.05, so 0.06 of
// background shows along both edges of the slash.
void PaintPhone(Painter& p, bool on, Color disc) {
    const Color ink = Color::White();
    p.Fill([](Vec2 q) { return Ring(RoundedBox(q, {0, 0}, {0.2f, 0.35f}, 0.08f), 0.07f); }, ink);
    p.Fill([](Vec2 q) { return Circle(q, {0, -0.25f}, 0.04f); }, ink);
    if (on) {
        // Mirrors two lines to each side of the phone; the outer ones are about half as long as
        // the inner ones, so the shaking seems to die away.
        for (float side : {-1.0f, 1.0f}) {
            p.Fill([side](Vec2 q) { return Segment(q, {0.36f * side, 0.15f}, {0.36f * side, -0.15f}, 0.04f); }, ink);
            p.Fill([side](Vec2 q) { return Segment(q, {0.52f * side, 0.08f}, {0.52f * side, -0.08f}, 0.04f); }, ink);
        }
    } else {
        // The slash cuts a gap of the disc's colour through the phone, then a white stroke.
        p.Fill([](Vec2 q) { return Segment(q, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.11f); }, disc);
        p.Fill([](Vec2 q) { return Segment(q, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.05f); }, ink);
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> CardBackSprite() {
    // The 72 pixel slice border is wider than the corner, which takes 1 pixel of margin plus a
    // radius of 64, so a resized card keeps its corners whole. The body is white so that a tint
    // shows at full strength.
    static const auto sprite = Make(
        "CardBack", 192, 192,
        [](std::uint8_t* rgba, int w, int h) {
            Painter p(rgba, w, h);
            p.Frame(0, 0, 1);  // pixels, y up from the top edge
            // With y up from the top edge the picture lies at negative y, hence the minus sign.
            // The half size of 95 out of 96 leaves one pixel for the soft edge. The inner rim is
            // inset by 14 in both size and corner radius (95 to 81, 64 to 50), which keeps it
            // parallel to the edge.
            const Vec2 c(96, -96);
            p.Fill([c](Vec2 q) { return RoundedBox(q, c, {95, 95}, 64); }, Color::White());
            // A fine rim inside the edge, darker under the tint.
            p.Fill([c](Vec2 q) { return Ring(RoundedBox(q, c, {81, 81}, 50), 4); }, Rgb(0xDCDCE6));
        },
        engine::Vec4(72, 72, 72, 72));
    return sprite;
}

std::shared_ptr<engine::Sprite> HeavenBadgeSprite() {
    static const auto sprite = Make("HeavenBadge", 256, 256, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        // Two discs make the gold border, and the sky at 0.8 covers the middle.
        p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.98f); }, kGoldDeep);
        p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.92f); }, kGold);
        p.Shade([](Vec2 q) { return Circle(q, {0, 0}, 0.8f); },
                [](Vec2 q) { return Mix(kSkyBlue, kSkyPale, (0.8f - q.y) / 1.6f); });
        // Wings: three feathers a side, a shade under each for depth.
        struct Feather {
            Vec2 at, radii;
            float tilt;
        };
        const std::array<Feather, 3> feathers = {
            Feather{{0.42f, 0.02f}, {0.3f, 0.12f}, -28}, Feather{{0.4f, -0.14f}, {0.27f, 0.1f}, -12},
            Feather{{0.35f, -0.28f}, {0.2f, 0.08f}, 4}};
        for (float side : {-1.0f, 1.0f})
            for (const Feather& f : feathers) {
                // Flipping both the sideways offset and the tilt mirrors a feather, so one list
                // serves both wings.
                Vec2 at(f.at.x * side, f.at.y);
                float tilt = f.tilt * side;
                // The point is rotated rather than the ellipse, so the shade's small downward
                // shift follows the feather's own tilt. Shade and feather are painted in pairs,
                // which lets each feather's shade fall on the ones before it.
                p.Fill([=](Vec2 q) { return Ellipse(Rotate(q, at, tilt), at + Vec2(0, -0.025f), f.radii); }, kFeatherShade);
                p.Fill([=](Vec2 q) { return Ellipse(Rotate(q, at, tilt), at, f.radii); }, kFeather);
            }
        // The heart comes after the wings and covers their inner ends.
        p.Fill([](Vec2 q) { return Heart(q, {0, -0.08f}, 0.26f); }, kCloud);
        p.Fill([](Vec2 q) { return Heart(q, {0, -0.06f}, 0.19f); }, Rgb(0xFFE9A8));
        // The halo.
        p.Fill([](Vec2 q) { return Ring(Ellipse(q, {0, 0.44f}, {0.3f, 0.1f}), 0.06f); }, kGoldDeep);
        // The lighter ring is thinner and raised by 0.01, so more of the deep gold shows below it
        // than above.
        p.Fill([](Vec2 q) { return Ring(Ellipse(q, {0, 0.45f}, {0.3f, 0.1f}), 0.04f); }, Rgb(0xFFF1B8));
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> HellBadgeSprite() {
    static const auto sprite = Make("HellBadge", 256, 256, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.98f); }, kVioletDeep);
        p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.92f); }, kEmber);
        p.Shade([](Vec2 q) { return Circle(q, {0, 0}, 0.8f); },
                [](Vec2 q) { return Mix(kHellRed, kBlood, (0.8f - q.y) / 1.6f); });
        // Flames rise behind the heart.
        p.Fill([](Vec2 q) { return std::min({Flame(q, {-0.34f, -0.42f}, 0.15f), Flame(q, {0.34f, -0.42f}, 0.15f),
                                             Flame(q, {0, -0.5f}, 0.22f)}); },
               kEmber);
        // The minimum joins the three flames into one shape painted in a single fill. These are
        // smaller than the ones behind, which leaves an ember border round the glow.
        p.Fill([](Vec2 q) { return std::min({Flame(q, {-0.34f, -0.4f}, 0.09f), Flame(q, {0.34f, -0.4f}, 0.09f),
                                             Flame(q, {0, -0.46f}, 0.14f)}); },
               kEmberGlow);
        // Painted before the heart, so the heart lies over the horns wherever they meet.
        for (float side : {-1.0f, 1.0f})
            p.Fill([side](Vec2 q) {
                return Horn(q, {0.16f * side, 0.14f}, {0.34f * side, 0.26f}, {0.3f * side, 0.56f}, 0.09f);
            }, kVioletDeep);
        p.Fill([](Vec2 q) { return Heart(q, {0, -0.06f}, 0.27f); }, kVioletDeep);
        p.Fill([](Vec2 q) { return Heart(q, {0, -0.04f}, 0.2f); }, kViolet);
        p.Fill([](Vec2 q) { return Ellipse(q, {-0.1f, 0.1f}, {0.06f, 0.035f}); }, Rgb(0x7B3C8F));
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> SettingsIconSprite() {
    static const auto sprite = Make("Settings", 160, 160, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        IconDisc(p, kMenuViolet);
        p.Fill(
            [](Vec2 q) {
                // Builds the gear as one distance: a disc joined with eight teeth, 45 degrees
                // apart. Each tooth starts at 0.32 from the centre, inside the disc's 0.4, so it
                // joins without a gap and sticks out to 0.56.
                float gear = Circle(q, {0, 0}, 0.4f);
                for (int i = 0; i < 8; ++i)
                    gear = std::min(gear, RoundedBox(Rotate(q, {0, 0}, 45.0f * static_cast<float>(i)), {0, 0.44f},
                                              {0.1f, 0.12f}, 0.035f));
                // The negated circle cuts a hole of radius 0.17, through which the icon's disc
                // shows.
                return std::max(gear, -Circle(q, {0, 0}, 0.17f));
            },
            Color::White());
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> SoundIconSprite(bool on) {
    static const auto onSprite = Make("SoundOn", 160, 160, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        IconDisc(p, kSkyBlue);
        PaintSpeaker(p, true);
    });
    static const auto offSprite = Make("SoundOff", 160, 160, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        IconDisc(p, kMuted);
        PaintSpeaker(p, false);
    });
    return on ? onSprite : offSprite;
}

std::shared_ptr<engine::Sprite> VibrateIconSprite(bool on) {
    static const auto onSprite = Make("VibrateOn", 160, 160, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        IconDisc(p, kGoldDeep);
        // The colour has to match the one passed to IconDisc just above, and likewise for the off
        // picture.
        PaintPhone(p, true, kGoldDeep);
    });
    static const auto offSprite = Make("VibrateOff", 160, 160, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        IconDisc(p, kMuted);
        PaintPhone(p, false, kMuted);
    });
    return on ? onSprite : offSprite;
}

std::shared_ptr<engine::Sprite> DrawerSprite() {
    static const auto sprite = Make("Drawer", kDrawerWidth, kDrawerHeight, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.Frame(0, 0, 1);
        const Vec2 c(static_cast<float>(w) / 2, -static_cast<float>(h) / 2);
        // Leaves 1.5 pixels round the drawer for its soft edge. Taking the size from the buffer
        // keeps the shape fitted if the drawer constants change.
        const Vec2 half(static_cast<float>(w) / 2 - 1.5f, static_cast<float>(h) / 2 - 1.5f);
        p.Fill([=](Vec2 q) { return RoundedBox(q, c, half, 56); }, kMenuViolet);
        // Inset by 7 pixels with the corner radius cut from 56 to 49, so the violet border is
        // evenly wide. The gradient stops halfway to the shade colour at the bottom edge.
        p.Shade([=](Vec2 q) { return RoundedBox(q, c, half - Vec2(7), 49); },
                [h](Vec2 q) { return Mix(kCloud, kCloudShade, std::clamp(-q.y / static_cast<float>(h), 0.0f, 1.0f) * 0.5f); });
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> DragHandSprite() {
    static const auto sprite = Make("DragHand", 220, 220, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        // A pointing hand, fingertip up: the index finger, the thumb out to the left, the three
        // folded fingers as knuckles on the palm.
        auto hand = [](Vec2 q) {
            // The parts are joined by taking the minimum, so the hand is one outline without inner
            // borders.
            float d = RoundedBox(q, {0.06f, -0.38f}, {0.34f, 0.34f}, 0.2f);  // palm
            d = std::min(d, Segment(q, {-0.1f, -0.2f}, {-0.1f, 0.72f}, 0.13f));  // index
            d = std::min(d, Segment(q, {-0.26f, -0.42f}, {-0.52f, -0.12f}, 0.12f));  // thumb
            // The folded fingers stand 0.12 to 0.14 apart and are 0.095 to each side, so
            // neighbours overlap and only their rounded tops show as knuckles.
            for (float x : {0.1f, 0.24f, 0.36f}) d = std::min(d, Segment(q, {x, -0.2f}, {x, 0.02f}, 0.095f));
            return d;
        };
        const Color ink = Rgb(0x2A2438);
        // Lowering the distance by 0.07 swells the whole hand evenly. It must come before the
        // shaded hand, which would otherwise be covered.
        p.Fill([hand](Vec2 q) { return hand(q) - 0.07f; }, ink);  // the outline reads on sky and road alike
        p.Shade(hand, [](Vec2 q) { return Mix(Color::White(), Rgb(0xFFE2C6), std::clamp((0.7f - q.y) / 1.6f, 0.0f, 1.0f)); });
        // A soft touch ring under the fingertip.
        p.Fill([](Vec2 q) { return Ring(Circle(q, {-0.1f, 0.72f}, 0.22f), 0.05f); }, {1, 1, 1, 0.7f});
    });
    return sprite;
}

void RegisterMenuSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    // Calling each getter here also builds its sprite, so later calls return the very objects that
    // were registered. A new menu picture must be added to this list to be found by name.
    for (const auto& sprite : {CardBackSprite(), HeavenBadgeSprite(), HellBadgeSprite(), SettingsIconSprite(),
                               SoundIconSprite(true), SoundIconSprite(false), VibrateIconSprite(true),
                               VibrateIconSprite(false), DrawerSprite(), DragHandSprite()})
        sprites.Register("Sprite/" + sprite->name, sprite);
}

}  // namespace content
