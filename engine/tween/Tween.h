#pragma once
// Tweens and sequences: a value driven from where it is to where it should be over time.
//
//   using namespace engine;
//   tween::DOMove(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Sequence s = tween::Sequence();
//   s.Append(tween::DOScale(t, 1.2f, 0.1f)).Append(tween::DOScale(t, 1.0f, 0.1f)).SetLoops(-1);
//
// What the game relies on:
// - A tween plays at once and reads its start value when it starts playing (its first update
//   after its delay), not when it is made: two tweens made in one frame on one property, the
//   second delayed, chain.
// - A tween dies with its target object, silently: no setter call and no callback once the
//   object is gone. Transform shortcuts target the transform; the generic ones take a target.
//   A sequence dies the same way when its own target or any tween inside it loses its target.
// - Tweens use TweenSettings::defaultEase (OutQuad) unless SetEase says otherwise; sequences
//   default to Linear so that the tweens inside keep their own eases.
// - Callbacks run one by one; a failure in one is logged with the target's name and the other
//   tweens go on. Tweens made during an update start advancing on the next frame; killed tweens
//   leave the manager after the pass.
// - A handle is a small shared reference: it stays safe to call after its tween has ended (every
//   call is then ignored and IsActive() is false). An empty handle ignores every call as well.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

enum class LoopType : std::uint8_t {
    Restart,      // each loop jumps back to the start
    Yoyo,         // every other loop plays backwards (the ease is played backwards too)
    Incremental,  // each loop continues from where the last one ended (sequences and quaternion
                  // rotations: as Restart)
};

enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way to the given angles, never more than 180° per axis
    FastBeyond360,  // straight from the current angles to the given ones, whole turns included
    WorldAxisAdd,   // adds the given angles about the world axes
    LocalAxisAdd,   // adds the given angles about the object's own axes
};

// Project-wide defaults, read when a tween is made.
struct TweenSettings {
    static inline Ease defaultEase = Ease::OutQuad;
    static inline LoopType defaultLoopType = LoopType::Restart;
    static inline bool defaultAutoKill = true;
};

// What SetId accepts: a number, a string or an address.
class TweenId {
public:
    TweenId() = default;
    template <class I> requires std::is_integral_v<I>
    TweenId(I value) : value_(static_cast<std::int64_t>(value)) {}
    TweenId(std::string value) : value_(std::move(value)) {}
    TweenId(std::string_view value) : value_(std::string(value)) {}
    TweenId(const char* value) : value_(std::string(value)) {}
    TweenId(const void* value) : value_(value) {}
    bool empty() const { return value_.index() == 0; }
    bool operator==(const TweenId& other) const = default;

private:
    std::variant<std::monostate, std::int64_t, std::string, const void*> value_;
};

namespace tween::detail {
class TweenCore;
}

// What every tween and sequence handle can be asked and told.
class TweenBase {
public:
    TweenBase() = default;
    explicit TweenBase(std::shared_ptr<tween::detail::TweenCore> core) : core_(std::move(core)) {}

    // True when the handle refers to a tween (alive or not).
    explicit operator bool() const { return core_ != nullptr; }
    bool operator==(const TweenBase& other) const { return core_ == other.core_; }

    bool IsActive() const;     // not killed
    bool IsPlaying() const;    // active, not paused and not complete (a delay counts as playing)
    bool IsComplete() const;
    bool IsStarted() const;    // its delay is over and it has read its start values
    bool IsNested() const;     // inside a sequence
    // Time played after the delay; with loops, the time of the whole run so far.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop (speed-based tweens know theirs once started); with loops, of the
    // whole run (infinity for endless loops).
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    const Object* target() const;
    TweenId id() const;

    // Ends it; with `complete` it first jumps to its end (firing OnComplete). Fires OnKill.
    // Ignored for a tween inside a sequence: control the sequence instead.
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete (then dies unless SetAutoKill(false)). An endless
    // tween ends at the end of its current loop.
    void Complete();
    void TogglePause();

    // For the library.
    tween::detail::TweenCore* core() const { return core_.get(); }
    const std::shared_ptr<tween::detail::TweenCore>& shared() const { return core_; }

protected:
    std::shared_ptr<tween::detail::TweenCore> core_;
};

