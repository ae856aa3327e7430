// The shortcuts game code calls: transform tweens and named property tweens.
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenMake.h"

namespace engine::tween {
namespace {

using detail::MakeTween;

using Vec3Get = Vec3 (Transform::*)() const;
using Vec3Set = void (Transform::*)(const Vec3&);

// The member pointers choose the property, so one function serves position, local position and
// scale. The lambdas hold a raw pointer; passing t as the target too makes the core check its
// lifetime before it calls them, and lets DOKill find the tween.
Tween VectorTween(Transform& transform, Vec3Get get, Vec3Set set, const Vec3& to, float duration) {
    Transform* t = &transform;
    return MakeTween<Vec3>([t, get] { return (t->*get)(); }, [t, set](Vec3 v) { (t->*set)(v); }, to, duration, t);
}

// One axis moves; the others are read live, so other tweens and code may move them meanwhile.
Tween AxisTween(Transform& transform, Vec3Get get, Vec3Set set, int axis, float to, float duration) {
    Transform* t = &transform;
    return MakeTween<float>(
        [t, get, axis] { return (t->*get)()[axis]; },
        [t, get, set, axis](float v) {
            // The whole vector is read again just before writing: with (1, 2, 3), axis 1 and v = 5
            // this writes (1, 5, 3).
            Vec3 p = (t->*get)();
            p[axis] = v;
            (t->*set)(p);
        },
        to, duration, t);
}

// Two ways of turning: the Fast modes blend Euler angles from the current ones to the given ones,
// while the AxisAdd modes blend an added rotation from zero up to the given angles.
Tween RotateTween(Transform& transform, bool local, const Vec3& euler, float duration, RotateMode mode) {
    Transform* t = &transform;
    auto getRotation = [t, local] { return local ? t->localRotation() : t->rotation(); };
    auto setRotation = [t, local](const Quat& q) {
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    };
    switch (mode) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360: {
            auto get = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
            auto set = [setRotation](Vec3 e) { setRotation(math::Euler(e)); };
            // Fast moves each end angle to the nearest equivalent of its start: from 350 to 10
            // degrees it runs 20 degrees forward to 370, not 340 back.
            if (mode == RotateMode::Fast) return detail::MakeShortestEulerTween(get, set, euler, duration, t);
            // Here the angles are taken as given, so going from 0 to 720 makes two full turns.
            return MakeTween<Vec3>(get, set, euler, duration, t);
        }
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            // The angles added so far are the tweened value; the rotation it adds to is the one
            // the object has when the tween reads its start.
            auto base = std::make_shared<Quat>(1, 0, 0, 0);
            bool world = mode == RotateMode::WorldAxisAdd;
            // The getter has a side effect: it stores the current rotation in base and reports
            // zero as the start value. Getter and setter are separate function objects, so the
            // shared pointer is what lets the setter see the stored rotation.
            return MakeTween<Vec3>(
                [base, getRotation] {
                    *base = getRotation();
                    return Vec3(0);
                },
                [base, setRotation, world](Vec3 added) {
                    Quat delta = math::Euler(added);
                    // The order of the product chooses the axes. With delta on the left the turn
                    // is about the axes base is expressed in (those of the world, or of the parent
                    // for a local rotation); on the right it is about the object's own axes.
                    setRotation(world ? delta * *base : *base * delta);
                },
                euler, duration, t);
        }
    }
    // Reached only by a mode that no case names; no tween is registered then.
    return Tween();
}

// Blends the rotations themselves by slerp instead of going through Euler angles. Incremental
// loops have no effect here, since the core does not add up quaternions.
Tween QuaternionTween(Transform& transform, bool local, const Quat& to, float duration) {
    Transform* t = &transform;
    return MakeTween<Quat>([t, local] { return local ? t->localRotation() : t->rotation(); },
                           [t, local](Quat q) {
                               if (local)
                                   t->SetLocalRotation(q);
                               else
                                   t->SetRotation(q);
                           },
                           to, duration, t);
}

}  // namespace

