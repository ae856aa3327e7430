/*
 * Paints the offer pictures as stacks of flat shapes. Each shape is a function of a point that is
 * negative inside and positive outside, so std::max of two shapes keeps their overlap; later fills
 * cover earlier ones, which makes the order of the calls the depth order. Pictures use either a
 * centred frame with coordinates of about -1 to 1, or a pixel frame whose y is 0 at the top edge
 * and negative below. Apart from DialSprite, which makes a new sprite on every call, the getters
 * keep their sprites in function statics and hand out the same ones each time.
 */
#include "content/art/OfferSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/Painter.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "game/panels/PanelKit.h"

namespace content {
namespace {

using namespace content::art;

constexpr Color kSkin = Rgb(0xFFD9B8);
constexpr Color kSteel = Rgb(0xC7CCD9);

// The prefix becomes part of the sprite's name, from which RegisterOfferSprites forms its key.
std::shared_ptr<engine::Sprite> Make(const std::string& name, int w, int h, engine::Sprite::PixelGenerator paint) {
    return engine::Sprite::Create("UI/Offer/" + name, w, h, std::move(paint));
}

// A soft white spot that makes a round shape read as shiny.
void Shine(Painter& p, Vec2 at, Vec2 radii, float alpha) {
    p.Fill([=](Vec2 q) { return Ellipse(q, at, radii); }, {1, 1, 1, alpha});
}

// A star of `points` points between the radii `inner` and `outer` (not a true distance away
// from the rim, which the soft edge does not need).
float Star(Vec2 q, Vec2 c, float outer, float inner, int points) {
    Vec2 d = q - c;
    float angle = std::atan2(d.x, d.y);  // 0 straight up, so one point looks up
    float sector = 2 * kPi / static_cast<float>(points);
    // atan2 can be negative and fmod keeps the sign, so 100 whole sectors are added first; they do
    // not change the remainder otherwise. Angle 0 gives |0 * 2 - 1| = 1, a point, and half a
    // sector gives 0, a notch.
    float t = std::abs(std::fmod(angle + 100 * sector, sector) / sector * 2 - 1);  // 1 at a point, 0 between
    // Squaring t hollows the sides between points: with radii 0.42 and 0.92, t = 0.5 gives 0.545
    // rather than 0.67.
    return glm::length(d) - (inner + (outer - inner) * t * t);
}

// A stroke from `a` (half width `ra`) to `b` (half width `rb`).
float Tapered(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    Vec2 pa = p - a, ba = b - a;
    // How far along the stroke the nearest axis point lies, held to 0..1 so that both ends come
    // out round. The small minimum avoids a division by zero when `a` and `b` coincide.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - (ra + (rb - ra) * h);
}

// Two little wings either side of `c`, spread `span` apart.
void PaintWings(Painter& p, Vec2 c, float span, float size) {
    for (float side : {-1.0f, 1.0f}) {
        for (int f = 0; f < 3; ++f) {
            // Each further feather sits farther out and higher and tilts more: with span 0.62 and
            // size 0.42 the centres lie 0.62, 0.767 and 0.914 from the middle. `side` mirrors both
            // offset and tilt, and the outer feathers overlap the inner ones.
            Vec2 at = c + Vec2(side * (span + size * 0.35f * static_cast<float>(f)), size * 0.25f * static_cast<float>(f));
            float tilt = side * (20 + 18 * static_cast<float>(f));
            Color shade = f == 0 ? kFeather : f == 1 ? kFeatherShade : Mix(kFeatherShade, kCloudShade, 0.5f);
            p.Fill([=](Vec2 q) { return Ellipse(Rotate(q, at, tilt), at, {size * 0.55f, size * 0.22f}); }, shade);
        }
    }
}

void PaintHalo(Painter& p, Vec2 c, Vec2 radii, float thickness, float tilt = 0) {
    // The wider dark ring goes first and stays visible as an outline. Its extra 0.03 is in
    // centred-frame units, so this helper does not suit a pixel frame.
    p.Fill([=](Vec2 q) { return Ring(Ellipse(Rotate(q, c, tilt), c, radii), thickness + 0.03f); }, kGoldDeep);
    p.Fill([=](Vec2 q) { return Ring(Ellipse(Rotate(q, c, tilt), c, radii), thickness); }, kGold);
}

}  // namespace

engine::Vec2 DialDirection(float angle) {
    const float a = angle * kPi / 180;
    // pointerAngle in DialSprite is the inverse of this mapping; change them together, or the
    // white edge lines leave the borders between the zones.
    return {-std::cos(a), -std::sin(a)};
}

std::shared_ptr<engine::Sprite> DialSprite(const std::string& name, const std::array<engine::Color, 4>& zones) {
    // The zone colours are captured by value, so the generator does not depend on the caller's
    // array.
    return Make(name, kDialWidth, kDialHeight, [zones](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.Frame(0, 0, 1);  // pixels, y up from the top edge
        // With the header's 560 by 300 size the hub lands at (280, -280), 20 pixels above the
        // bottom edge at -300.
        const Vec2 hub(static_cast<float>(w) / 2, -(static_cast<float>(h) - kDialHubFromBottom));
        // Cuts the disc with the half plane above the hub, which gives the flat base.
        auto half = [hub](float radius) { return [hub, radius](Vec2 q) { return std::max(Circle(q, hub, radius), hub.y - q.y); }; };
        auto pointerAngle = [hub](Vec2 q) {
            Vec2 d = q - hub;
            // Keeps the pixel at the hub itself from dividing by zero.
            float len = std::max(glm::length(d), 1e-3f);
            // Straight up has d.x = 0, so acos gives 90 and the angle is -90; right gives -180 and
            // left 0. The clamp keeps rounding from pushing acos outside its domain. Points below
            // the hub would mirror those above, but `half` cuts them off.
            return -std::acos(std::clamp(-d.x / len, -1.0f, 1.0f)) * 180 / kPi;
        };
        // A dark rim, the zones, a white line on every zone edge, a pale inner ring.
        p.Fill(half(kDialRadius + 12), kInk);
        p.Shade(half(kDialRadius), [&](Vec2 q) {
            // The zone number indexes `zones` unchecked, so game::DialZone must return 0 to 3 for
            // every angle from 0 to -180.
            Color c = zones[static_cast<size_t>(game::DialZone(pointerAngle(q)))];
            // Brighter toward the rim.
            float t = std::clamp(glm::length(q - hub) / kDialRadius, 0.0f, 1.0f);
            return Mix(Scale(c, 0.82f), c, t);
        });
        // The lines all start at the hub; the pale disc painted next covers the part where they
        // crowd together.
        for (float edge : game::kDialZoneEdges) {
            Vec2 tip = hub + DialDirection(edge) * kDialRadius;
            p.Fill([=](Vec2 q) { return Segment(q, hub, tip, 3.5f); }, Color::White());
        }
        p.Fill(half(kDialRadius * 0.36f), Rgb(0xF4F1FA));
        // The ring follows the cut half disc rather than the full circle, so the ink line also
        // runs along the straight base.
        p.Fill([hub](Vec2 q) { return Ring(std::max(Circle(q, hub, kDialRadius * 0.36f), hub.y - q.y), 5); }, kInk);
    });
}

std::shared_ptr<engine::Sprite> NeedleSprite() {
    static const auto sprite = Make("Needle", kNeedleWidth, kNeedleHeight, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.Frame(0, 0, 1);
        const float mid = -static_cast<float>(h) / 2;
        // The hub is near the right end and the tip 10 pixels from the left, so the unrotated
        // needle points left, as a dial pointer does at angle 0.
        const Vec2 hub(kNeedleHubX, mid), tip(10, mid);
        p.Fill([=](Vec2 q) { return Tapered(q, hub, tip, 17, 4); }, kInk);
        // Thinner than the ink stroke and stopped 5 pixels short of its tip, so that a dark
        // outline remains around the point as well.
        p.Fill([=](Vec2 q) { return Tapered(q, hub, tip + Vec2(5, 0), 12, 1.5f); }, kHellRed);
        // A radius of 28 around the middle of a 64-pixel-high picture leaves 4 pixels above and
        // below.
        p.Fill([=](Vec2 q) { return Circle(q, hub, 28); }, kInk);
        p.Fill([=](Vec2 q) { return Circle(q, hub, 20); }, kGold);
        Shine(p, hub + Vec2(-6, 7), {7, 5}, 0.7f);
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> GodSprite() {
    static const auto sprite = Make("God", 360, 360, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        p.Fill([](Vec2 q) { return Circle(q, {0, 0.1f}, 0.98f); }, {1, 0.95f, 0.7f, 0.35f});
        // Twelve rays 30 degrees apart. Each turns the sampled point about the glow's centre
        // instead of the shape; a ray reaches 0.88 + 0.05 = 0.93, just inside the glow's 0.98.
        for (int r = 0; r < 12; ++r) {
            float a = static_cast<float>(r) * 30;
            p.Fill([a](Vec2 q) { return Segment(Rotate(q, {0, 0.1f}, a), {0, 0.1f}, {0, 0.98f}, 0.05f); }, {1, 0.86f, 0.4f, 0.5f});
        }
        p.Fill([](Vec2 q) { return Ellipse(q, {0, -0.92f}, {0.78f, 0.36f}); }, kCloud);  // the robe's shoulders
        p.Fill([](Vec2 q) { return Segment(q, {0, -0.62f}, {0, -1.1f}, 0.06f); }, kGold);
        p.Fill([](Vec2 q) { return Circle(q, {0, 0.16f}, 0.42f); }, kSkin);
        // The max keeps only the part of the ellipse above y = 0.42, so the forehead stays free.
        p.Fill([](Vec2 q) { return std::max(Ellipse(q, {0, 0.36f}, {0.44f, 0.3f}), -(q.y - 0.42f)); }, kFeather);  // hair
        p.Fill([](Vec2 q) { return std::max(Ellipse(q, {0, -0.22f}, {0.46f, 0.5f}), q.y - 0.1f); }, kFeather);  // beard
        // Adding 0.06 to the beard's function shrinks the shape, which leaves a rim of the lighter
        // colour around the shaded inside.
        p.Fill([](Vec2 q) { return std::max(Ellipse(q, {0, -0.22f}, {0.46f, 0.5f}), q.y - 0.1f) + 0.06f; }, kFeatherShade);
        for (float side : {-1.0f, 1.0f}) {
            p.Fill([side](Vec2 q) { return Ellipse(q, {side * 0.15f, 0.22f}, {0.05f, 0.06f}); }, kInk);
            p.Fill([side](Vec2 q) { return Segment(q, {side * 0.07f, 0.33f}, {side * 0.24f, 0.31f}, 0.03f); }, kFeather);
            p.Fill([side](Vec2 q) { return Ellipse(q, {side * 0.26f, 0.1f}, {0.08f, 0.05f}); }, {kBlush.r, kBlush.g, kBlush.b, 0.7f});
            p.Fill([side](Vec2 q) { return Ellipse(Rotate(q, {side * 0.13f, 0.03f}, side * 12), {side * 0.13f, 0.03f}, {0.14f, 0.06f}); },
                   kFeather);  // moustache
        }
        // Comes after the moustache, whose inner ends it overlaps.
        p.Fill([](Vec2 q) { return Ellipse(q, {0, 0.12f}, {0.06f, 0.07f}); }, Scale(kSkin, 0.9f));  // nose
        PaintHalo(p, {0, 0.78f}, {0.4f, 0.1f}, 0.06f);
    });
    return sprite;
}

namespace {

// Wings and tail are painted before the box so that it hides their inner parts; halo and horns
// come last and lie over the bow and lid.
void PaintGift(bool angel, std::uint8_t* rgba, int w, int h) {
    Painter p(rgba, w, h);
    p.CentredFrame();
    const Color box = angel ? kSkyBlue : kHellRed, ribbon = angel ? kGold : kViolet;
    if (angel) PaintWings(p, {0, -0.2f}, 0.62f, 0.42f);
    if (!angel) {
        // The tail curls up behind the box, with its arrow point.
        p.Fill([](Vec2 q) { return Horn(q, {0.4f, -0.6f}, {0.95f, -0.55f}, {0.82f, -0.1f}, 0.06f); }, kVioletDeep);
        // A three-pointed star at the end of the tail serves as its arrow point.
        p.Fill([](Vec2 q) { return Star(q, {0.82f, -0.05f}, 0.14f, 0.05f, 3); }, kVioletDeep);
    }
    // The lighter front painted next is smaller and shifted left, so this darker box shows 0.02
    // wide on the left but 0.1 on the right, and reads as a shaded side.
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, -0.36f}, {0.56f, 0.44f}, 0.08f); }, Scale(box, 0.8f));
    p.Fill([](Vec2 q) { return RoundedBox(q, {-0.04f, -0.34f}, {0.5f, 0.4f}, 0.06f); }, box);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0.12f}, {0.64f, 0.14f}, 0.06f); }, Mix(box, Color::White(), 0.25f));
    // Runs from the bottom of the box at -0.8 up to 0.4, across the lid and in behind the knot of
    // the bow.
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, -0.2f}, {0.1f, 0.6f}, 0.03f); }, ribbon);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 at(side * 0.2f, 0.38f);
        p.Fill([=](Vec2 q) { return Ellipse(Rotate(q, at, side * -25), at, {0.22f, 0.12f}); }, ribbon);
        p.Fill([=](Vec2 q) { return Ellipse(Rotate(q, at, side * -25), at, {0.1f, 0.05f}); }, Scale(ribbon, 0.8f));
    }
    p.Fill([](Vec2 q) { return Circle(q, {0, 0.32f}, 0.08f); }, Scale(ribbon, 0.9f));
    Shine(p, {-0.36f, -0.08f}, {0.08f, 0.05f}, 0.55f);
    if (angel) {
        PaintHalo(p, {0, 0.74f}, {0.36f, 0.09f}, 0.055f);
    } else {
        for (float side : {-1.0f, 1.0f})
            p.Fill([side](Vec2 q) { return Horn(q, {side * 0.42f, 0.22f}, {side * 0.62f, 0.48f}, {side * 0.44f, 0.78f}, 0.1f); },
                   kVioletDeep);
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> GiftSprite(bool angel) {
    // Both gifts are created on the first call, whichever one is asked for.
    static const auto angelSprite =
        Make("Gift_Angel", 360, 360, [](std::uint8_t* rgba, int w, int h) { PaintGift(true, rgba, w, h); });
    static const auto devilSprite =
        Make("Gift_Devil", 360, 360, [](std::uint8_t* rgba, int w, int h) { PaintGift(false, rgba, w, h); });
    return angel ? angelSprite : devilSprite;
}

std::shared_ptr<engine::Sprite> FallenSprite() {
    static const auto sprite = Make("Fallen", 300, 300, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        const Color face = Rgb(0xDCE3F2);
        // The lighter face on top is smaller and moved up and left, leaving a crescent of shade at
        // the lower right.
        p.Fill([](Vec2 q) { return Circle(q, {0, -0.1f}, 0.7f); }, Scale(face, 0.85f));
        p.Fill([](Vec2 q) { return Circle(q, {-0.03f, -0.07f}, 0.65f); }, face);
        for (float side : {-1.0f, 1.0f}) {
            // Eyes that droop at the outer end.
            p.Fill([side](Vec2 q) { return Segment(q, {side * 0.12f, 0.06f}, {side * 0.36f, -0.02f}, 0.05f); }, kInk);
        }
        // Keeps the part of the ring above y = -0.45; the top of a circle reads as a mouth turned
        // down.
        p.Fill([](Vec2 q) { return std::max(Ring(Circle(q, {0, -0.62f}, 0.28f), 0.07f), -0.45f - q.y); }, kInk);
        p.Fill([](Vec2 q) { return Ellipse(q, {0.38f, -0.22f}, {0.06f, 0.11f}); }, kSkyBlue);  // a tear
        PaintHalo(p, {0.34f, 0.74f}, {0.34f, 0.09f}, 0.05f, -28);
        // The crack: a gap of nothing through the halo.
        p.Fill([](Vec2 q) { return Segment(q, {0.36f, 0.9f}, {0.3f, 0.58f}, 0.035f); }, face);
    });
    return sprite;
}

