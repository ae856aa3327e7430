/*
 * Turns a distance along the waypoints into a placement at even speed. Rebuild walks the curve and
 * tabulates length against curve parameter, ParamAt looks a distance up in that table, and Point
 * evaluates the curve there. Advance moves and bounds the position, then Place writes the
 * transform. The table is refreshed lazily from const methods, so even a const query may write to
 * the object.
 */
#include "engine/render/CameraCart.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Lengths are summed over straight chords, so more samples bring a curve's measured length closer
// to the true one.
constexpr int kSamplesPerCurve = 24;
}

int CameraCart::SegmentCount() const {
    int n = static_cast<int>(waypoints_.size());
    if (n < 2) return 0;
    // Three waypoints make two segments on an open track and three on a loop.
    return loop ? n : n - 1;
}

Vec3 CameraCart::Point(float param) const {
    int n = static_cast<int>(waypoints_.size());
    if (n == 0) return transform().position();
    if (n == 1) return waypoints_[0];
    int segments = SegmentCount();
    param = std::clamp(param, 0.0f, static_cast<float>(segments));
    // The end of the track belongs to the last segment: with four open waypoints, param 3 gives i
    // = 2 and t = 1, not a segment 3 that does not exist.
    int i = std::min(static_cast<int>(std::floor(param)), segments - 1);
    float t = param - static_cast<float>(i);
    auto at = [&](int k) -> Vec3 {
        // The remainder of a negative number is negative in C++, so n is added: k = -1 with n = 4
        // gives 3.
        if (loop) return waypoints_[static_cast<size_t>(((k % n) + n) % n)];
        // Past the open ends, mirror the neighbour so the curve leaves the end straight.
        if (k < 0) return 2.0f * waypoints_[0] - waypoints_[1];
        if (k >= n) return 2.0f * waypoints_[static_cast<size_t>(n - 1)] - waypoints_[static_cast<size_t>(n - 2)];
        return waypoints_[static_cast<size_t>(k)];
    };
    Vec3 p1 = at(i), p2 = at(i + 1);
    if (pathType == PathType::Linear) return p1 + (p2 - p1) * t;
    Vec3 p0 = at(i - 1), p3 = at(i + 2);
    float t2 = t * t, t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at the waypoints. Equal
    // steps of t do not cover equal distances, which is why the table exists.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void CameraCart::Rebuild() const {
    // Compares the waypoints by value on each query, so no setter has to mark the table stale.
    if (built_ && builtFrom_ == waypoints_ && builtType_ == pathType && builtLoop_ == loop) return;
    built_ = true;
    builtFrom_ = waypoints_;
    builtType_ = pathType;
    builtLoop_ = loop;
    samples_.clear();
    int segments = SegmentCount();
    if (segments == 0) return;
    // Length grows evenly with the parameter on a straight segment, so its two ends are enough.
    int steps = pathType == PathType::Linear ? 1 : kSamplesPerCurve;
    samples_.push_back({0, 0});
    Vec3 prev = Point(0);
    float total = 0;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= steps; ++k) {
            float param = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(steps);
            Vec3 p = Point(param);
            total += glm::length(p - prev);
            prev = p;
            samples_.push_back({total, param});
        }
}

float CameraCart::pathLength() const {
    Rebuild();
    return samples_.empty() ? 0 : samples_.back().distance;
}

float CameraCart::ParamAt(float d) const {
    Rebuild();
    if (samples_.size() < 2) return 0;
    float length = samples_.back().distance;
    if (length <= 0) return 0;
    d = loop ? math::Repeat(d, length) : std::clamp(d, 0.0f, length);
    // Distances in the table never decrease, as the binary search requires.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), d,
                               [](const Sample& s, float value) { return s.distance < value; });
    if (it == samples_.begin()) return 0;
    if (it == samples_.end()) return samples_.back().param;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    float f = span > 0 ? (d - a.distance) / span : 0;
    // Example: straight segments of length 3 and 4 give samples (0, 0), (3, 1) and (7, 2).
    // Distance 5 falls halfway between the last two and gives param 1.5.
    return a.param + (b.param - a.param) * f;
}

Vec3 CameraCart::EvaluatePosition(float d) const { return Point(ParamAt(d)); }

Vec3 CameraCart::EvaluateTangent(float d) const {
    float length = pathLength();
    if (length <= 0) return transform().forward();
    float h = std::min(0.01f, length * 0.001f);
    float a = d - h, b = d + h;
    // At an open end the difference becomes one-sided. On a loop, ParamAt wraps both distances
    // instead.
    if (!loop) {
        a = std::max(0.0f, a);
        b = std::min(length, b);
    }
    Vec3 dir = EvaluatePosition(b) - EvaluatePosition(a);
    float len = glm::length(dir);
    return len > 1e-7f ? dir / len : transform().forward();
}

float CameraCart::distance() const {
    return positionUnits == PositionUnits::Normalized ? position * pathLength() : position;
}

void CameraCart::Advance(float seconds) {
    position += speed * seconds;
    float end = positionUnits == PositionUnits::Normalized ? 1.0f : pathLength();
    // In normalized units the bound is 1: on a loop, 0.95 plus 0.1 becomes 0.05. An end of 0 is
    // skipped, as there is no range to wrap or clamp to.
    if (end > 0) position = loop ? math::Repeat(position, end) : std::clamp(position, 0.0f, end);
    Place();
}

void CameraCart::Place() {
    if (waypoints_.empty()) return;
    float d = distance();
    if (faceAlongPath)
        transform().SetPositionAndRotation(EvaluatePosition(d), math::LookRotation(EvaluateTangent(d)));
    else
        transform().SetPosition(EvaluatePosition(d));
}

void CameraCart::Update() { Advance(Time::deltaTime()); }

}  // namespace engine