// The fluent part, shared by tweens and sequences; every call returns the same handle.
template <class Self>
class TweenApi : public TweenBase {
public:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<tween::detail::TweenCore> core) : TweenBase(std::move(core)) {}
    explicit TweenApi(const TweenBase& other) : TweenBase(other) {}

    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshootOrAmplitude);
    Self& SetEase(Ease ease, float amplitude, float period);
    Self& SetEase(EaseFunction ease);
    Self& SetEase(const EaseCurve& curve);
    Self& SetDelay(float seconds);
    // -1 loops forever; 0 counts as 1.
    Self& SetLoops(int loops);
    Self& SetLoops(int loops, LoopType type);
    // The duration becomes a speed (units, or degrees, per second); the real duration comes
    // from the distance when the tween starts. Ignored inside sequences.
    Self& SetSpeedBased(bool speedBased = true);
    // The end value becomes start + the given value, taken when the tween starts.
    Self& SetRelative(bool relative = true);
    // Plays on unscaled time: goes on at timeScale 0.
    Self& SetUpdate(bool ignoreTimeScale);
    Self& SetAutoKill(bool autoKill = true);
    Self& SetId(TweenId id);
    // The object whose death kills this tween (shortcuts set it already).
    Self& SetTarget(const Object* target);
    // Plays from the given value to the current one. The current value is read now and the
    // target jumps to the given value now, so a delayed intro does not show the end first.
    Self& From(bool relative = false);
    // Plays from `value` to the given end value; jumps there now unless told not to.
    Self& From(float value, bool setImmediately = true);
    Self& From(const Vec2& value, bool setImmediately = true);
    Self& From(const Vec3& value, bool setImmediately = true);
    Self& From(const Vec4& value, bool setImmediately = true);
    Self& From(const Color& value, bool setImmediately = true);
    Self& From(const Quat& value, bool setImmediately = true);

    Self& OnStart(std::function<void()> callback);         // once, when it starts playing
    Self& OnUpdate(std::function<void()> callback);        // each update after the delay
    Self& OnStepComplete(std::function<void()> callback);  // each loop's end
    Self& OnComplete(std::function<void()> callback);      // once, at the end
    Self& OnKill(std::function<void()> callback);          // when it dies (not with its target)

    Self& Pause();
    Self& Play();
    // Back to the start values (not read again) and plays from the beginning.
    Self& Restart(bool includeDelay = true);
    // Back to the start values, paused.
    Self& Rewind();

protected:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenApi<Tween> {
public:
    Tween() = default;
    Tween(const TweenBase& other) : TweenApi(other) {}  // also takes a Sequence
    explicit Tween(std::shared_ptr<tween::detail::TweenCore> core) : TweenApi(std::move(core)) {}
};

// A timeline of tweens and callbacks. Tweens put into it belong to it: they play when the
// sequence reaches them (reading their start values then), and die with it.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;  // empty; tween::Sequence() makes one
    explicit Sequence(std::shared_ptr<tween::detail::TweenCore> core) : TweenApi(std::move(core)) {}

    // Adds at the end.
    Sequence& Append(const TweenBase& tween);
    // Adds at the start time of the last tween added by Append, Prepend or Insert.
    Sequence& Join(const TweenBase& tween);
    Sequence& Insert(float atSeconds, const TweenBase& tween);
    // Adds at the start, moving everything else later.
    Sequence& Prepend(const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Callbacks fire once per loop when the sequence passes their time, in time order, however
    // large the frame step.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
};

// Owns every tween of the running engine; the engine advances it once a frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween; called once a frame after routines resume.
    void Advance(float scaledDelta, float unscaledDelta);
    void KillAll(bool complete = false);

    // These act on tweens that are not inside a sequence, and return how many they touched.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillById(const TweenId& id, bool complete = false);
    int CompleteTweensOf(const Object* target);
    int PauseTweensOf(const Object* target);
    int PlayTweensOf(const Object* target);
    // An active tween targets it (with `onlyPlaying`, one that is not paused or complete).
    bool IsTweening(const Object* target, bool onlyPlaying = false) const;
    int ActiveCount() const;                        // tweens not inside a sequence and not killed

    // Takes a new tween; used by the library.
    void Add(std::shared_ptr<tween::detail::TweenCore> core);

private:
    template <class F> int ForEachRoot(F&& visit) const;
    void Compact();

    std::vector<std::shared_ptr<tween::detail::TweenCore>> tweens_;   // creation order
    std::vector<std::shared_ptr<tween::detail::TweenCore>> pending_;  // made during Advance
    bool advancing_ = false;
};

