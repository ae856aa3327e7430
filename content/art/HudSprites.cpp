/*
 * Paints the head-up display's pictures from signed-distance shapes and moves its small animated
 * parts. Each sprite getter builds its sprites once, on first use, and hands out the same pointers
 * afterwards; their generators visit each pixel and stack soft-edged fills from back to front,
 * while the meter fill computes its white and alpha directly. The badge's motion goes from the
 * controller's state and time through BadgePoseAt to the view, which applies scale and opacity.
 * The coin burst keeps its own clock, and the two backing components copy from a target element
 * each LateUpdate. RegisterHudSprites publishes faces, coins and badges under their resource
 * names.
 */
#include "content/art/HudSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "content/art/Contrast.h"
#include "content/art/Palette.h"
#include "content/art/PixelKit.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {
namespace {

using namespace content::art;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

// Shapes as signed distances (negative inside), in picture units: the picture's height is 1,
// x runs right and y runs down. Circles, boxes and strokes come from the pixel kit.

// A stroke along a circle from angle a0 to a1 (degrees; 90 points down).
float Arc(Vec2 p, Vec2 c, float r, float a0, float a1, float halfWidth) {
    float d = 1e9f;
    // Ten straight chords stand in for the curve. A sweep of 140 degrees gives 14 degrees a chord,
    // which strays from the true arc by less than 1% of the radius, well under a pixel at these
    // sizes. A much wider sweep or a larger picture would need more steps.
    constexpr int kSteps = 10;
    Vec2 prev = c + r * Vec2(std::cos(a0 * kPi / 180), std::sin(a0 * kPi / 180));
    for (int i = 1; i <= kSteps; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / kSteps) * kPi / 180;
        Vec2 next = c + r * Vec2(std::cos(a), std::sin(a));
        d = std::min(d, Segment(p, prev, next, halfWidth));
        prev = next;
    }
    return d;
}

// A ring squashed vertically by `squash` (a halo seen from the side).
float Halo(Vec2 p, Vec2 c, float r, float squash, float halfWidth) {
    // Stretching y by 1/squash turns the ellipse back into a circle, where the ring test is
    // simple. The band is therefore thinner at top and bottom: with squash 0.32 a half width of
    // 0.05 stays 0.05 at the sides but becomes 0.016 there. The final square root only evens out
    // the softness of the edge; it doesn't move the outline.
    Vec2 q = p - c;
    q.y /= squash;
    return (std::abs(glm::length(q) - r) - halfWidth) * std::sqrt(squash);
}

// Finds the nearest point on each edge, then keeps the smallest squared distance and the smallest
// side test separately. A point is inside when all three side tests are positive, and `s` flips
// them so the corners may run either way round. The corners must differ, because each edge's
// squared length is a divisor.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    Vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    Vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    Vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    Vec2 d = glm::min(glm::min(Vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                               Vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                      Vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

// Layers painted one over another, anti-aliased over about one pixel.
class Painter {
public:
    // `pixel` is the size of one pixel in picture units, so the soft edge stays equally wide on
    // screen at any resolution.
    explicit Painter(float pixel) : pixel_(pixel) {}
    void Fill(float distance, const Color& c) {
        float cover = Coverage(distance, 1.2f * pixel_) * c.a;
        if (cover <= 0) return;
        BlendOver(out_, c, cover);
    }
    // A filled shape with a rim `rim` thick inside its edge.
    void Rimmed(float distance, float rim, const Color& edge, const Color& inside) {
        // Adding `rim` to a distance shrinks the shape by that much. A face of radius 0.39 with a
        // rim of 0.035 gets an inner disc of radius 0.355 laid over the full one, so the order of
        // these two fills matters.
        Fill(distance, edge);
        Fill(distance + rim, inside);
    }
    Color result() const { return out_; }

private:
    float pixel_;
    // Starts fully transparent, so pixels that no shape covers stay clear.
    Color out_{0, 0, 0, 0};
};

using Shader = std::function<void(Painter&, Vec2)>;

