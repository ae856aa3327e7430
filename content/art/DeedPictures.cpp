#include "content/art/DeedPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/art/Painter.h"
#include "content/art/Palette.h"
#include "content/art/PixelKit.h"

namespace content {
namespace {

using namespace content::art;

// The colours of the little scenes, next to the palette's own.
constexpr Color kSkin = Rgb(0xFFD2AE);
constexpr Color kHairDark = Rgb(0x4A3428);
constexpr Color kHairGrey = Rgb(0xD9DAE2);
constexpr Color kWoodBrown = Rgb(0x9A5E32);
constexpr Color kSoil = Rgb(0x8A5530);
constexpr Color kLeaf = Rgb(0x4FC45C);
constexpr Color kLeafLight = Rgb(0x8BE27A);
constexpr Color kPaper = Rgb(0xFFFDF4);
constexpr Color kPaperLine = Rgb(0xA9B4CF);
constexpr Color kAsphalt = Rgb(0x4A4E5E);
constexpr Color kSmoke = Rgb(0xEDEDF3, 0.92f);
constexpr Color kCoinGold = Rgb(0xFFC83A);
constexpr Color kShirtBlue = Rgb(0x3E6FE0);
constexpr Color kShirtGreen = Rgb(0x38B07A);
constexpr Color kShirtViolet = Rgb(0x7D52D6);
constexpr Color kQueueGrey = Rgb(0xB8C0D6);
constexpr float kOutline = 0.035f;  // the ink rim round each shape, in picture units

constexpr float kInner = 0.86f;  // the badge's coloured disc; the scene keeps inside it

// ---- shapes -----------------------------------------------------------------------------

float Triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const Vec2 q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const Vec2 q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const Vec2 q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    const Vec2 d = glm::min(glm::min(Vec2(glm::dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     Vec2(glm::dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                            Vec2(glm::dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

// A stroke of even width along a quadratic curve.
float Curve(Vec2 p, Vec2 a, Vec2 bend, Vec2 b, float halfWidth) {
    float d = 1e9f;
    Vec2 last = a;
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        const Vec2 at = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * bend + t * t * b;
        d = std::min(d, Segment(p, last, at, halfWidth));
        last = at;
    }
    return d;
}

// A box turned `degrees` counter-clockwise about its centre.
float TurnedBox(Vec2 p, Vec2 c, Vec2 half, float radius, float degrees) {
    return RoundedBox(Rotate(p, c, degrees), c, half, radius);
}

float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

// The badge's disc, which clips grounds and roads to the round picture.
float Disc(Vec2 q) { return Circle(q, {0, 0}, kInner); }

// ---- painting ------------------------------------------------------------------------------

// Paints shapes over each other like the art's Painter, in the centred -1..1 frame, with two
// differences the door pictures need: everything after the badge is clipped to the badge's
// disc (an arm may reach in from the edge), and each shape is only worked out where it can
// reach, tile by tile, so a picture of many shapes paints in a few milliseconds when its door
// first comes into view.
class Canvas {
public:
    Canvas(std::uint8_t* rgba, int w, int h)
        : rgba_(rgba), w_(w), h_(h), unit_(static_cast<float>(std::min(w, h)) / 2), pixels_(static_cast<size_t>(w * h)) {
        for (auto& c : pixels_) c = Color::Clear();
    }
    ~Canvas() {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) PutPixel(rgba_, w_, x, y, pixels_[static_cast<size_t>(y * w_ + x)]);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Shapes from now on show only inside the circle of this radius about the centre.
    void ClipTo(float radius) { clip_ = radius; }

    template <class Shape> void Fill(Shape shape, Color color) {
        Shade(shape, [color](Vec2) { return color; });
    }
    template <class Shape, class Colour> void Shade(Shape shape, Colour colour) {
        const float feather = 1.3f / unit_;
        // A shape's distance may be off by a factor from a true one (ellipses, spikes): a tile is
        // passed over only when its centre lies well beyond what its corners could reach.
        const float reach = 2.0f * (static_cast<float>(kTile) * 0.7072f) / unit_ + feather;
        auto distance = [&](Vec2 p) { return std::max(shape(p), Circle(p, {0, 0}, clip_)); };
        for (int ty = 0; ty < h_; ty += kTile)
            for (int tx = 0; tx < w_; tx += kTile) {
                if (distance(At(static_cast<float>(tx) + kTile * 0.5f, static_cast<float>(ty) + kTile * 0.5f)) > reach) continue;
                for (int y = ty; y < std::min(ty + kTile, h_); ++y)
                    for (int x = tx; x < std::min(tx + kTile, w_); ++x) {
                        const Vec2 p = At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        const float coverage = Coverage(distance(p), feather);
                        if (coverage <= 0) continue;
                        const Color c = colour(p);
                        BlendOver(pixels_[static_cast<size_t>(y * w_ + x)], c, c.a * coverage);
                    }
            }
    }

private:
    static constexpr int kTile = 8;
    Vec2 At(float px, float py) const {
        return {(px - static_cast<float>(w_) / 2) / unit_, (static_cast<float>(h_) / 2 - py) / unit_};
    }

    std::uint8_t* rgba_;
    int w_, h_;
    float unit_;
    float clip_ = 2;  // the whole picture
    std::vector<Color> pixels_;
};

// ---- painting helpers ---------------------------------------------------------------------

// A shape with a dark rim, as the cartoon pictures are drawn.
template <class Shape> void Inked(Canvas& p, Shape shape, Color color, float rim = kOutline) {
    p.Fill([&](Vec2 q) { return shape(q) - rim; }, kInk);
    p.Fill(shape, color);
}

// The shape lit from the top left: `color` fading to a darker copy toward the bottom.
template <class Shape> void InkedShaded(Canvas& p, Shape shape, Color color, float top, float bottom) {
    p.Fill([&](Vec2 q) { return shape(q) - kOutline; }, kInk);
    p.Shade(shape, [=](Vec2 q) {
        const float t = std::clamp((top - q.y) / (top - bottom), 0.0f, 1.0f);
        return Mix(Mix(color, Color::White(), 0.18f), Scale(color, 0.85f), t);
    });
}

void Badge(Canvas& p, bool good) {
    const Color side = good ? kSkyBlue : kHellRed;
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.985f); }, good ? kCloud : Rgb(0xFFE4DA));
    p.Shade(Disc, [side](Vec2 q) { return Mix(Mix(side, Color::White(), 0.3f), Scale(side, 0.8f), (0.86f - q.y) / 1.72f); });
}

// A standing figure from the feet up, `h` tall: a head, a rounded body and two legs.
void Figure(Canvas& p, Vec2 feet, float h, Color shirt, Color hair) {
    const float w = 0.16f * h;
    const Vec2 hip = feet + Vec2(0, 0.36f * h);
    Inked(p, [&](Vec2 q) { return std::min(Segment(q, hip + Vec2(-0.45f * w, 0), feet + Vec2(-0.55f * w, 0.04f * h), 0.3f * w),
                                            Segment(q, hip + Vec2(0.45f * w, 0), feet + Vec2(0.55f * w, 0.04f * h), 0.3f * w)); },
          kAsphalt);
    Inked(p, [&](Vec2 q) { return RoundedBox(q, hip + Vec2(0, 0.17f * h), {w, 0.2f * h}, 0.7f * w); }, shirt);
    const Vec2 head = feet + Vec2(0, 0.84f * h);
    Inked(p, [&](Vec2 q) { return Circle(q, head, 0.15f * h); }, kSkin);
    p.Fill([&](Vec2 q) { return std::max(Circle(q, head, 0.155f * h), -(q.y - head.y - 0.02f * h)); }, hair);
}

// ---- the good deeds ---------------------------------------------------------------------------

// Helping an old man over the road: a zebra crossing, a child holding the arm of a man with a
// stick and grey hair.
void PaintHelp(Canvas& p) {
    p.Fill([](Vec2 q) { return std::max(Disc(q), q.y + 0.42f); }, kAsphalt);
    for (int i = -3; i <= 3; ++i)
        p.Fill([i](Vec2 q) { return std::max(Disc(q), RoundedBox(q, {0.24f * static_cast<float>(i), -0.64f}, {0.075f, 0.16f}, 0.02f)); },
               kPaper);
    Figure(p, {-0.32f, -0.52f}, 0.92f, kShirtGreen, kHairDark);
    Figure(p, {0.26f, -0.52f}, 1.02f, kShirtViolet, kHairGrey);
    // The stick in the old man's outer hand, the child's hand on his arm.
    Inked(p, [](Vec2 q) { return std::min(Segment(q, {0.55f, -0.56f}, {0.55f, 0.08f}, 0.035f),
                                          Curve(q, {0.55f, 0.08f}, {0.56f, 0.2f}, {0.45f, 0.16f}, 0.035f)); },
          kWoodBrown, 0.025f);
    Inked(p, [](Vec2 q) { return Segment(q, {0.38f, 0.2f}, {0.53f, 0.06f}, 0.05f); }, kShirtViolet, 0.025f);
    Inked(p, [](Vec2 q) { return Segment(q, {-0.2f, 0.14f}, {0.13f, 0.08f}, 0.05f); }, kShirtGreen, 0.025f);
    Inked(p, [](Vec2 q) { return Circle(q, {0.15f, 0.08f}, 0.06f); }, kSkin, 0.025f);
}

// Caring for the family: a home with a heart at its heart.
void PaintLove(Canvas& p) {
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0.34f, 0.42f}, {0.07f, 0.14f}, 0.02f); }, Rgb(0xB8574A));
    InkedShaded(p, [](Vec2 q) { return RoundedBox(q, {0, -0.26f}, {0.5f, 0.36f}, 0.05f); }, kPaper, 0.1f, -0.62f);
    Inked(p, [](Vec2 q) { return Triangle(q, {-0.68f, 0.06f}, {0.68f, 0.06f}, {0, 0.62f}) - 0.04f; }, Rgb(0xE8674A));
    Inked(p, [](Vec2 q) { return RoundedBox(q, {-0.27f, -0.42f}, {0.12f, 0.2f}, 0.05f); }, kWoodBrown);
    InkedShaded(p, [](Vec2 q) { return Heart(q, {0.18f, -0.28f}, 0.2f); }, Rgb(0xFF4F7E), -0.05f, -0.5f);
    p.Fill([](Vec2 q) { return Circle(q, {0.1f, -0.17f}, 0.04f); }, Color(1, 1, 1, 0.8f));
    InkedShaded(p, [](Vec2 q) { return Heart(q, {-0.45f, 0.5f}, 0.1f); }, Rgb(0xFF8FB0), 0.6f, 0.38f);
}

