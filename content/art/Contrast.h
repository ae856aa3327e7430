#pragma once
// How well one colour reads against another: relative luminance and the contrast ratio
// (1 to 21) of the usual accessibility guidelines; 4.5 is the least for text to read.
#include <cmath>

#include <algorithm>

#include "engine/core/Math.h"

namespace content::art {

inline float Luminance(const engine::Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace content::art