namespace {

void PaintReelSymbol(ReelSymbol symbol, std::uint8_t* rgba, int w, int h) {
    Painter p(rgba, w, h);
    p.CentredFrame();
    // There is no default case, so a new symbol without a case here would leave its picture
    // unpainted.
    switch (symbol) {
        case ReelSymbol::Halo:
            p.Fill([](Vec2 q) { return Circle(q, {0, -0.1f}, 0.62f); }, kSkyBlue);
            PaintWings(p, {0, -0.2f}, 0.28f, 0.5f);
            PaintHalo(p, {0, 0.22f}, {0.5f, 0.17f}, 0.12f);
            break;
        case ReelSymbol::Star:
            p.Fill([](Vec2 q) { return Star(q, {0, -0.04f}, 0.92f, 0.42f, 5); }, kGoldDeep);
            p.Fill([](Vec2 q) { return Star(q, {0, -0.04f}, 0.76f, 0.34f, 5); }, kGold);
            Shine(p, {-0.16f, 0.2f}, {0.12f, 0.08f}, 0.6f);
            break;
        case ReelSymbol::Heart:
            p.Fill([](Vec2 q) { return Heart(q, {0, 0.02f}, 0.82f); }, Rgb(0xD9304F));
            p.Fill([](Vec2 q) { return Heart(q, {0, 0.06f}, 0.7f); }, Rgb(0xFF5C7A));
            Shine(p, {-0.36f, 0.36f}, {0.14f, 0.09f}, 0.6f);
            break;
        case ReelSymbol::Gem:
            // |x| / 0.78 + |y| / 0.9 = 1 is a diamond with corners at x = ±0.78 and y = ±0.9. The
            // factor 0.6 brings the slope of the function nearer to that of a distance, which the
            // soft edge works with.
            p.Fill([](Vec2 q) { return (std::abs(q.x) / 0.78f + std::abs(q.y) / 0.9f - 1) * 0.6f; }, kVioletDeep);
            p.Fill([](Vec2 q) { return (std::abs(q.x) / 0.66f + std::abs(q.y) / 0.78f - 1) * 0.5f; }, Rgb(0x9B3FD1));
            // The term -q.x cuts away the left half, so just the right side gets the lighter
            // facet.
            p.Fill([](Vec2 q) { return std::max((std::abs(q.x) / 0.66f + std::abs(q.y) / 0.78f - 1) * 0.5f, -q.x); },
                   Rgb(0xC77DF0));
            Shine(p, {-0.2f, 0.25f}, {0.1f, 0.06f}, 0.7f);
            break;
        case ReelSymbol::Flame:
            p.Fill([](Vec2 q) { return Flame(q, {0, -0.45f}, 0.5f); }, kBlood);
            p.Fill([](Vec2 q) { return Flame(q, {0, -0.45f}, 0.4f); }, kEmber);
            p.Fill([](Vec2 q) { return Flame(q, {0, -0.48f}, 0.24f); }, kEmberGlow);
            break;
        case ReelSymbol::Horns:
            // The horns go first and start inside the head's circle, which then hides their bases.
            for (float side : {-1.0f, 1.0f})
                p.Fill([side](Vec2 q) { return Horn(q, {side * 0.3f, 0.05f}, {side * 0.78f, 0.3f}, {side * 0.58f, 0.9f}, 0.16f); },
                       kVioletDeep);
            p.Fill([](Vec2 q) { return Circle(q, {0, -0.25f}, 0.55f); }, kBlood);
            p.Fill([](Vec2 q) { return Circle(q, {-0.03f, -0.22f}, 0.5f); }, kHellRed);
            for (float side : {-1.0f, 1.0f}) {
                // Narrowed eyes under frowning brows.
                p.Fill([side](Vec2 q) { return Ellipse(q, {side * 0.2f, -0.17f}, {0.09f, 0.06f}); }, kEmberGlow);
                p.Fill([side](Vec2 q) { return Segment(q, {side * 0.07f, -0.08f}, {side * 0.32f, 0.0f}, 0.035f); }, kVioletDeep);
            }
            // Keeps the ring below y = -0.55, the bottom of the circle, so this mouth curls up
            // into a grin, unlike the one in FallenSprite.
            p.Fill([](Vec2 q) { return std::max(Ring(Circle(q, {0, -0.62f}, 0.2f), 0.05f), q.y + 0.55f); }, kVioletDeep);
            break;
    }
}

}  // namespace