// Giving to a school fund: a gold coin going into a box that bears a heart.
void PaintDonate(Canvas& p) {
    InkedShaded(p, [](Vec2 q) { return RoundedBox(q, {0, -0.3f}, {0.52f, 0.38f}, 0.08f); }, kPaper, 0.08f, -0.68f);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, -0.3f}, {0.52f, 0.08f}, 0.0f); }, Rgb(0x7CC7FF));
    InkedShaded(p, [](Vec2 q) { return Heart(q, {0, -0.32f}, 0.17f); }, Rgb(0xFF4F7E), -0.15f, -0.5f);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0.05f}, {0.26f, 0.045f}, 0.04f); }, kInk);
    // The coin half in the slot, with a shine and a raised rim.
    auto coin = [](Vec2 q) { return std::max(Circle(q, {0, 0.36f}, 0.27f), -(q.y - 0.07f)); };
    InkedShaded(p, coin, kCoinGold, 0.63f, 0.1f);
    p.Fill([](Vec2 q) { return std::max(Ring(Circle(q, {0, 0.36f}, 0.19f), 0.035f), -(q.y - 0.1f)); }, kGoldDeep);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0.38f}, {0.035f, 0.11f}, 0.02f); }, kGoldDeep);
    p.Fill([](Vec2 q) { return Segment(q, {-0.16f, 0.5f}, {-0.08f, 0.57f}, 0.025f); }, Color(1, 1, 1, 0.85f));
    for (float x : {-0.42f, 0.44f})
        p.Fill([x](Vec2 q) { return Segment(q, {x, 0.3f}, {x * 1.2f, 0.42f}, 0.025f); }, kPaper);
}