// Both axes are divided by the height, which keeps circles round in wide pictures: a 320 by 120
// badge has x running from 0 to about 2.67 while y runs from 0 to 1.
void Paint(std::uint8_t* rgba, int w, int h, const Shader& shade) {
    const float fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A painter gathers the colour of a single pixel, so each pixel needs a fresh one.
            Painter painter(1 / fh);
            shade(painter, Vec2((static_cast<float>(x) + 0.5f) / fh, (static_cast<float>(y) + 0.5f) / fh));
            PutPixel(rgba, w, x, y, painter.result());
        }
}

constexpr float kStroke = 0.026f;  // half width of the faces' ink lines

// The halo goes first so the face can cover its front edge: the halo reaches down to y 0.226 and
// the disc begins at 0.19. Since y runs down, the eye arcs from 200 to 340 degrees pass through
// 270 and arch upward, while the mouth from 25 to 155 passes through 90 and sags into a smile.
void PaintGoodFace(Painter& g, Vec2 p) {
    g.Fill(Halo(p, {0.5f, 0.13f}, 0.25f, 0.32f, 0.05f), kGoldDeep);
    g.Fill(Halo(p, {0.5f, 0.13f}, 0.25f, 0.32f, 0.03f), kGold);
    g.Rimmed(Circle(p, {0.5f, 0.58f}, 0.39f), 0.035f, kGoldDeep, Rgb(0xFFE48A));
    g.Fill(Arc(p, {0.5f, 0.58f}, 0.31f, 200, 250, 0.025f), Rgb(0xFFFFFF, 0.6f));  // shine
    g.Fill(Arc(p, {0.36f, 0.56f}, 0.065f, 200, 340, kStroke), kInk);               // eyes closed with joy
    g.Fill(Arc(p, {0.64f, 0.56f}, 0.065f, 200, 340, kStroke), kInk);
    g.Fill(Circle(p, {0.27f, 0.68f}, 0.05f), Rgb(0xFF9AA8, 0.7f));
    g.Fill(Circle(p, {0.73f, 0.68f}, 0.05f), Rgb(0xFF9AA8, 0.7f));
    g.Fill(Arc(p, {0.5f, 0.64f}, 0.15f, 25, 155, kStroke), kInk);  // a wide smile
}

// With nothing above the head, the disc is larger and sits higher than on the other two faces.
void PaintNeutralFace(Painter& g, Vec2 p) {
    g.Rimmed(Circle(p, {0.5f, 0.53f}, 0.42f), 0.035f, Rgb(0xD9761C), Rgb(0xFFC266));
    g.Fill(Arc(p, {0.5f, 0.53f}, 0.34f, 200, 250, 0.025f), Rgb(0xFFFFFF, 0.5f));
    g.Fill(Circle(p, {0.36f, 0.48f}, 0.05f), kInk);
    g.Fill(Circle(p, {0.64f, 0.48f}, 0.05f), kInk);
    g.Fill(Segment(p, {0.37f, 0.7f}, {0.63f, 0.7f}, kStroke), kInk);
}

void PaintBadFace(Painter& g, Vec2 p) {
    // Subtracting a small amount from the distance grows the triangle and rounds its corners. Both
    // base corners lie within the head's radius of 0.39, so the disc painted next hides where the
    // horns join it.
    g.Fill(Triangle(p, {0.17f, 0.40f}, {0.36f, 0.22f}, {0.13f, 0.04f}) - 0.012f, kVioletDeep);  // horns
    g.Fill(Triangle(p, {0.83f, 0.40f}, {0.64f, 0.22f}, {0.87f, 0.04f}) - 0.012f, kVioletDeep);
    g.Rimmed(Circle(p, {0.5f, 0.58f}, 0.39f), 0.035f, kBlood, kHellRed);
    g.Fill(Segment(p, {0.27f, 0.46f}, {0.43f, 0.53f}, kStroke), kInk);  // knitted brows
    g.Fill(Segment(p, {0.73f, 0.46f}, {0.57f, 0.53f}, kStroke), kInk);
    g.Fill(Circle(p, {0.37f, 0.6f}, 0.045f), kInk);
    g.Fill(Circle(p, {0.63f, 0.6f}, 0.045f), kInk);
    // The arc's centre lies below the mouth, so its upper part, peaking at y 0.72, forms the
    // downturned curve.
    g.Fill(Arc(p, {0.5f, 0.86f}, 0.14f, 215, 325, kStroke), kInk);  // a frown
}

