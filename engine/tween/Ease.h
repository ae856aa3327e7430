#pragma once
// Eases: how a tween's progress (0 at its start, 1 at its end) maps to how far its value has
// gone. Back and Elastic leave [0, 1] on purpose (overshoot); every other ease stays inside.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// A custom ease: progress in [0, 1] to eased progress.
using EaseFunction = std::function<float(float)>;

namespace tween {

// How far Back eases pull past their ends when no overshoot is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of `t` in [0, 1]. The ends are exact: 0 gives 0 and 1 gives 1.
float Evaluate(Ease ease, float t);
// `overshootOrAmplitude` is the overshoot of Back eases (NaN: kDefaultOvershoot) and the
// amplitude of Elastic ones (NaN: 1); `period` is the Elastic period (0: the usual one).
// Other eases ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

}  // namespace tween

// A curve drawn with keys, as designers make them: each key has a time, a value and the slopes
// on either side; between two keys the curve is a cubic Hermite segment. Used as an ease, the
// curve's time span (first to last key) is stretched over the tween.
class EaseCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    EaseCurve() = default;
    EaseCurve(std::initializer_list<Key> keys);
    explicit EaseCurve(std::vector<Key> keys);

    // A straight line between two points, and an S-curve with flat ends.
    static EaseCurve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);
    static EaseCurve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);

    void AddKey(const Key& key);  // kept sorted by time
    const std::vector<Key>& keys() const { return keys_; }

    // Value at `time`; before the first key or after the last the curve holds the end value.
    float Evaluate(float time) const;
    // Value at progress `t` in [0, 1] of the curve's time span.
    float EvaluateNormalized(float t) const;

private:
    void Sort();
    std::vector<Key> keys_;
};

}  // namespace engine