std::shared_ptr<engine::Sprite> ReelSymbolSprite(ReelSymbol symbol) {
    static const std::array<std::shared_ptr<engine::Sprite>, kReelSymbolCount> sprites = [] {
        // Must follow the order of ReelSymbol, because the loop turns the index into the symbol. A
        // new symbol needs a name here, a higher kReelSymbolCount and a case in PaintReelSymbol.
        const char* names[kReelSymbolCount] = {"Reel_Halo", "Reel_Star", "Reel_Heart", "Reel_Gem", "Reel_Flame", "Reel_Horns"};
        std::array<std::shared_ptr<engine::Sprite>, kReelSymbolCount> s;
        for (int i = 0; i < kReelSymbolCount; ++i) {
            const ReelSymbol each = static_cast<ReelSymbol>(i);
            s[static_cast<size_t>(i)] = Make(names[i], 160, 160, [each](std::uint8_t* rgba, int w, int h) {
                PaintReelSymbol(each, rgba, w, h);
            });
        }
        return s;
    }();
    // A value outside the enum makes at() throw std::out_of_range instead of reading past the
    // array.
    return sprites.at(static_cast<size_t>(symbol));
}

namespace {

void PaintLever(bool pulled, std::uint8_t* rgba, int w, int h) {
    Painter p(rgba, w, h);
    p.Frame(0, 0, 1);
    const float cx = static_cast<float>(w) / 2, bottom = -static_cast<float>(h);
    // At a height of 360 the socket is at y = -320 and the ball at -58, or at -210 when pulled.
    // The rod shrinks from 262 to 110 pixels, as if it tipped toward the viewer, while the socket
    // stays put so that the two pictures can be swapped.
    const Vec2 socket(cx, bottom + 40), ball(cx, pulled ? bottom + 150 : -58);
    p.Fill([=](Vec2 q) { return Segment(q, socket, ball, 13); }, Scale(kSteel, 0.7f));
    p.Fill([=](Vec2 q) { return Segment(q, socket, ball, 8); }, kSteel);
    // Socket and ball are painted after the rod and cover its two ends.
    p.Fill([=](Vec2 q) { return RoundedBox(q, socket, {42, 30}, 14); }, kInk);
    p.Fill([=](Vec2 q) { return Circle(q, ball, 48); }, kBlood);
    p.Fill([=](Vec2 q) { return Circle(q, ball + Vec2(-3, 3), 42); }, kHellRed);
    Shine(p, ball + Vec2(-14, 16), {13, 9}, 0.7f);
}

}  // namespace