// Giving blood: a drop with a white cross.
void PaintDoctor(Canvas& p) {
    auto drop = [](Vec2 q) {
        return SmoothUnion(Circle(q, {0, -0.18f}, 0.45f), Triangle(q, {-0.3f, 0.08f}, {0.3f, 0.08f}, {0, 0.72f}), 0.12f);
    };
    InkedShaded(p, drop, Rgb(0xE8283C), 0.72f, -0.63f);
    p.Fill([](Vec2 q) { return Ellipse(Rotate(q, {-0.22f, 0.12f}, -30), {-0.22f, 0.12f}, {0.06f, 0.14f}); }, Color(1, 1, 1, 0.55f));
    p.Fill([](Vec2 q) { return std::min(RoundedBox(q, {0.02f, -0.2f}, {0.22f, 0.07f}, 0.02f),
                                        RoundedBox(q, {0.02f, -0.2f}, {0.07f, 0.22f}, 0.02f)); },
           Color::White());
}

// Studying: an open book with its lines, a pencil over it.
void PaintStudy(Canvas& p) {
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0, -0.2f}, {0.7f, 0.36f}, 0.06f); }, Rgb(0x2F7E5A));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        auto page = [s](Vec2 q) { return TurnedBox(q, {0.34f * s, -0.12f}, {0.33f, 0.33f}, 0.04f, -5 * s); };
        InkedShaded(p, page, kPaper, 0.22f, -0.45f);
        for (int line = 0; line < 4; ++line) {
            const float y = 0.08f - 0.13f * static_cast<float>(line);
            p.Fill([s, y](Vec2 q) { return Segment(Rotate(q, {0.34f * s, -0.12f}, -5 * s), {0.34f * s - 0.22f, y}, {0.34f * s + 0.22f, y}, 0.022f); },
                   kPaperLine);
        }
    }
    p.Fill([](Vec2 q) { return Segment(q, {0, 0.2f}, {0, -0.45f}, 0.02f); }, kInk);
    // The pencil, tip down to the right page.
    auto body = [](Vec2 q) { return TurnedBox(q, {0.2f, 0.46f}, {0.4f, 0.07f}, 0.02f, 28); };
    Inked(p, body, kGold);
    p.Fill([&](Vec2 q) { return std::max(body(q), -(Rotate(q, {0.2f, 0.46f}, 28).x - 0.46f)); }, Rgb(0xFF8FA8));
    Inked(p, [](Vec2 q) {
              const Vec2 r = Rotate(q, {0.2f, 0.46f}, 28);
              return Triangle(r, {-0.2f, 0.39f}, {-0.2f, 0.53f}, {-0.38f, 0.46f});
          },
          Rgb(0xF3D2A0));
}

