#pragma once
// Space helpers on top of glm. Axes are left-handed: y up, +z forward, +x right; angles are
// degrees. A rotation by a positive angle about +y turns +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

constexpr float kEpsilon = 1e-5f;

inline constexpr Vec3 Forward() { return {0, 0, 1}; }
inline constexpr Vec3 Right() { return {1, 0, 0}; }
inline constexpr Vec3 Up() { return {0, 1, 0}; }

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up leans toward `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
float Angle(const Quat& a, const Quat& b);

float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float LerpUnclamped(float a, float b, float t);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);

// "#RRGGBB" or "#RRGGBBAA" (and a few colour names); nullopt for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace math
}  // namespace engine
