#include "engine/core/Math.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < kEpsilon) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

namespace {
// The cosine and sine of half an angle. Most turns a pose makes are about one or two axes, so a
// zero angle skips the library call: cos 0 is exactly 1 and sin 0 is the zero itself, sign and
// all, the very values the calls would give.
void HalfTurn(float half, float& c, float& s) {
    if (half == 0) {
        c = 1;
        s = half;
        return;
    }
    c = std::cos(half);
    s = std::sin(half);
}
}  // namespace

// The product AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward()) written out:
// posing turns hundreds of bones a frame, and this takes three sin/cos pairs and no products.
Quat Euler(float x, float y, float z) {
    const float hx = glm::radians(x) * 0.5f, hy = glm::radians(y) * 0.5f, hz = glm::radians(z) * 0.5f;
    float cx, sx, cy, sy, cz, sz;
    HalfTurn(hx, cx, sx);
    HalfTurn(hy, cy, sy);
    HalfTurn(hz, cz, sz);
    return Quat(cy * cx * cz + sy * sx * sz,   // w
                cy * sx * cz + sy * cx * sz,   // x
                sy * cx * cz - cy * sx * sz,   // y
                cy * cx * sz - sy * sx * cz);  // z
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;  // keep 359.99998 from reading as "almost a turn"
    return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(q);
    // Row 1 (y of the transformed axes): m[0][1], m[1][1], m[2][1]; -sin(x) = m[2][1].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: looking straight up or down; fold z into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < kEpsilon) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) r = glm::cross(Vec3(1, 0, 0), f);  // forward parallel to up
    if (glm::length(r) < kEpsilon) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated right, up and forward axes
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < kEpsilon) return target;
    return current + d / dist * maxDelta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}
float InverseLerp(float a, float b, float v) {
    if (std::abs(b - a) < 1e-12f) return 0;
    return Clamp01((v - a) / (b - a));
}
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
    struct Named { std::string_view name; Color color; };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1}}, {"black", {0, 0, 0}}, {"red", {1, 0, 0}},   {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},  {"yellow", {1, 0.92f, 0.016f}}, {"clear", {0, 0, 0, 0}},
    };
    for (auto& n : kNames)
        if (text == n.name) return n.color;
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) return std::nullopt;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i / 2] = byte;
    }
    return Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
}

}  // namespace engine::math
