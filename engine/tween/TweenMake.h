#pragma once
// Inside the tween library: how the shortcuts make tweens. Game code uses Tween.h.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine::tween::detail {

// A tween of a T property through a getter and a setter, registered with the running engine.
// Made for float, Vec2, Vec3, Vec4, Color and Quat.
template <class T>
Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, const T& to, float duration,
                const Object* target);

// Euler angles in degrees that take the short way round on each axis (unless relative).
Tween MakeShortestEulerTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to,
                             float duration, const Object* target);

// A float of its own going from `from` to `to`.
Tween MakeValueTween(float from, float to, float duration, std::function<void(float)> setter);

engine::Sequence MakeSequence();

}  // namespace engine::tween::detail