// Planting trees: a young tree in fresh soil, the spade still in it, water drops.
void PaintTree(Canvas& p) {
    Inked(p, [](Vec2 q) { return std::max(Ellipse(q, {0, -0.62f}, {0.66f, 0.2f}), Disc(q)); }, kSoil);
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0.05f, -0.22f}, {0.075f, 0.36f}, 0.03f); }, kWoodBrown);
    auto crown = [](Vec2 q) {
        float d = SmoothUnion(Circle(q, {0.05f, 0.22f}, 0.3f), Circle(q, {-0.2f, 0.04f}, 0.22f), 0.08f);
        d = SmoothUnion(d, Circle(q, {0.3f, 0.04f}, 0.22f), 0.08f);
        return SmoothUnion(d, Circle(q, {0.05f, 0.45f}, 0.2f), 0.08f);
    };
    InkedShaded(p, crown, kLeaf, 0.65f, -0.18f);
    for (Vec2 c : {Vec2(-0.08f, 0.35f), Vec2(0.18f, 0.12f), Vec2(-0.22f, 0.04f)})
        p.Fill([c](Vec2 q) { return Circle(q, c, 0.06f); }, kLeafLight);
    // The spade.
    Inked(p, [](Vec2 q) { return Segment(q, {-0.5f, -0.5f}, {-0.62f, 0.02f}, 0.035f); }, kWoodBrown, 0.025f);
    Inked(p, [](Vec2 q) { return Segment(q, {-0.7f, 0.04f}, {-0.55f, 0.0f}, 0.04f); }, kWoodBrown, 0.025f);
    Inked(p, [](Vec2 q) { return TurnedBox(q, {-0.47f, -0.58f}, {0.1f, 0.12f}, 0.05f, 13); }, Rgb(0xC9D2E0));
    for (Vec2 c : {Vec2(0.52f, -0.18f), Vec2(0.62f, 0.05f), Vec2(0.44f, 0.12f)})
        Inked(p, [c](Vec2 q) { return SmoothUnion(Circle(q, c, 0.055f), Triangle(q, c + Vec2(-0.045f, 0.02f), c + Vec2(0.045f, 0.02f), c + Vec2(0, 0.12f)), 0.02f); },
              Rgb(0x8ED8FF), 0.025f);
}

// Sharing food: a bowl of rice that two pairs of chopsticks reach into, a heart in its steam.
void PaintShare(Canvas& p) {
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        for (float k : {0.0f, 0.09f})
            Inked(p, [s, k](Vec2 q) { return Segment(q, {0.86f * s, 0.46f + k}, {0.12f * s, -0.02f + k * 0.4f}, 0.03f); }, kWoodBrown, 0.022f);
    }
    InkedShaded(p, [](Vec2 q) { return std::max(Ellipse(q, {0, -0.06f}, {0.5f, 0.18f}), -(q.y + 0.06f) - 0.16f); }, kPaper, 0.12f, -0.08f);
    auto bowl = [](Vec2 q) { return std::max(Ellipse(q, {0, -0.08f}, {0.58f, 0.56f}), q.y + 0.08f); };
    InkedShaded(p, bowl, Color::White(), -0.08f, -0.64f);
    p.Fill([](Vec2 q) { return std::max(Ellipse(q, {0, -0.08f}, {0.58f, 0.56f}), std::abs(q.y + 0.3f) - 0.05f); }, Rgb(0x4C8DF0));
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0, -0.66f}, {0.2f, 0.04f}, 0.03f); }, Rgb(0x4C8DF0), 0.025f);
    for (float x : {-0.18f, 0.18f})
        p.Fill([x](Vec2 q) { return Curve(q, {x, 0.16f}, {x + 0.08f, 0.28f}, {x, 0.4f}, 0.025f); }, Color(1, 1, 1, 0.85f));
    InkedShaded(p, [](Vec2 q) { return Heart(q, {0, 0.5f}, 0.13f); }, Rgb(0xFF5C8A), 0.62f, 0.38f);
}

// Early to bed and early to rise: the sun coming up over green hills, the alarm clock ringing.
void PaintEarly(Canvas& p) {
    for (int i = 0; i < 9; ++i) {
        const float a = kPi * (0.05f + 0.9f * static_cast<float>(i) / 8);
        const Vec2 dir(std::cos(a), std::sin(a));
        p.Fill([dir](Vec2 q) { return Segment(q, Vec2(0.1f, -0.1f) + dir * 0.5f, Vec2(0.1f, -0.1f) + dir * 0.68f, 0.04f); }, kGold);
    }
    InkedShaded(p, [](Vec2 q) { return Circle(q, {0.1f, -0.1f}, 0.4f); }, Rgb(0xFFC93C), 0.3f, -0.3f);
    auto hills = [](Vec2 q) {
        return std::max(Disc(q), SmoothUnion(Ellipse(q, {-0.45f, -0.58f}, {0.7f, 0.38f}), Ellipse(q, {0.55f, -0.62f}, {0.65f, 0.32f}), 0.1f));
    };
    InkedShaded(p, hills, kLeaf, -0.2f, -0.86f);
    // The clock, its bells and its hands at seven.
    const Vec2 c(-0.4f, -0.2f);
    for (int side = -1; side <= 1; side += 2)
        Inked(p, [c, side](Vec2 q) { return Circle(q, c + Vec2(0.15f * static_cast<float>(side), 0.19f), 0.08f); }, Rgb(0xFF6A5C), 0.025f);
    Inked(p, [c](Vec2 q) { return Circle(q, c, 0.22f); }, Rgb(0xFF6A5C));
    p.Fill([c](Vec2 q) { return Circle(q, c, 0.16f); }, kPaper);
    p.Fill([c](Vec2 q) { return std::min(Segment(q, c, c + Vec2(0, 0.11f), 0.022f), Segment(q, c, c + Vec2(-0.05f, -0.08f), 0.022f)); }, kInk);
    for (float s : {-1.0f, 1.0f})
        p.Fill([c, s](Vec2 q) { return Curve(q, c + Vec2(0.3f * s, 0.12f), c + Vec2(0.36f * s, 0.2f), c + Vec2(0.32f * s, 0.3f), 0.02f); }, Color::White());
}

// ---- the bad deeds ----------------------------------------------------------------------------