std::shared_ptr<engine::Sprite> LeverSprite(bool pulled) {
    static const auto up = Make("Lever_Up", 120, 360, [](std::uint8_t* rgba, int w, int h) { PaintLever(false, rgba, w, h); });
    static const auto down = Make("Lever_Down", 120, 360, [](std::uint8_t* rgba, int w, int h) { PaintLever(true, rgba, w, h); });
    return pulled ? down : up;
}

std::shared_ptr<engine::Sprite> VideoIconSprite() {
    static const auto sprite = Make("Video", 128, 128, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.CentredFrame();
        p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0}, {0.9f, 0.66f}, 0.22f); }, Color::White());
        p.Fill(
            [](Vec2 q) {
                // A play triangle pointing right, its centre a little right of the middle.
                Vec2 d = q - Vec2(0.08f, 0);
                // The first term is the left edge at d.x = -0.3, the second the two slanted edges,
                // folded into one by abs, which meet at d.x = 0.4. Since (0.5, 0.866) has unit
                // length these are true distances, and the sides come out equal.
                return std::max(-d.x - 0.3f, 0.5f * d.x + 0.866f * std::abs(d.y) - 0.2f);
            },
            kInk);
    });
    return sprite;
}

std::shared_ptr<engine::Sprite> ButtonSprite() {
    constexpr int kFace = 128;
    // The borders given at the end keep the round ends and the lip unstretched. They leave 128 -
    // 63 - 63 = 2 pixels to stretch across and 142 - 77 - 63 = 2 down, so a change to kFace has to
    // be carried over to the 63s.
    static const auto sprite = engine::Sprite::Create(
        "UI/Offer/Button", kFace, kFace + kButtonLip,
        [](std::uint8_t* rgba, int w, int h) {
            Painter p(rgba, w, h);
            p.Frame(0, 0, 1);
            // One pixel less than half the face leaves a margin for the soft edge.
            const float r = kFace / 2.0f - 1, cx = static_cast<float>(w) / 2;
            auto pill = [=](float top) {
                return [=](Vec2 q) { return RoundedBox(q, {cx, top - kFace / 2.0f}, {cx - 1, r}, r); };
            };
            // The same pill lowered by kButtonLip; the white face painted over it leaves just the
            // lip in view.
            p.Fill(pill(-static_cast<float>(kButtonLip)), Rgb(0xB4B4BE));
            p.Fill(pill(0), Color::White());
            // A soft sheen along the top.
            p.Fill([=](Vec2 q) { return RoundedBox(q, {cx, -26}, {cx - 30, 10}, 10); }, {1, 1, 1, 0.35f});
        },
        engine::Vec4(63, 63 + kButtonLip, 63, 63));
    return sprite;
}