namespace tween {

using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using Vec2Getter = std::function<Vec2()>;
using Vec2Setter = std::function<void(Vec2)>;
using Vec3Getter = std::function<Vec3()>;
using Vec3Setter = std::function<void(Vec3)>;
using Vec4Getter = std::function<Vec4()>;
using Vec4Setter = std::function<void(Vec4)>;
using ColorGetter = std::function<Color()>;
using ColorSetter = std::function<void(Color)>;
using QuatGetter = std::function<Quat()>;
using QuatSetter = std::function<void(Quat)>;

// Transform shortcuts; their target is the transform.
Tween DOMove(Transform& transform, const Vec3& to, float duration);
Tween DOMoveX(Transform& transform, float to, float duration);
Tween DOMoveY(Transform& transform, float to, float duration);
Tween DOMoveZ(Transform& transform, float to, float duration);
Tween DOLocalMove(Transform& transform, const Vec3& to, float duration);
Tween DOLocalMoveX(Transform& transform, float to, float duration);
Tween DOLocalMoveY(Transform& transform, float to, float duration);
Tween DOLocalMoveZ(Transform& transform, float to, float duration);
Tween DORotate(Transform& transform, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& transform, const Quat& to, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, const Quat& to, float duration);
Tween DOScale(Transform& transform, const Vec3& to, float duration);
Tween DOScale(Transform& transform, float to, float duration);
Tween DOScaleX(Transform& transform, float to, float duration);
Tween DOScaleY(Transform& transform, float to, float duration);
Tween DOScaleZ(Transform& transform, float to, float duration);
// Kills the tweens that target the transform.
int DOKill(Transform& transform, bool complete = false);

// Any property through a getter and a setter; `target`'s death kills the tween.
Tween To(FloatGetter getter, FloatSetter setter, float to, float duration, const Object* target = nullptr);
Tween To(Vec2Getter getter, Vec2Setter setter, const Vec2& to, float duration, const Object* target = nullptr);
Tween To(Vec3Getter getter, Vec3Setter setter, const Vec3& to, float duration, const Object* target = nullptr);
Tween To(Vec4Getter getter, Vec4Setter setter, const Vec4& to, float duration, const Object* target = nullptr);
Tween To(ColorGetter getter, ColorSetter setter, const Color& to, float duration, const Object* target = nullptr);
// Rotations take the shortest arc.
Tween ToQuaternion(QuatGetter getter, QuatSetter setter, const Quat& to, float duration,
                   const Object* target = nullptr);

// Named forms of the above for UI and materials (the getter/setter reach the property).
Tween DOColor(const Object* target, ColorGetter getter, ColorSetter setter, const Color& to, float duration);
// Only the alpha of a colour moves; the rest is read live.
Tween DOFade(const Object* target, ColorGetter getter, ColorSetter setter, float alpha, float duration);
// A bare alpha (a canvas group's).
Tween DOFade(const Object* target, FloatGetter getter, FloatSetter setter, float alpha, float duration);
Tween DOFillAmount(const Object* target, FloatGetter getter, FloatSetter setter, float to, float duration);
Tween DOFloat(const Object* target, FloatGetter getter, FloatSetter setter, float to, float duration);
Tween DOAnchorPos(const Object* target, Vec2Getter getter, Vec2Setter setter, const Vec2& to, float duration);
Tween DOAnchorPosX(const Object* target, Vec2Getter getter, Vec2Setter setter, float to, float duration);
Tween DOAnchorPosY(const Object* target, Vec2Getter getter, Vec2Setter setter, float to, float duration);

// A value of its own from `from` to `to`, handed to `onUpdate` each update.
Tween Float(float from, float to, float duration, FloatSetter onUpdate);
// Calls `callback` once after `delay` seconds; by default on unscaled time, like UI waits.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

// A new, empty sequence (it plays at once, so fill it in the same frame).
engine::Sequence Sequence();

// On the running engine's manager.
int KillTweensOf(const Object* target, bool complete = false);
int KillById(const TweenId& id, bool complete = false);
int CompleteTweensOf(const Object* target);
bool IsTweening(const Object* target, bool onlyPlaying = false);
void KillAll(bool complete = false);

}  // namespace tween
}  // namespace engine
