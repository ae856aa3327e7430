/*
 * Keeps a value within a range, mirrors it in the anchors of the fill and the handle, and turns
 * pointer positions into values. A press or drag goes through FollowPointer and SetNormalizedValue
 * to SetValue, which clamps, updates the visuals and then runs the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Listeners.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The range may be given backwards, and std::clamp needs its lower bound first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    // Compares the clamped value, so dragging on beyond the end of the range does not call the
    // listeners again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    // Runs last, so listeners see the new value and visuals. next is captured by value, so each
    // gets the same number even if one of them sets the slider again.
    ui_detail::RunListeners(this, "Slider.onValueChanged", onValueChanged,
                            [next](const std::function<void(float)>& l) { l(next); });
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A backwards range needs no special case: from 10 to 0, a value of
    // 2.5 gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float n) { SetValue(math::LerpUnclamped(minValue, maxValue, std::clamp(n, 0.0f, 1.0f))); }

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
int AxisOf(Slider::Direction d) { return (d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft) ? 0 : 1; }
}  // namespace

void Slider::UpdateVisuals() {
    float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    int axis = AxisOf(direction);
    bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // A filled image shows the amount itself, so its rect is stretched over the whole
            // axis. Shrinking the anchors as well would apply the value twice.
            image->fillAmount = n;
            lo[axis] = 0;
            hi[axis] = 1;
        } else if (reversed) {
            lo[axis] = 1 - n;
            hi[axis] = 1;
        } else {
            lo[axis] = 0;
            hi[axis] = n;
        }
        // SetAnchors lays out everything below the fill, so it is skipped when nothing moved.
        if (lo != fill->anchorMin() || hi != fill->anchorMax()) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Equal anchors pin the handle to a point: 0.25 along the axis, or 0.75 when reversed.
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
    }
}

void Slider::FollowPointer(Vec2 screenPoint) {
    // The area the value spans: where the handle moves, else where the fill grows, else the
    // slider itself.
    const RectTransform* area = nullptr;
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform().parent())
            if ((area = part->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocal(screenPoint, local)) return;
    Rect r = area->rect();
    int axis = AxisOf(direction);
    float span = r.size()[axis];
    if (span <= 0) return;
    // In an area 200 wide starting at x = -100, a local x of 50 gives 150 / 200 = 0.75, which a
    // right-to-left slider reads as 0.25. Points outside the area clamp to the nearer end.
    float n = std::clamp((local[axis] - r.min()[axis]) / span, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    FollowPointer(e.position);
}

void Slider::OnEnable() {
    // The base call registers the control with the UI system, so an override must keep it.
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