void PaintCoin(Painter& g, Vec2 p, bool angel) {
    const Vec2 c{0.5f, 0.5f};
    if (angel) {
        g.Rimmed(Circle(p, c, 0.47f), 0.06f, kGoldDeep, kGold);
        // The absolute value turns the disc into a thin line on both sides of radius 0.33, here
        // 0.024 wide or about 2.3 pixels on a 96 pixel coin.
        g.Fill(std::abs(Circle(p, c, 0.33f)) - 0.012f, Rgb(0xE0A526, 0.7f));
        g.Fill(Halo(p, {0.5f, 0.46f}, 0.19f, 0.45f, 0.05f), Rgb(0x2E8FE0));
        g.Fill(Halo(p, {0.5f, 0.46f}, 0.19f, 0.45f, 0.03f), kSkyBlue);
    } else {
        g.Rimmed(Circle(p, c, 0.47f), 0.06f, kBlood, kHellRed);
        g.Fill(std::abs(Circle(p, c, 0.33f)) - 0.012f, Rgb(0xB3202E, 0.7f));
        g.Fill(Triangle(p, {0.30f, 0.64f}, {0.46f, 0.60f}, {0.30f, 0.30f}) - 0.01f, kVioletDeep);
        g.Fill(Triangle(p, {0.70f, 0.64f}, {0.54f, 0.60f}, {0.70f, 0.30f}) - 0.01f, kVioletDeep);
    }
    g.Fill(Arc(p, c, 0.38f, 200, 245, 0.03f), Rgb(0xFFFFFF, 0.65f));  // shine
}

void PaintBadge(Painter& g, Vec2 p, bool forgiveness) {
    // Has to match the sprite's own proportions, since Paint measures x in heights; otherwise the
    // plate would sit off centre.
    const float width = static_cast<float>(kBadgeWidth) / kBadgeHeight;
    const Vec2 centre{width / 2, 0.5f};
    const Vec2 half{width / 2 - 0.04f, 0.42f};
    g.Fill(RoundedBox(p, centre + Vec2(0, 0.03f), half, 0.34f), Rgb(0x000000, 0.25f));  // a soft drop
    if (forgiveness)
        g.Rimmed(RoundedBox(p, centre, half, 0.34f), 0.07f, kCloud, kSkyBlue);
    else
        g.Rimmed(RoundedBox(p, centre, half, 0.34f), 0.07f, kViolet, kHellRed);
    // The inner line lies 0.12 inside the plate's edge, and its corner radius shrinks by the same
    // 0.12, from 0.34 to 0.22, so the two outlines stay parallel round the corners.
    g.Fill(std::abs(RoundedBox(p, centre, half - Vec2(0.12f), 0.22f)) - 0.012f,
           forgiveness ? Rgb(0xFFD24D, 0.9f) : Rgb(0xFF8A2B, 0.9f));
}

// The generator owns its copy of the shader, so it doesn't depend on the caller's argument staying
// alive.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name, int w, int h, Shader shade) {
    return engine::Sprite::Create(name, w, h,
                                  [shade = std::move(shade)](std::uint8_t* rgba, int pw, int ph) { Paint(rgba, pw, ph, shade); });
}

}  // namespace

std::shared_ptr<engine::Sprite> FaceSprite(int kind) {
    static const auto faces = [] {
        std::array<std::shared_ptr<engine::Sprite>, 3> f;
        f[kFaceGood] = MakeSprite("UI/Face_0", kFaceSize, kFaceSize, PaintGoodFace);
        f[kFaceNeutral] = MakeSprite("UI/Face_1", kFaceSize, kFaceSize, PaintNeutralFace);
        f[kFaceBad] = MakeSprite("UI/Face_2", kFaceSize, kFaceSize, PaintBadFace);
        return f;
    }();
    // The clamp comes before the cast, so a negative kind gives the good face instead of wrapping
    // to a huge index; anything above 2 gives the bad face.
    return faces[static_cast<size_t>(std::clamp(kind, 0, 2))];
}

