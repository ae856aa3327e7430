/*
 * Holds the shared lookups and colour sums of drawn UI elements, plus the longer methods of Image
 * and Text. Everything is worked out from the hierarchy and the public fields on each call, with
 * nothing cached.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// A disabled canvas is passed over and the search goes on to its ancestors.
Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Color Graphic::finalColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // Alpha is a product of three parts: 0.8 in color, 0.5 in tint and 0.5 from the groups give
    // 0.2.
    c.a *= EffectiveGroupState(gameObject()).alpha;
    return c;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        Vec2 anchorSpan = rt->anchorMax() - rt->anchorMin();
        // With both anchors at one point the size delta is the size itself; with stretched anchors
        // it is relative to the parent, so each axis is set through the anchors.
        if (anchorSpan == Vec2(0)) {
            rt->SetSizeDelta(sprite->size());
        } else {
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size().x);
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size().y);
        }
    }
}

void Text::GetRuns(Color baseColor, std::vector<TextRun>& out) const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (supportRichText) {
        ParseRichText(text, baseColor, out);
    } else {
        out.resize(text.empty() ? 0 : 1);
        if (!text.empty()) {
            out[0].text.assign(text);  // keeps the run's storage from the last frame
            out[0].color = baseColor;
            out[0].bold = out[0].italic = false;
            out[0].size = 0;
        }
    }
    // The component's style is added to each run's own, so markup can make text bold or italic but
    // cannot undo fontStyle.
    for (auto& run : out) {
        run.bold = run.bold || bold;
        run.italic = run.italic || italic;
    }
}

}  // namespace engine