// Smoking: a lit cigarette, its ember glowing, the smoke curling up.
void PaintSmoke(Canvas& p) {
    const Vec2 c(-0.05f, -0.28f);
    constexpr float kTilt = 18;
    auto part = [c](float from, float to) {
        return [c, from, to](Vec2 q) { return RoundedBox(Rotate(q, c, kTilt), c + Vec2((from + to) / 2, 0), {(to - from) / 2, 0.1f}, 0.02f); };
    };
    auto whole = part(-0.66f, 0.6f);
    p.Fill([&](Vec2 q) { return whole(q) - kOutline; }, kInk);
    p.Fill(part(-0.66f, -0.28f), Rgb(0xE89A48));
    p.Fill(part(-0.28f, 0.48f), kPaper);
    p.Fill(part(0.48f, 0.6f), Rgb(0x8A8790));
    p.Shade(part(0.52f, 0.6f), [](Vec2) { return Rgb(0xFF6A1A); });
    p.Fill([c](Vec2 q) { return Circle(Rotate(q, c, kTilt), c + Vec2(0.6f, 0), 0.06f); }, Rgb(0xFFD24A, 0.85f));
    for (float x : {-0.56f, -0.46f, -0.36f})
        p.Fill([c, x](Vec2 q) { return Circle(Rotate(q, c, kTilt), c + Vec2(x, 0.02f), 0.022f); }, Rgb(0xC97A30));
    // The smoke: puffs that swell as they rise and sway.
    const Vec2 tip = c + Vec2(0.6f * std::cos(kTilt * kPi / 180), 0.6f * std::sin(kTilt * kPi / 180));
    auto smoke = [tip](Vec2 q) {
        float d = 1e9f;
        for (int i = 0; i < 7; ++i) {
            const float t = static_cast<float>(i) / 6;
            const Vec2 at = tip + Vec2(-0.25f * t + 0.12f * std::sin(t * 7.5f), 0.05f + 0.95f * t);
            d = SmoothUnion(d, Circle(q, at, 0.05f + 0.12f * t), 0.06f);
        }
        return std::max(d, Disc(q) + 0.04f);
    };
    p.Fill(smoke, kSmoke);
    p.Fill([tip](Vec2 q) { return Curve(q, tip + Vec2(0.02f, 0.12f), tip + Vec2(0.12f, 0.3f), tip + Vec2(-0.02f, 0.5f), 0.02f); },
           Rgb(0xC4C4D0, 0.9f));
}

// Stealing a wallet: a hand in a thief's striped sleeve pulls it away, coins dropping out.
void PaintSteal(Canvas& p) {
    InkedShaded(p, [](Vec2 q) { return RoundedBox(q, {0.08f, -0.22f}, {0.5f, 0.33f}, 0.08f); }, Rgb(0x9C5A2E), 0.1f, -0.55f);
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0.08f, -0.03f}, {0.5f, 0.13f}, 0.06f); }, Rgb(0xB56C38));
    Inked(p, [](Vec2 q) { return Circle(q, {0.36f, -0.1f}, 0.06f); }, kGold, 0.025f);
    for (float x : {-0.2f, 0.28f})
        p.Fill([x](Vec2 q) { return Segment(q, {x, -0.36f}, {x + 0.12f, -0.36f}, 0.015f); }, Rgb(0x6E3A1A));
    // The sleeve, black and white like a cartoon thief's, then the dark gloved hand.
    auto sleeve = [](Vec2 q) { return Segment(q, {-0.95f, 0.7f}, {-0.45f, 0.28f}, 0.15f); };
    p.Fill([&](Vec2 q) { return sleeve(q) - kOutline; }, kInk);
    p.Shade(sleeve, [](Vec2 q) { return std::fmod(std::abs(0.766f * q.x - 0.643f * q.y + 2) * 7.0f, 1.0f) < 0.5f ? kInk : kPaper; });
    auto glove = [](Vec2 q) {
        float d = Ellipse(q, {-0.3f, 0.16f}, {0.22f, 0.16f});
        for (int i = 0; i < 4; ++i) {
            const float x = -0.44f + 0.1f * static_cast<float>(i);
            d = std::min(d, Segment(q, {x, 0.12f}, {x + 0.02f, -0.08f}, 0.05f));
        }
        return d;
    };
    Inked(p, glove, Rgb(0x3A3148));
    p.Fill([](Vec2 q) { return Segment(q, {-0.36f, 0.24f}, {-0.2f, 0.24f}, 0.02f); }, Rgb(0x5E5274));
    for (Vec2 c : {Vec2(0.5f, -0.64f), Vec2(0.68f, -0.44f), Vec2(0.26f, -0.7f)}) {
        Inked(p, [c](Vec2 q) { return Circle(q, c, 0.085f); }, kCoinGold, 0.025f);
        p.Fill([c](Vec2 q) { return Ring(Circle(q, c, 0.05f), 0.02f); }, kGoldDeep);
    }
    for (int i = 0; i < 3; ++i) {
        const float y = 0.35f + 0.12f * static_cast<float>(i);
        p.Fill([y](Vec2 q) { return Segment(q, {0.1f, y}, {0.4f - 0.08f * std::abs(y - 0.47f) * 8, y}, 0.022f); }, Color(1, 1, 1, 0.9f));
    }
}

