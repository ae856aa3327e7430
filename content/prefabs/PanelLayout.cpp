/*
 * Builds the shared pieces of the panels as trees of engine objects: each helper adds a rectangle
 * under the given parent, hangs an image, text or button on it and returns the part a caller may
 * want to change later. Nothing is kept between calls, so the scene tree holds all the state.
 * Order matters, because later siblings are drawn over earlier ones: a veil comes first, then a
 * card's back, then its contents. Button faces are added separately, after the pill they sit on.
 */
#include "content/prefabs/PanelLayout.h"

#include "content/art/MenuSprites.h"
#include "content/art/OfferSprites.h"
#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "engine/ui/Button.h"
#include "game/frame/ButtonSound.h"
#include "game/panels/PanelKit.h"

namespace content::layout {

using namespace content::ui;

void Veil(engine::Transform* root) { AddImage(FullRect("Veil", root), kVeil); }

engine::RectTransform* CardRect(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size) {
    return Rect(name, parent, kCentre, position, size);
}

// Reads the size from `card`, so the rectangle must already have its final size. Call it before
// adding contents, or the back will cover them.
engine::Image* Card(engine::RectTransform* card, Color color, float edge) {
    const Vec2 size = card->sizeDelta();
    // The rim is centred, so it grows by twice the edge to show `edge` units on each side: a
    // 920×920 card with an edge of 14 gets a 948×948 rim. It must be added before the back, which
    // hides its middle.
    auto* rim = AddImage(Rect("Edge", &card->transform(), kCentre, {0, 0}, size + Vec2(2 * edge)), kGold, false);
    rim->sprite = CardBackSprite();
    rim->type = engine::Image::Type::Sliced;
    auto* back = AddImage(Rect("Back", &card->transform(), kCentre, {0, 0}, size), color, false);
    back->sprite = CardBackSprite();
    back->type = engine::Image::Type::Sliced;
    return back;
}

// `sprite` may be null when the caller keeps the image to fill in later, as the win panel does for
// its wing looks.
engine::Image* Picture(engine::RectTransform* rect, std::shared_ptr<engine::Sprite> sprite, bool preserveAspect) {
    engine::Image* image = AddImage(rect, Color::White(), false);
    image->sprite = std::move(sprite);
    image->preserveAspect = preserveAspect;
    return image;
}

engine::Image* Pill(engine::RectTransform* rect, Color color, bool raycastTarget) {
    engine::Image* image = AddImage(rect, color, raycastTarget);
    image->sprite = PillSprite();
    image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, Color color, bool bold) {
    engine::Text* t = AddText(rect, text, size, color);
    if (bold) t->fontStyle = engine::FontStyle::Bold;
    // A text wider than its rectangle runs past the sides instead of wrapping.
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return t;
}

engine::Button* PillButton(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size, Color color) {
    engine::RectTransform* rect = Rect(name, parent, kCentre, position, size);
    engine::Image* face = AddImage(rect, color, true);
    face->sprite = ButtonSprite();
    face->type = engine::Image::Type::Sliced;
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = face;
    rect->gameObject().AddComponent<game::ButtonSound>();
    return button;
}

namespace {
// A face covers its button's pill, above the lip.
engine::RectTransform* FaceRect(const std::string& name, engine::Transform* button) {
    engine::RectTransform* face = FullRect(name, button);
    // Raising only the lower edge also moves the middle of the face up by half the lip.
    face->SetOffsetMin({0, static_cast<float>(kButtonLip)});
    return face;
}
}  // namespace

engine::Text* TextFace(engine::Transform* button, const std::string& name, const std::string& text, int size) {
    return Label(FaceRect(name, button), text, size, Color::White());
}

engine::Text* VideoFace(engine::Transform* button, const std::string& name, const std::string& text, int size) {
    engine::RectTransform* face = FaceRect(name, button);
    // The mark and the label side by side, centred together: about an em for each CJK
    // character, a little over half an em for the others.
    float width = 0;
    // Walks the UTF-8 text by lead byte, so it must be valid UTF-8. "领取 X5" at size 66 counts 2 +
    // 3 × 0.6 = 3.8 em, about 251 units. The width is worked out once: a later text of another
    // length is not centred again.
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += (length >= 3 ? 1.0f : 0.6f) * static_cast<float>(size);
        i += length;
    }
    const float icon = static_cast<float>(size) * 1.1f, gap = 18;
    // With that width, an icon of 72.6 and the gap of 18, the row is about 341 wide and starts at
    // -171.
    const float left = -(icon + gap + width) / 2;
    Picture(Rect("Video", &face->transform(), kCentre, {left + icon / 2, 0}, {icon, icon}), VideoIconSprite());
    return Label(Rect("Text", &face->transform(), kCentre, {left + icon + gap + width / 2, 0}, {width + 40, static_cast<float>(size) + 20}),
                 text, size, Color::White());
}

engine::Transform* Dial(engine::Transform* parent, const std::string& name, Vec2 position, float scale,
                        const std::array<Color, 4>& zones, const std::array<const char*, 4>& labels) {
    engine::RectTransform* dial = Rect(name, parent, kCentre, position, {kDialWidth * scale, kDialHeight * scale});
    Picture(dial, DialSprite(name, zones), false);
    // The hub, in the dial's own units from its centre.
    const Vec2 hub{0, (kDialHubFromBottom - kDialHeight / 2.0f) * scale};
    float upper = 0;
    for (size_t zone = 0; zone < zones.size(); ++zone) {
        // Angles run from 0 down to -180, and a zone without an edge of its own ends at -180. A
        // last zone starting at -120 would have its label at -150, halfway.
        const float lower = zone < game::kDialZoneEdges.size() ? game::kDialZoneEdges[zone] : -180;
        const Vec2 at = hub + DialDirection((upper + lower) / 2) * (kDialRadius * 0.7f * scale);
        Label(Rect("Zone_" + std::to_string(zone), &dial->transform(), kCentre, at, {130, 70}), labels[zone],
              static_cast<int>(40 * scale), kInk);
        upper = lower;
    }
    engine::RectTransform* needle = Rect("Pointer", &dial->transform(), kCentre, hub, {kNeedleWidth * scale, kNeedleHeight * scale});
    // The pivot is a fraction of the width, so the scale cancels out. With it on the needle's own
    // hub, turning the returned transform swings the needle about that point.
    needle->SetPivot({kNeedleHubX / kNeedleWidth, 0.5f});
    // Set again now that the pivot has moved, so that the new pivot is what lies on the dial's
    // hub.
    needle->SetAnchoredPosition(hub);
    Picture(needle, NeedleSprite(), false);
    return &needle->transform();
}

}  // namespace content::layout
