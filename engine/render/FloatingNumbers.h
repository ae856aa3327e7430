#pragma once
// Numbers that pop out of the world when something is gained or lost ("+5", "-3"): each rises,
// fades and is gone. The renderer draws live() as camera-facing text.
//
//   auto& numbers = engine.AddModule<engine::FloatingNumbers>();
//   numbers.Spawn(gate->transform().position(), 5, engine::FloatingNumbers::Style::Positive);
//
// A fixed pool: spawning and advancing never allocate; when the pool is full the oldest
// number makes way.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class FloatingNumbers : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::Overlays; }
    enum class Style { Positive, Negative };

    struct Number {
        Vec3 origin{0, 0, 0};
        Vec3 position{0, 0, 0};  // world, where to draw it now
        float age = 0;
        float alpha = 1;
        float scale = 1;
        Color color = Color::White();  // alpha already applied
        Style style = Style::Positive;
        int value = 0;
        char chars[16] = {};
        std::uint8_t length = 0;
        std::string_view text() const { return {chars, length}; }
    };

    struct Settings {
        float lifetime = 1;        // seconds from spawn to gone
        float riseHeight = 1.5f;   // world units risen over the lifetime (fast, then slowing)
        float fadeStart = 0.5f;    // share of the lifetime before the fade begins
        float popScale = 1.4f;     // starts this big...
        float popSeconds = 0.15f;  // ...and settles to 1 over this long
        Color positiveColor{1.0f, 0.84f, 0.25f, 1};  // gold
        Color negativeColor{1.0f, 0.32f, 0.34f, 1};  // red
    };

    explicit FloatingNumbers(size_t capacity = 64);

    Settings settings;
    bool ignoreTimeScale = false;

    // The style decides the sign shown ("+" or "-"); the value's magnitude is the number.
    void Spawn(const Vec3& worldPosition, int value, Style style);
    void Advance(float seconds);
    void Clear() { live_.clear(); }
    std::span<const Number> live() const { return live_; }
    size_t capacity() const { return capacity_; }

    void OnFrameEnd() override;

private:
    void Refresh(Number& n) const;

    size_t capacity_;
    std::vector<Number> live_;
};

}  // namespace engine