// A fist fight: two fists meet in a burst.
void PaintFight(Canvas& p) {
    auto burst = [](Vec2 q, float size) {
        const Vec2 d = q - Vec2(0, 0.04f);
        const float a = std::atan2(d.y, d.x);
        const float spike = std::abs(std::fmod(a * 9 / (2 * kPi) + 10.25f, 1.0f) - 0.5f) * 2;  // 0..1 round the rim
        return (glm::length(d) - size * (0.62f + 0.38f * spike)) * 0.6f;
    };
    Inked(p, [&](Vec2 q) { return burst(q, 0.62f); }, kGold);
    p.Fill([&](Vec2 q) { return burst(q, 0.4f); }, Rgb(0xFF8A2B));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        const Color sleeve = side < 0 ? kShirtBlue : kShirtViolet;
        Inked(p, [s](Vec2 q) { return Segment(q, {0.95f * s, -0.26f}, {0.5f * s, -0.06f}, 0.13f); }, sleeve);
        auto fist = [s](Vec2 q) { return RoundedBox(q, {0.3f * s, 0.0f}, {0.2f, 0.2f}, 0.09f); };
        InkedShaded(p, fist, kSkin, 0.2f, -0.2f);
        for (int k = 0; k < 3; ++k) {
            const float y = 0.1f - 0.1f * static_cast<float>(k);
            p.Fill([s, y](Vec2 q) { return Segment(q, {0.14f * s, y}, {0.26f * s, y}, 0.016f); }, Rgb(0xC98A68));
        }
        Inked(p, [s](Vec2 q) { return Segment(q, {0.42f * s, -0.14f}, {0.22f * s, -0.16f}, 0.05f); }, kSkin, 0.025f);
    }
    for (Vec2 c : {Vec2(-0.1f, 0.62f), Vec2(0.16f, 0.58f), Vec2(0.02f, -0.6f)})
        p.Fill([c](Vec2 q) { return Circle(q, c, 0.04f); }, Color::White());
}

// Littering: a hand tosses a paper onto the grass, where a can and a banana skin already lie
// with flies over them.
void PaintLitter(Canvas& p) {
    InkedShaded(p, [](Vec2 q) { return std::max(Disc(q), q.y + 0.32f); }, kLeaf, -0.32f, -0.86f);
    // The can on its side, the banana skin.
    Inked(p, [](Vec2 q) { return TurnedBox(q, {-0.36f, -0.44f}, {0.22f, 0.12f}, 0.05f, 8); }, Rgb(0xE8323E));
    p.Fill([](Vec2 q) { return TurnedBox(q, {-0.36f, -0.44f}, {0.1f, 0.12f}, 0.0f, 8); }, Color(1, 1, 1, 0.8f));
    auto peel = [](Vec2 q) {
        float d = Curve(q, {0.18f, -0.52f}, {0.3f, -0.36f}, {0.42f, -0.5f}, 0.05f);
        d = std::min(d, Curve(q, {0.3f, -0.46f}, {0.22f, -0.62f}, {0.12f, -0.66f}, 0.045f));
        return std::min(d, Curve(q, {0.32f, -0.46f}, {0.46f, -0.6f}, {0.56f, -0.62f}, 0.045f));
    };
    Inked(p, peel, Rgb(0xFFD84A));
    // The arm and the hand that threw, the crumpled paper on its way down.
    Inked(p, [](Vec2 q) { return Segment(q, {0.95f, 0.5f}, {0.55f, 0.38f}, 0.12f); }, kShirtBlue);
    Inked(p, [](Vec2 q) { return Circle(q, {0.48f, 0.36f}, 0.11f); }, kSkin);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.15f + 0.18f * static_cast<float>(i);
        const Vec2 at = (1 - t) * (1 - t) * Vec2(0.4f, 0.38f) + 2 * (1 - t) * t * Vec2(0.1f, 0.62f) + t * t * Vec2(-0.12f, 0.0f);
        p.Fill([at](Vec2 q) { return Circle(q, at, 0.022f); }, Color(1, 1, 1, 0.9f));
    }
    auto paper = [](Vec2 q) {
        const Vec2 d = q - Vec2(-0.16f, -0.08f);
        return glm::length(d) - 0.15f - 0.025f * std::sin(std::atan2(d.y, d.x) * 7);
    };
    InkedShaded(p, paper, kPaper, 0.07f, -0.23f);
    p.Fill([](Vec2 q) { return std::min(Segment(q, {-0.24f, -0.05f}, {-0.12f, -0.12f}, 0.012f), Segment(q, {-0.14f, 0.0f}, {-0.08f, -0.14f}, 0.012f)); },
           kPaperLine);
    for (Vec2 c : {Vec2(-0.5f, -0.18f), Vec2(-0.28f, -0.12f)}) {
        p.Fill([c](Vec2 q) { return std::min(Ellipse(q, c + Vec2(-0.035f, 0.04f), {0.035f, 0.025f}), Ellipse(q, c + Vec2(0.035f, 0.04f), {0.035f, 0.025f})); },
               Color(1, 1, 1, 0.85f));
        p.Fill([c](Vec2 q) { return Circle(q, c, 0.03f); }, kInk);
    }
}