Tween DOMove(Transform& t, const Vec3& to, float d) {
    return VectorTween(t, &Transform::position, &Transform::SetPosition, to, d);
}
// The number before the end value is the index into the vector: 0 for x, 1 for y, 2 for z. Because
// each axis has its own tween, X and Y can run together with different durations and eases.
Tween DOMoveX(Transform& t, float to, float d) { return AxisTween(t, &Transform::position, &Transform::SetPosition, 0, to, d); }
Tween DOMoveY(Transform& t, float to, float d) { return AxisTween(t, &Transform::position, &Transform::SetPosition, 1, to, d); }
Tween DOMoveZ(Transform& t, float to, float d) { return AxisTween(t, &Transform::position, &Transform::SetPosition, 2, to, d); }

Tween DOLocalMove(Transform& t, const Vec3& to, float d) {
    return VectorTween(t, &Transform::localPosition, &Transform::SetLocalPosition, to, d);
}
Tween DOLocalMoveX(Transform& t, float to, float d) {
    return AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, to, d);
}
Tween DOLocalMoveY(Transform& t, float to, float d) {
    return AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, to, d);
}
Tween DOLocalMoveZ(Transform& t, float to, float d) {
    return AxisTween(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, to, d);
}

Tween DORotate(Transform& t, const Vec3& euler, float d, RotateMode mode) { return RotateTween(t, false, euler, d, mode); }
Tween DOLocalRotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    return RotateTween(t, true, euler, d, mode);
}
Tween DORotateQuaternion(Transform& t, const Quat& to, float d) { return QuaternionTween(t, false, to, d); }
Tween DOLocalRotateQuaternion(Transform& t, const Quat& to, float d) { return QuaternionTween(t, true, to, d); }

Tween DOScale(Transform& t, const Vec3& to, float d) {
    return VectorTween(t, &Transform::localScale, &Transform::SetLocalScale, to, d);
}
// Vec3(to) fills all three components, so the end is a uniform scale even when the current one is
// not.
Tween DOScale(Transform& t, float to, float d) { return DOScale(t, Vec3(to), d); }
Tween DOScaleX(Transform& t, float to, float d) { return AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 0, to, d); }
Tween DOScaleY(Transform& t, float to, float d) { return AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 1, to, d); }
Tween DOScaleZ(Transform& t, float to, float d) { return AxisTween(t, &Transform::localScale, &Transform::SetLocalScale, 2, to, d); }

// Matches by target pointer, so it also reaches tweens made with To() or DOFade() that were given
// this transform as target. Returns how many tweens matched.
int DOKill(Transform& t, bool complete) { return KillTweensOf(&t, complete); }

// The target is not what gets tweened: it gives the tween a lifetime to follow and a key to be
// found by. With a null target nothing stops the tween when the captured objects go away, so the
// functions must stay callable while it runs.
Tween To(FloatGetter g, FloatSetter s, float to, float d, const Object* target) {
    return MakeTween<float>(std::move(g), std::move(s), to, d, target);
}
Tween To(Vec2Getter g, Vec2Setter s, const Vec2& to, float d, const Object* target) {
    return MakeTween<Vec2>(std::move(g), std::move(s), to, d, target);
}
Tween To(Vec3Getter g, Vec3Setter s, const Vec3& to, float d, const Object* target) {
    return MakeTween<Vec3>(std::move(g), std::move(s), to, d, target);
}
Tween To(Vec4Getter g, Vec4Setter s, const Vec4& to, float d, const Object* target) {
    return MakeTween<Vec4>(std::move(g), std::move(s), to, d, target);
}
Tween To(ColorGetter g, ColorSetter s, const Color& to, float d, const Object* target) {
    return MakeTween<Color>(std::move(g), std::move(s), to, d, target);
}
Tween ToQuaternion(QuatGetter g, QuatSetter s, const Quat& to, float d, const Object* target) {
    return MakeTween<Quat>(std::move(g), std::move(s), to, d, target);
}

Tween DOColor(const Object* target, ColorGetter g, ColorSetter s, const Color& to, float d) {
    return MakeTween<Color>(std::move(g), std::move(s), to, d, target);
}