std::shared_ptr<engine::Sprite> CoinSprite(bool angel) {
    static const auto angelCoin =
        MakeSprite("UI/Coin_Angel", kCoinSize, kCoinSize, [](Painter& g, Vec2 p) { PaintCoin(g, p, true); });
    static const auto devilCoin =
        MakeSprite("UI/Coin_Devil", kCoinSize, kCoinSize, [](Painter& g, Vec2 p) { PaintCoin(g, p, false); });
    return angel ? angelCoin : devilCoin;
}

std::shared_ptr<engine::Sprite> MeterFillSprite(bool leftEnd) {
    auto make = [](bool left) {
        const int w = kMeterFillHeight * 2, h = kMeterFillHeight;
        const float r = static_cast<float>(h) * 0.5f;
        // The slice border that keeps the round end from stretching: 31 pixels for a height of 64.
        // The square end gets a border of 1.
        const float cap = r - 1;
        return engine::Sprite::Create(
            left ? "UI/MeterFillLeft" : "UI/MeterFillRight", w, h,
            [left, r](std::uint8_t* rgba, int width, int height) {
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                        // The centre line of the cap: only the outer end is round.
                        const float cx = left ? std::max(px, r) : std::min(px, static_cast<float>(width) - r);
                        // Beyond the cap's centre `cx` equals `px`, so only the vertical distance
                        // counts and the edges run straight to the square end. The radius is one
                        // pixel short of half the height, which leaves room for the soft edge.
                        const float d = std::hypot(px - cx, py - r) - (r - 1);
                        engine::Color c = engine::Color::White();
                        // Opacity falls over 1.5 pixels centred on the outline: 1 at 0.75 pixels
                        // inside, 0.5 on the edge, 0 at 0.75 outside.
                        c.a = std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f);
                        PutPixel(rgba, width, x, y, c);
                    }
            },
            left ? engine::Vec4(cap, cap, 1, cap) : engine::Vec4(1, cap, cap, cap));
    };
    static const auto leftSprite = make(true), rightSprite = make(false);
    return leftEnd ? leftSprite : rightSprite;
}

std::shared_ptr<engine::Sprite> BadgeSprite(bool forgiveness) {
    static const auto forgive = MakeSprite("UI/Badge_Forgiveness", kBadgeWidth, kBadgeHeight,
                                           [](Painter& g, Vec2 p) { PaintBadge(g, p, true); });
    static const auto punish = MakeSprite("UI/Badge_Punishment", kBadgeWidth, kBadgeHeight,
                                          [](Painter& g, Vec2 p) { PaintBadge(g, p, false); });
    return forgiveness ? forgive : punish;
}

std::shared_ptr<const engine::AnimatorController> BadgeController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "HeadStateBadge";
        c->states = {{"Idle", 1.0f, true, 1.0f, {}}, {"Show", kBadgeShowSeconds, false, 1.0f, {}}};
        // Show hands over to Idle after one full play, with no blend. The badge has already faded
        // out by then, so the cut can't be seen.
        c->AddTransition("Show", "Idle").ExitTime(1.0f).Duration(0);
        return c;
    }();
    return controller;
}

BadgePose BadgePoseAt(std::string_view state, float normalizedTime) {
    // A clamp would let NaN through, so such times are turned away here and give the hidden pose,
    // as does any state but Show.
    if (state != "Show" || !std::isfinite(normalizedTime)) return {1, 0};
    const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
    BadgePose pose;
    if (t < 0.12f) {  // springs up past its size...
        float u = t / 0.12f;
        // Eases out: halfway through the spring the scale is already 0.9, and it peaks at 1.2.
        pose.scale = 1.2f * (1 - (1 - u) * (1 - u));
    } else if (t < 0.22f) {  // ...and settles
        pose.scale = 1.2f - 0.2f * (t - 0.12f) / 0.1f;
    } else {
        pose.scale = 1;
    }
    // Fades in over the first 5% (0.08 s of 1.6 s), holds until 78%, then fades out; at 0.89 the
    // opacity is half.
    pose.alpha = t < 0.05f ? t / 0.05f : t < 0.78f ? 1 : std::max(0.0f, 1 - (t - 0.78f) / 0.22f);
    return pose;
}

