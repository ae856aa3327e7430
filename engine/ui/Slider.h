#pragma once
// A value between a minimum and a maximum, shown as a bar.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Slider : public Component {
public:
    COMPONENT_CLONE(Slider)
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return value_; }
    // Clamps to [minValue, maxValue]; listeners hear about real changes only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float Clamp(float v) const;
    float value_ = 0;
};

}  // namespace engine