// Lying flat instead of working: someone stretched out asleep on a sofa, snoring.
void PaintLazy(Canvas& p) {
    const Color sofa = Rgb(0x8D6BE0);
    InkedShaded(p, [](Vec2 q) { return RoundedBox(q, {0, -0.12f}, {0.62f, 0.2f}, 0.08f); }, Scale(sofa, 0.85f), 0.1f, -0.3f);
    InkedShaded(p, [](Vec2 q) { return RoundedBox(q, {0, -0.42f}, {0.68f, 0.16f}, 0.06f); }, sofa, -0.28f, -0.58f);
    for (float x : {-0.68f, 0.68f}) Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.3f}, {0.1f, 0.24f}, 0.08f); }, sofa);
    for (float x : {-0.55f, 0.55f}) Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.64f}, {0.04f, 0.06f}, 0.02f); }, kWoodBrown, 0.025f);
    // The sleeper: body under a blanket, head on the arm rest, eyes shut.
    Inked(p, [](Vec2 q) { return RoundedBox(q, {0.08f, -0.17f}, {0.45f, 0.11f}, 0.1f); }, kShirtGreen);
    p.Fill([](Vec2 q) { return std::max(RoundedBox(q, {0.08f, -0.17f}, {0.45f, 0.11f}, 0.1f), std::abs(std::fmod(q.x + 2, 0.16f) - 0.08f) - 0.03f); },
           Rgb(0x2E9466));
    Inked(p, [](Vec2 q) { return Circle(q, {-0.5f, -0.06f}, 0.15f); }, kSkin);
    p.Fill([](Vec2 q) { return std::max(Circle(q, {-0.5f, -0.06f}, 0.155f), -(q.x + 0.56f)); }, kHairDark);
    p.Fill([](Vec2 q) { return std::max(Ring(Circle(q, {-0.44f, -0.03f}, 0.05f), 0.02f), q.y + 0.03f); }, kInk);
    p.Fill([](Vec2 q) { return Ellipse(q, {-0.4f, -0.13f}, {0.025f, 0.02f}); }, Rgb(0xB85A5A));
    // Zzz, growing as they rise.
    const std::array<std::pair<Vec2, float>, 3> zs{{{{-0.12f, 0.26f}, 0.08f}, {{0.14f, 0.42f}, 0.11f}, {{0.44f, 0.58f}, 0.14f}}};
    for (const auto& [centre, size] : zs) {
        // Captured by name: the web build's compiler cannot capture a structured binding.
        auto z = [c = centre, s = size](Vec2 q) {
            return std::min({Segment(q, c + Vec2(-s, s), c + Vec2(s, s), 0.03f), Segment(q, c + Vec2(s, s), c + Vec2(-s, -s), 0.03f),
                             Segment(q, c + Vec2(-s, -s), c + Vec2(s, -s), 0.03f)});
        };
        Inked(p, z, Color::White(), 0.025f);
    }
}

// Eating far too much: a burger stacked high, a drumstick beside it.
void PaintGreedy(Canvas& p) {
    // The drumstick behind, leaning on the stack.
    Inked(p, [](Vec2 q) { return Segment(q, {0.42f, -0.1f}, {0.7f, 0.36f}, 0.035f); }, kPaper, 0.025f);
    for (Vec2 c : {Vec2(0.68f, 0.42f), Vec2(0.75f, 0.36f)}) Inked(p, [c](Vec2 q) { return Circle(q, c, 0.05f); }, kPaper, 0.025f);
    InkedShaded(p, [](Vec2 q) { return Ellipse(Rotate(q, {0.44f, -0.18f}, -58), {0.44f, -0.18f}, {0.28f, 0.18f}); }, Rgb(0xD8782E), 0.05f, -0.4f);
    const float x = -0.12f;
    InkedShaded(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.58f}, {0.46f, 0.09f}, 0.07f); }, Rgb(0xF2B25A), -0.5f, -0.67f);
    Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.44f}, {0.5f, 0.07f}, 0.06f); }, Rgb(0x6A3A22));
    Inked(p, [x](Vec2 q) { return std::min(RoundedBox(q, {x, -0.34f}, {0.5f, 0.035f}, 0.02f), Triangle(q, {x + 0.1f, -0.34f}, {x + 0.3f, -0.34f}, {x + 0.22f, -0.48f})); },
          Rgb(0xFFD23A), 0.025f);
    Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.24f}, {0.5f, 0.07f}, 0.06f); }, Rgb(0x6A3A22));
    Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.13f} , {0.5f, 0.04f + 0.02f * std::sin(q.x * 30)}, 0.03f); }, kLeaf, 0.025f);
    Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, -0.04f}, {0.44f, 0.05f}, 0.04f); }, Rgb(0xFF4A3A), 0.025f);
    Inked(p, [x](Vec2 q) { return RoundedBox(q, {x, 0.06f}, {0.5f, 0.07f}, 0.06f); }, Rgb(0x6A3A22));
    auto top = [x](Vec2 q) { return std::max(Ellipse(q, {x, 0.12f}, {0.5f, 0.42f}), -(q.y - 0.12f)); };
    InkedShaded(p, top, Rgb(0xF2B25A), 0.54f, 0.12f);
    for (Vec2 s : {Vec2(-0.3f, 0.36f), Vec2(-0.1f, 0.44f), Vec2(0.1f, 0.36f), Vec2(-0.2f, 0.24f), Vec2(0.04f, 0.22f)})
        p.Fill([s](Vec2 q) { return Ellipse(Rotate(q, s, 30), s, {0.035f, 0.02f}); }, kPaper);
    for (Vec2 c : {Vec2(-0.7f, -0.1f), Vec2(-0.66f, 0.2f), Vec2(0.62f, -0.55f)})
        p.Fill([c](Vec2 q) { return Circle(q, c, 0.035f); }, Rgb(0xF2B25A));
}