std::shared_ptr<engine::Sprite> BarSprite() {
    static const auto sprite = Make("Bar", kBarWidth, kBarHeight, [](std::uint8_t* rgba, int w, int h) {
        Painter p(rgba, w, h);
        p.Frame(0, 0, 1);
        const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
        // The corner radius equals the half height of the box, so the ends are full half circles,
        // with a one-pixel margin all round.
        p.Fill([=](Vec2 q) { return RoundedBox(q, {hw, -hh}, {hw - 1, hh - 1}, hh - 1); }, Color::White());
    });
    return sprite;
}

void RegisterOfferSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    // Calling the getters here also creates any of these sprites that nobody has asked for yet. A
    // dial takes its name and colours from its caller, so none is in the list.
    for (const auto& sprite : {NeedleSprite(), GodSprite(), GiftSprite(true), GiftSprite(false), FallenSprite(),
                               LeverSprite(false), LeverSprite(true), VideoIconSprite(), ButtonSprite(), BarSprite()})
        sprites.Register("Sprite/" + sprite->name, sprite);
    for (int i = 0; i < kReelSymbolCount; ++i) {
        const auto& sprite = ReelSymbolSprite(static_cast<ReelSymbol>(i));
        sprites.Register("Sprite/" + sprite->name, sprite);
    }
}

}  // namespace content
