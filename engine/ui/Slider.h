#pragma once
// A value between a minimum and a maximum, shown as a bar. A press on the slider moves the value
// to the pointer, and dragging follows it.
#include <functional>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    COMPONENT_CLONE(Slider)
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // The bar: its anchors cover the filled part of its parent (a Filled Image's fillAmount is
    // set instead). The handle's anchors sit at the value. Both are optional.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamps to [minValue, maxValue]; listeners hear about real changes only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    std::vector<std::function<void(float)>> onValueChanged;

    // Brings the fill and handle in line with the value (done on every change).
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool usesDragThreshold() const override { return false; }

protected:
    void OnEnable() override;
    void Start() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void FollowPointer(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace engine
