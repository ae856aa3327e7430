#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

void Slider::SetValue(float v) {
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    auto listeners = onValueChanged;
    for (auto& l : listeners) Engine::Get().Invoke(this, "Slider.onValueChanged", [&] { l(next); });
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

}  // namespace engine
