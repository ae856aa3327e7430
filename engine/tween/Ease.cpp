/*
 * Turns linear progress into eased progress, either by a formula chosen through an enum value or
 * by a curve of keys. The four-argument tween::Evaluate settles both ends before any formula runs,
 * so the power, bounce and elastic helpers work on what lies between 0 and 1. EaseCurve keeps its
 * keys sorted by time, because its binary search depends on that order: the constructors sort, and
 * AddKey inserts in place.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) {
    // Both halves meet at 0.5: for n = 2 the first gives 2 * 0.25 = 0.5 at the middle, and the
    // second starts from 1 - 1/2.
    if (t < 0.5f) return Pow(2, n - 1) * Pow(t, n);
    return 1 - Pow(-2 * t + 2, n) / 2;
}

float BounceOut(float t) {
    // Four parabolas share the factor n = d * d, which makes them join at height 1. At t = 1/d the
    // first gives n / (d * d) = 1; the second, centred on 1.5/d, gives 0.25 + 0.75 = 1 there too.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic family: a decaying sine. An amplitude below 1 cannot reach the ends, so it is
// raised to 1 and the phase shift taken from the period alone.
struct Elastic {
    float amplitude, period, shift;
    Elastic(float a, float p) : amplitude(a), period(p) {
        if (amplitude < 1) {
            amplitude = 1;
            shift = period / 4;
        } else {
            // asin needs 1/amplitude to be at most 1, hence the branch. Either shift makes
            // amplitude * Wave(0) equal -1, so ElasticOut leaves from -1 + 1 = 0 and ElasticIn
            // arrives at 1.
            shift = period / kTwoPi * std::asin(1 / amplitude);
        }
    }
    float Wave(float u) const { return std::sin((u - shift) * kTwoPi / period); }
};

float ElasticIn(float t, float a, float p) {
    Elastic e(a, p > 0 ? p : 0.3f);
    float u = t - 1;
    return -(e.amplitude * std::pow(2.0f, 10 * u) * e.Wave(u));
}

float ElasticOut(float t, float a, float p) {
    Elastic e(a, p > 0 ? p : 0.3f);
    return e.amplitude * std::pow(2.0f, -10 * t) * e.Wave(t) + 1;
}

float ElasticInOut(float t, float a, float p) {
    // The period is a divisor in Wave, so zero or less selects a default. At the middle u is 0 and
    // both halves give 0.5.
    Elastic e(a, p > 0 ? p : 0.3f * 1.5f);
    float u = 2 * t - 1;
    if (u < 0) return -0.5f * e.amplitude * std::pow(2.0f, 10 * u) * e.Wave(u);
    return 0.5f * e.amplitude * std::pow(2.0f, -10 * u) * e.Wave(u) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, std::numeric_limits<float>::quiet_NaN(), 0); }

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Exact ends, so that a finished tween sits exactly on its end value.
    if (t <= 0) return 0;
    // OutExpo alone would stop at 1 - 2^-10, about 0.999.
    if (t >= 1) return 1;
    // One parameter serves two families, so NaN marks "not given"; 0 is a real value and turns
    // InBack into plain t cubed.
    const bool unset = std::isnan(overshootOrAmplitude);
    const float s = unset ? kDefaultOvershoot : overshootOrAmplitude;
    const float a = unset ? 1.0f : overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic: return ElasticIn(t, a, period);
        case Ease::OutElastic: return ElasticOut(t, a, period);
        case Ease::InOutElastic: return ElasticInOut(t, a, period);
        // With the default overshoot, t = 0.5 gives 0.338 - 0.425, about -0.09: the value first
        // pulls back below its start.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            float c = s * 1.525f;
            float u = 2 * t;
            if (u < 1) return u * u * ((c + 1) * u - c) / 2;
            u -= 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    // Reached only by a value that no case names; it is treated as linear.
    return t;
}

}  // namespace tween

// ---- EaseCurve ----------------------------------------------------------------------------

EaseCurve::EaseCurve(std::initializer_list<Key> keys) : keys_(keys) { Sort(); }
EaseCurve::EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) { Sort(); }

EaseCurve EaseCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float span = timeEnd - timeStart;
    // Both tangents equal the slope, which makes the Hermite segment a straight line. Equal times
    // would divide by zero, so the slope is then 0.
    float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return EaseCurve{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

EaseCurve EaseCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return EaseCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

void EaseCurve::AddKey(const Key& key) {
    // upper_bound puts a key after those of equal time, the same order the stable sort keeps.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const Key& k) { return time < k.time; });
    keys_.insert(at, key);
}

void EaseCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Time now lies strictly between the first and last key, so next has a key before it and is
    // not the end.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite weights of the two values and two slopes. Slopes are per unit of time, so they are
    // multiplied by span. With flat ends from 0 to 1, s = 0.25 gives h01 = 0.156.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float EaseCurve::EvaluateNormalized(float t) const {
    // Without keys progress passes through unchanged, unlike Evaluate, which returns 0. With keys
    // from time 2 to 4, t = 0.25 reads the curve at 2.5.
    if (keys_.empty()) return t;
    float start = keys_.front().time;
    float end = keys_.back().time;
    return Evaluate(start + (end - start) * t);
}

}  // namespace engine