Tween DOFade(const Object* target, ColorGetter g, ColorSetter s, float alpha, float d) {
    // Both lambdas need the getter, one for the start value and one for each write, so they share
    // a single copy.
    auto get = std::make_shared<ColorGetter>(std::move(g));
    return MakeTween<float>([get] { return (*get)().a; },
                            [get, s = std::move(s)](float a) {
                                // Reads the live colour and replaces just its alpha, so red, green
                                // and blue may be changed by other code during the fade: (1, 0.5,
                                // 0, 1) with a = 0.25 is written as (1, 0.5, 0, 0.25).
                                Color c = (*get)();
                                c.a = a;
                                s(c);
                            },
                            alpha, d, target);
}

// Here the property is the alpha itself, so nothing has to be read back before writing.
Tween DOFade(const Object* target, FloatGetter g, FloatSetter s, float alpha, float d) {
    return MakeTween<float>(std::move(g), std::move(s), alpha, d, target);
}
Tween DOFillAmount(const Object* target, FloatGetter g, FloatSetter s, float to, float d) {
    return MakeTween<float>(std::move(g), std::move(s), to, d, target);
}
Tween DOFloat(const Object* target, FloatGetter g, FloatSetter s, float to, float d) {
    return MakeTween<float>(std::move(g), std::move(s), to, d, target);
}
Tween DOAnchorPos(const Object* target, Vec2Getter g, Vec2Setter s, const Vec2& to, float d) {
    return MakeTween<Vec2>(std::move(g), std::move(s), to, d, target);
}

namespace {
// The Vec2 counterpart of AxisTween, built on caller-supplied functions: the other axis is read
// live at each write and goes back unchanged.
Tween AnchorAxis(const Object* target, Vec2Getter g, Vec2Setter s, int axis, float to, float d) {
    auto get = std::make_shared<Vec2Getter>(std::move(g));
    return MakeTween<float>([get, axis] { return (*get)()[axis]; },
                            [get, axis, s = std::move(s)](float v) {
                                Vec2 p = (*get)();
                                p[axis] = v;
                                s(p);
                            },
                            to, d, target);
}
}  // namespace

Tween DOAnchorPosX(const Object* target, Vec2Getter g, Vec2Setter s, float to, float d) {
    return AnchorAxis(target, std::move(g), std::move(s), 0, to, d);
}
Tween DOAnchorPosY(const Object* target, Vec2Getter g, Vec2Setter s, float to, float d) {
    return AnchorAxis(target, std::move(g), std::move(s), 1, to, d);
}

// Start and end are both known, so no property is read. There is no target either: the tween is
// stopped through its handle or an id, unless SetTarget gives it one.
Tween Float(float from, float to, float d, FloatSetter onUpdate) {
    return detail::MakeValueTween(from, to, d, std::move(onUpdate));
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The interval sets the timeline's end to the delay and the callback is placed there: a delay
    // of 2 gives a callback at 2 s. A negative delay counts as 0. Inside this namespace Sequence
    // is also the name of the function below, so the class is written engine::Sequence.
    engine::Sequence s = detail::MakeSequence();
    s.AppendInterval(delay).AppendCallback(std::move(callback)).SetUpdate(ignoreTimeScale);
    return s;
}

engine::Sequence Sequence() { return detail::MakeSequence(); }

// This and the calls below go to the running engine's manager, which visits tweens outside
// sequences only. A tween nested in a sequence is not matched by its own target or id; the
// sequence needs one itself.
int KillTweensOf(const Object* target, bool complete) { return Engine::Get().tweens().KillTweensOf(target, complete); }
int KillById(const TweenId& id, bool complete) { return Engine::Get().tweens().KillById(id, complete); }
int CompleteTweensOf(const Object* target) { return Engine::Get().tweens().CompleteTweensOf(target); }
bool IsTweening(const Object* target, bool onlyPlaying) {
    return Engine::Get().tweens().IsTweening(target, onlyPlaying);
}
void KillAll(bool complete) { Engine::Get().tweens().KillAll(complete); }

}  // namespace engine::tween
