/*
 * Keeps a fixed pool of rising, fading numbers. Spawn writes the text once, while Refresh derives
 * position, alpha, scale and colour from the age alone, so changed settings also reach live
 * numbers. Advance ages them and drops the expired ones, and OnFrameEnd drives it.
 */
#include "engine/render/FloatingNumbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame times summed in float fall a hair short of whole seconds; a 1 s number is gone after
// 60 frames of 1/60 s, not 61.
constexpr float kLifetimeSlack = 1e-5f;
}  // namespace

// At least one slot, because Spawn needs an element to replace when the pool is full.
FloatingNumbers::FloatingNumbers(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {
    live_.reserve(capacity_);
}

void FloatingNumbers::Spawn(const Vec3& worldPosition, int value, Style style) {
    Number* slot;
    if (live_.size() < capacity_) {
        slot = &live_.emplace_back();
    } else {
        // Removal reorders the list, so the oldest has to be searched for by age.
        slot = &*std::max_element(live_.begin(), live_.end(),
                                  [](const Number& a, const Number& b) { return a.age < b.age; });
        *slot = Number{};
    }
    slot->origin = slot->position = worldPosition;
    slot->style = style;
    slot->value = value;
    // Magnitude as unsigned so that INT_MIN has one too.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The sign follows the style: -5 spawned as Positive reads "+5".
    slot->chars[0] = style == Style::Positive ? '+' : '-';
    auto result = std::to_chars(slot->chars + 1, slot->chars + sizeof slot->chars, magnitude);
    slot->length = static_cast<std::uint8_t>(result.ptr - slot->chars);
    Refresh(*slot);
}

void FloatingNumbers::Refresh(Number& n) const {
    const Settings& s = settings;
    float life = std::max(1e-4f, s.lifetime);
    float f = math::Clamp01(n.age / life);
    // Halfway through its life a number has already risen 0.75 of the height.
    float rise = 1 - (1 - f) * (1 - f);  // quick out of the source, then slowing
    n.position = n.origin + Vec3(0, s.riseHeight * rise, 0);
    float fadeFrom = math::Clamp01(s.fadeStart);
    // With fadeStart 0.5, f = 0.75 gives alpha 0.5.
    n.alpha = f <= fadeFrom ? 1.0f : 1 - (f - fadeFrom) / std::max(1e-4f, 1 - fadeFrom);
    n.scale = n.age < s.popSeconds ? math::LerpUnclamped(s.popScale, 1, n.age / s.popSeconds) : 1.0f;
    n.color = n.style == Style::Positive ? s.positiveColor : s.negativeColor;
    n.color.a *= n.alpha;
}

void FloatingNumbers::Advance(float seconds) {
    // Written this way round so that NaN returns too.
    if (!(seconds > 0)) return;
    for (size_t i = 0; i < live_.size();) {
        Number& n = live_[i];
        n.age += seconds;
        if (n.age >= settings.lifetime - kLifetimeSlack) {
            // The last number fills the gap, and i stays put so that it is aged in this step as
            // well.
            n = live_.back();
            live_.pop_back();
            continue;
        }
        Refresh(n);
        ++i;
    }
}

void FloatingNumbers::OnFrameEnd() { Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
