/*
 * Small builders that create UI objects in code and return the new component, so callers can go on
 * setting sprites, offsets or overflow. Rect and FullRect make the object and its layout; AddImage
 * and AddText put a graphic on a rect that already exists; MakeButton chains them into a
 * background with a label child.
 */
#include "content/ui/UiBuild.h"

namespace content::ui {

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Both anchors share one point, so the size delta is the rect's real size, whatever the parent
    // measures. With the centred pivot, position is the offset from that point to the rect's
    // middle.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform* FullRect(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Stretch();
    return rect;
}

engine::Image* AddImage(engine::RectTransform* rect, engine::Color color, bool raycastTarget) {
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Text* AddText(engine::RectTransform* rect, const std::string& text, int fontSize, engine::Color color,
                      engine::TextAnchor alignment) {
    auto* t = rect->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // Text takes no pointer hits, so a tap on a button's label reaches the button's own image.
    t->raycastTarget = false;
    return t;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, const std::string& label, engine::Color color,
                           int fontSize) {
    engine::RectTransform* rect = Rect(name, parent, anchor, position, size);
    AddImage(rect, color);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    // The label is a child stretched over the button, so it follows the button's size.
    AddText(FullRect("Text", &rect->transform()), label, fontSize, engine::Color::White());
    return button;
}

}  // namespace content::ui