// Cheating in a test: eyes that slide to the side, the answers on a note slipped from a sleeve.
void PaintCheat(Canvas& p) {
    auto sheet = [](Vec2 q) { return TurnedBox(q, {-0.18f, -0.08f}, {0.4f, 0.56f}, 0.04f, 6); };
    InkedShaded(p, sheet, kPaper, 0.5f, -0.64f);
    for (int i = 0; i < 5; ++i) {
        const float y = 0.22f - 0.15f * static_cast<float>(i);
        p.Fill([y](Vec2 q) { return Segment(Rotate(q, {-0.18f, -0.08f}, 6), {-0.44f, y}, {0.08f, y}, 0.022f); }, kPaperLine);
    }
    p.Fill([](Vec2 q) { return Ring(Circle(Rotate(q, {-0.18f, -0.08f}, 6), {-0.02f, 0.36f}, 0.1f), 0.035f); }, Rgb(0xE8323E));
    // The sleeve and the hand holding the crib under the desk.
    Inked(p, [](Vec2 q) { return Segment(q, {0.95f, -0.62f}, {0.45f, -0.38f}, 0.13f); }, kShirtBlue);
    auto crib = [](Vec2 q) { return TurnedBox(q, {0.3f, -0.16f}, {0.17f, 0.13f}, 0.02f, 22); };
    Inked(p, crib, Rgb(0xFFE36A));
    for (int i = 0; i < 3; ++i) {
        const float y = -0.1f - 0.06f * static_cast<float>(i);
        p.Fill([y](Vec2 q) { return Segment(Rotate(q, {0.3f, -0.16f}, 22), {0.2f, y + 0.06f}, {0.4f, y + 0.06f}, 0.012f); }, kInk);
    }
    Inked(p, [](Vec2 q) { return Circle(q, {0.4f, -0.36f}, 0.1f); }, kSkin);
    // The shifty eyes, both looking down at the note.
    for (float ex : {0.3f, 0.58f}) {
        Inked(p, [ex](Vec2 q) { return Ellipse(q, {ex, 0.5f}, {0.12f, 0.1f}); }, Color::White());
        p.Fill([ex](Vec2 q) { return Circle(q, {ex - 0.045f, 0.45f}, 0.05f); }, kInk);
        p.Fill([ex](Vec2 q) { return Segment(q, {ex - 0.12f, 0.63f}, {ex + 0.12f, 0.67f}, 0.025f); }, kInk);
    }
}

// Cutting in line: a queue waits at a window; someone jumps in near its front.
void PaintHate(Canvas& p) {
    Inked(p, [](Vec2 q) { return std::max(Disc(q), RoundedBox(q, {0.72f, -0.1f}, {0.16f, 0.5f}, 0.04f)); }, Rgb(0xF2E0B0));
    p.Fill([](Vec2 q) { return RoundedBox(q, {0.66f, 0.06f}, {0.06f, 0.12f}, 0.02f); }, kAsphalt);
    for (float fx : {-0.62f, -0.3f, 0.32f}) Figure(p, {fx, -0.62f}, 0.82f, kQueueGrey, kHairDark);
    // The one pushing in: brighter, squeezed into the line, an arrow from where they came.
    Figure(p, {0.02f, -0.56f}, 0.86f, Rgb(0xFFC83A), kHairDark);
    auto arrow = [](Vec2 q) {
        return std::min(Curve(q, {-0.5f, 0.58f}, {-0.1f, 0.72f}, {0.0f, 0.42f}, 0.04f), Triangle(q, {-0.1f, 0.44f}, {0.1f, 0.44f}, {0.0f, 0.28f}));
    };
    Inked(p, arrow, Color::White(), 0.03f);
    for (float fx : {-0.3f, 0.32f})
        p.Fill([fx](Vec2 q) { return std::min(RoundedBox(q, {fx + 0.04f, 0.36f}, {0.025f, 0.08f}, 0.02f), Circle(q, {fx + 0.04f, 0.22f}, 0.028f)); },
               Color::White());
}

struct Entry {
    DeedPicture picture;
    void (*paint)(Canvas&);
};

constexpr Entry kEntries[] = {
    {{"Help", true}, PaintHelp},     {{"Love", true}, PaintLove},     {{"Donate", true}, PaintDonate},
    {{"Doctor", true}, PaintDoctor}, {{"Study", true}, PaintStudy},   {{"Tree", true}, PaintTree},
    {{"Share", true}, PaintShare},   {{"Early", true}, PaintEarly},   {{"Smoke", false}, PaintSmoke},
    {{"Steal", false}, PaintSteal},  {{"Fight", false}, PaintFight},  {{"Litter", false}, PaintLitter},
    {{"Lazy", false}, PaintLazy},    {{"Greedy", false}, PaintGreedy}, {{"Cheat", false}, PaintCheat},
    {{"Hate", false}, PaintHate},
};

constexpr auto kPictureList = [] {
    std::array<DeedPicture, std::size(kEntries)> list{};
    for (size_t i = 0; i < list.size(); ++i) list[i] = kEntries[i].picture;
    return list;
}();

}  // namespace

std::span<const DeedPicture> DeedPictures() { return kPictureList; }

std::shared_ptr<engine::Sprite> MakeDeedPicture(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (name != e.picture.name) continue;
        return engine::Sprite::Create(e.picture.name, kDeedPictureSize, kDeedPictureSize, [e](std::uint8_t* rgba, int w, int h) {
            Canvas p(rgba, w, h);
            Badge(p, e.picture.good);
            p.ClipTo(kInner);
            e.paint(p);
        });
    }
    return nullptr;
}

}  // namespace content