void HudBadgeView::LateUpdate() {
    const engine::Animator* a = animator.get();
    // Without an animator the badge takes the hidden pose.
    BadgePose pose = a ? BadgePoseAt(a->currentState(), a->normalizedTime()) : BadgePose{1, 0};
    if (engine::CanvasGroup* g = group.get()) g->alpha = pose.alpha;
    transform().SetLocalScale(engine::Vec3(pose.scale, pose.scale, 1));
}

// Posing at once puts the coins back at the start, so the end of an earlier burst doesn't linger
// until the next LateUpdate.
void CoinBurst::OnEnable() {
    time_ = 0;
    playing_ = true;
    Pose(0);
}

void CoinBurst::LateUpdate() {
    if (!playing_) return;
    time_ += engine::Time::unscaledDeltaTime();
    // A duration of zero or less jumps straight to the end and avoids the division.
    const float t = seconds > 0 ? std::min(1.0f, time_ / seconds) : 1.0f;
    Pose(t);
    if (t >= 1) playing_ = false;
}

void CoinBurst::Pose(float t) {
    const size_t n = coins.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Image* coin = coins[i].get();
        if (!coin) continue;
        // Fanned upward and out, the outer coins lower, so the burst reads as a spray.
        const float k = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        // Spans 20 to 160 degrees with y up, unlike the pictures above. Five coins get 20, 55, 90,
        // 125 and 160; a single coin goes straight up. A missing coin leaves a gap, since the
        // angle follows its slot.
        const float angle = (20 + 140 * k) * kPi / 180;
        // Varies the reach between half and the full radius by index, so each burst repeats the
        // same scatter.
        const float reach = radius * (0.75f + 0.25f * std::sin(static_cast<float>(i) * 2.3f));
        const float out = 1 - (1 - t) * (1 - t);
        const float drop = 0.45f * radius * t * t;  // they fall back a little as they fade
        engine::Vec2 at(std::cos(angle) * reach * out, std::sin(angle) * reach * out - drop);
        if (auto* rect = coin->rectTransform()) rect->SetAnchoredPosition(at);
        // Scale goes from 0.6 through 0.95 at half time to 0.8 at the end.
        const float s = 0.6f + 0.5f * std::sin(std::min(1.0f, t * 2) * kPi * 0.5f) - 0.3f * t;
        coin->transform().SetLocalScale(engine::Vec3(s, s, 1));
        coin->color.a = t < 0.6f ? 1 : std::max(0.0f, 1 - (t - 0.6f) / 0.4f);
    }
}

void UiShadowOf::LateUpdate() {
    const engine::Graphic* t = target.get();
    const bool shown = t && t->gameObject().activeInHierarchy();
    // Only the image is switched, so this component stays enabled and can show the plate again
    // later.
    if (auto* image = GetComponent<engine::Image>(); image && image->enabled() != shown) image->SetEnabled(shown);
    if (shown) transform().SetPosition(t->transform().position());
}

engine::Color TitleBacking::BackingFor(const engine::Color& title, const engine::Color& dark, const engine::Color& light) {
    // A tie goes to the dark shade.
    return art::Contrast(title, dark) >= art::Contrast(title, light) ? dark : light;
}

void TitleBacking::LateUpdate() {
    const engine::Graphic* t = title.get();
    auto* image = GetComponent<engine::Image>();
    if (!t || !image) return;
    engine::Color want = BackingFor(t->color, dark, light);
    // Forces the plate opaque whatever alpha the chosen shade carries.
    want.a = 1;
    image->color = want;
}

void RegisterHudSprites(engine::Engine& engine) {
    auto& sprites = engine.resources().sprites;
    // The index doubles as the face kind, so the registered names must stay in step with the kFace
    // constants.
    for (int i = 0; i < 3; ++i) sprites.Register("Sprite/UI/Face_" + std::to_string(i), FaceSprite(i));
    sprites.Register("Sprite/UI/Coin_Angel", CoinSprite(true));
    sprites.Register("Sprite/UI/Coin_Devil", CoinSprite(false));
    sprites.Register("Sprite/UI/Badge_Forgiveness", BadgeSprite(true));
    sprites.Register("Sprite/UI/Badge_Punishment", BadgeSprite(false));
}

}  // namespace content
