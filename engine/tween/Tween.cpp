/*
 * Runs tweens and sequences: shared core objects that game code steers through handles and that
 * TweenManager advances. Advance calls Step on the playing roots, Step calls Seek, and Seek turns
 * elapsed time into a loop and a position, applies the value and fires callbacks. A sequence seeks
 * its children itself, so the manager skips a core that has a parent. A callback may kill, restart
 * or complete the tween being run; the root's stamp, checked through Guard, then ends the outdated
 * pass. Start value and loop length are fixed at the first Seek past the delay.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenMake.h"

namespace engine {
namespace tween::detail {

// Run-time tag of a value's type. FromValue receives a void pointer through a virtual call and
// compares this tag before it casts.
enum class ValueKind : std::uint8_t { Float, Vec2, Vec3, Vec4, Color, Quat };

namespace {

// Frame times are floats summed over many frames; anything this close to a boundary is on it,
// so that sixty steps of 1/60 s end a one-second tween on the sixtieth frame.
constexpr double kEps = 1e-5;
// NaN can stand for "not given" because no real overshoot or amplitude equals it; tween::Evaluate
// tests for it with isnan.
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

void Report(const Object* context, const char* what, std::exception_ptr error) noexcept {
    if (Engine::Exists()) {
        Engine::Get().ReportFailure(context, what, error);
        return;
    }
    // Without an engine the failure goes to the log. Whatever is not a std::exception, and a
    // failure of the logging itself, ends in the outer catch, since an exception leaving this
    // noexcept function would terminate the program.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(Log::Join(what, " failed: ", e.what()));
        }
    } catch (...) {
    }
}

// Runs one piece of game code; a failure is reported and contained. True when it succeeded.
template <class F>
bool Guarded(const Object* context, const char* what, F&& body) noexcept {
    // Containing the exception here lets the other tweens of the frame go on when one callback
    // throws. Getters and setters use the result to mark their tween broken.
    try {
        body();
        return true;
    } catch (...) {
        Report(context, what, std::current_exception());
        return false;
    }
}

// How each kind of value is blended, measured and added.
template <class T> struct Values;

template <> struct Values<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    // Written with two products so that t = 1 gives exactly b; a + (b - a) * t can miss it by a
    // rounding error.
    static float Lerp(float a, float b, float t) { return a * (1 - t) + b * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, double k) { return a * static_cast<float>(k); }
    static float Distance(float a, float b) { return std::abs(b - a); }
};

template <glm::length_t N, glm::qualifier Q> struct Values<glm::vec<N, float, Q>> {
    using V = glm::vec<N, float, Q>;
    static constexpr ValueKind kind = N == 2 ? ValueKind::Vec2 : N == 3 ? ValueKind::Vec3 : ValueKind::Vec4;
    static V Lerp(const V& a, const V& b, float t) { return a * (1 - t) + b * t; }
    static V Add(const V& a, const V& b) { return a + b; }
    static V Sub(const V& a, const V& b) { return a - b; }
    static V Scale(const V& a, double k) { return a * static_cast<float>(k); }
    static float Distance(const V& a, const V& b) { return glm::length(b - a); }
};

template <> struct Values<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    // Channels are not clamped, so an ease that overshoots can produce values below 0 or above 1.
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {Values<float>::Lerp(a.r, b.r, t), Values<float>::Lerp(a.g, b.g, t),
                Values<float>::Lerp(a.b, b.b, t), Values<float>::Lerp(a.a, b.a, t)};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(const Color& a, double k) {
        float f = static_cast<float>(k);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
    // Alpha counts like the other channels, so a speed-based fade of alpha from 0 to 1 covers a
    // distance of 1.
    static float Distance(const Color& a, const Color& b) {
        float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
        return std::sqrt(r * r + g * g + bl * bl + al * al);
    }
};

template <> struct Values<Quat> {
    static constexpr ValueKind kind = ValueKind::Quat;
    static Quat Lerp(const Quat& a, const Quat& b, float t) {
        // The ends are returned as they are. Slerp takes the shorter arc and may give the negated
        // quaternion at t = 1, which is the same rotation in different numbers.
        if (t == 0) return a;
        if (t == 1) return b;
        return glm::slerp(a, b, t);
    }
    // Relative rotations compose; incremental loops do not apply to rotations given as quaternions.
    static Quat Add(const Quat& a, const Quat& b) { return a * b; }
    static float Distance(const Quat& a, const Quat& b) { return math::Angle(a, b); }
};

// Values<Quat> has no Sub or Scale, so code that needs them is cut out at compile time under this
// flag.
template <class T> constexpr bool kAdditive = !std::is_same_v<T, Quat>;

// Works on each axis separately and may leave the 0 to 360 range: from 350 to 10 the result is
// 370, so a plain blend takes the 20 degree way.
Vec3 ShortWay(const Vec3& from, const Vec3& to) {
    return from + Vec3(math::DeltaAngle(from.x, to.x), math::DeltaAngle(from.y, to.y),
                       math::DeltaAngle(from.z, to.z));
}

}  // namespace

// A finished tween stays on its last loop at full length rather than on the next one at 0: three
// loops of 2 s end as loop 2, pos 2.
struct LoopState {
    std::int64_t loop = 0;  // the loop being played
    double pos = 0;         // seconds into it
    bool complete = false;
};

class TweenCore;

// A pass over a tween stops as soon as one of its callbacks kills, restarts or completes the
// tween at the root, or destroys a target inside it: what is left belongs to the newer state.
struct Guard {
    TweenCore* root;
    // The root's stamp when the pass began. Nested tweens receive the same Guard, so a change to
    // the outermost tween stops work at every depth.
    std::uint32_t stamp;
    bool ok() const;
};

// State and control shared by single values and sequences. A core begins active and playing,
// becomes started at the first Seek past its delay, and may complete. Once killed it stays
// inactive for good: Restart and Rewind return early on it.
class TweenCore {
public:
    // The defaults are copied at creation, so changing TweenSettings later leaves existing tweens
    // alone. A sequence begins Linear whatever the default is, because its ease warps the time of
    // the whole timeline.
    explicit TweenCore(bool sequence)
        : isSequence(sequence),
          loopType(TweenSettings::defaultLoopType),
          ease(sequence ? Ease::Linear : TweenSettings::defaultEase),
          autoKill(TweenSettings::defaultAutoKill) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    const bool isSequence;

    float delay = 0;
    float duration = 0;  // one loop; a speed for speed-based tweens until they start
    int loops = 1;       // -1: endless
    LoopType loopType;
    Ease ease;
    EaseFunction customEase;
    float overshoot = kUnset;
    float period = 0;
    bool speedBased = false;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool autoKill;
    TweenId id;
    const Object* target = nullptr;
    // Shared with the target and kept past its destruction, so alive can still be read when the
    // target pointer must no longer be followed.
    std::shared_ptr<Lifetime> targetLife;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    bool active = true;
    bool playing = true;
    bool started = false;
    bool broken = false;          // its getter or setter failed: it leaves the property alone
    // Tested for null but not followed, and not cleared again: a tween that has joined a sequence
    // stays nested.
    TweenCore* parent = nullptr;  // the sequence that owns it
    double elapsed = 0;           // its own time, delay included
    double loopDuration = 0;      // seconds per loop, fixed when it starts
    LoopState state;
    std::uint32_t stamp = 0;      // bumped by kill, restart and complete

    // A tween without a target counts as alive.
    bool TargetAlive() const { return !targetLife || targetLife->alive; }
    // The object to name in a failure report, or null once it is destroyed, so that reporting does
    // not touch a dead object.
    const Object* Context() const { return target && TargetAlive() ? target : nullptr; }
    virtual bool TreeAlive() const { return TargetAlive(); }
    // Seconds of one loop as laid out before it starts.
    virtual double PlannedLoop() const { return duration; }
    // The stretch a sequence gives it: delay and every loop (an endless one plays once there).
    double Span() const { return delay + PlannedLoop() * std::max(loops, 1); }

    // Turns seconds since the end of the delay into loop and position. With 2 s loops and loops =
    // 3, run = 5 gives loop 2, pos 1, and run = 6 is complete.
    LoopState Split(double run) const {
        const double d = loopDuration;
        if (run < 0) run = 0;
        // A loop of no length would divide by zero below. It completes at once, even when set to
        // endless.
        if (d <= kEps) return {loops > 0 ? loops - 1 : 0, d, true};
        if (loops > 0 && run >= d * loops - kEps) return {loops - 1, d, true};
        // The tolerance moves a run just short of a boundary into the next loop: with d = 1,
        // 0.999995 becomes loop 1, and the clamp turns its slightly negative position into 0.
        double whole = std::floor((run + kEps) / d);
        return {static_cast<std::int64_t>(whole), std::clamp(run - whole * d, 0.0, d), false};
    }

    // Loops count from 0, so under Yoyo loops 1, 3 and so on run backwards.
    bool IsBackwardLoop(std::int64_t loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }

    float EaseAt(float t) const {
        // A custom ease takes precedence over the enum value, which is why SetEase(Ease) has to
        // clear it.
        if (customEase) return customEase(t);
        return tween::Evaluate(ease, t, overshoot, period);
    }

    bool Call(const std::function<void()>& callback, const char* what, const Guard& guard) {
        // A callback that throws is reported and the pass goes on. The guard is checked even when
        // no callback is set, and false tells the caller to leave its pass without touching any
        // more state.
        if (callback) Guarded(Context(), what, [&] { callback(); });
        return guard.ok();
    }

    // Moves its own time to `to` (delay included): applies values and, unless silent, fires
    // its callbacks. Moving back happens only inside a sequence.
    virtual void Seek(double to, const Guard& guard, bool silent) = 0;
    // Back to the start values without callbacks.
    virtual void RewindSilently() = 0;
    // A new pass of an enclosing sequence: its callbacks may fire again.
    virtual void ResetPass() {}
    // Virtual so that a sequence takes its children down with it.
    virtual void Deactivate() {
        active = false;
        playing = false;
    }
    virtual void FromCurrent(bool /*relative*/) {}
    virtual bool FromValue(ValueKind /*kind*/, const void* /*value*/, bool /*setImmediately*/) { return false; }

    // ---- control of a tween that is not inside a sequence --------------------------------

    void Step(float dt) {
        // Remembers the stamp before any game code runs; the checks after Seek compare against it.
        Guard guard{this, stamp};
        Seek(elapsed + dt, guard, false);
        if (!active) return;
        // When a target was destroyed during the pass the tween ends without OnKill, since that
        // callback may use the lost object.
        if (!TreeAlive()) {
            KillSilently();
            return;
        }
        // A failed getter or setter ends the tween, and OnKill still runs. The flag of a nested
        // tween is not looked at here, so its sequence plays on while that one property is left
        // alone.
        if (broken) {
            Kill(false);
            return;
        }
        if (stamp != guard.stamp) return;  // a callback restarted or completed it
        // With autoKill off the tween stays active but stopped, ready for Restart or Rewind.
        if (state.complete) {
            playing = false;
            if (autoKill) Kill(false);
        }
    }

    void Kill(bool complete) {
        if (!active) return;
        if (complete) {
            CompleteNow();
            // CompleteNow may already have killed the tween through autoKill; without this check
            // OnKill would run twice.
            if (!active) return;
        }
        const bool alive = TreeAlive();
        // The tween is inactive before OnKill runs, so a Kill call from inside the callback
        // returns at once. Children of a sequence are only deactivated, and their own OnKill does
        // not run.
        ++stamp;
        Deactivate();
        if (alive && onKill) Guarded(Context(), "tween OnKill", [&] { onKill(); });
    }

    void KillSilently() {
        if (!active) return;
        ++stamp;
        Deactivate();
    }

    void CompleteNow() {
        if (!active) return;
        if (!TreeAlive()) {
            KillSilently();
            return;
        }
        if (!state.complete) {
            // The new stamp ends any pass already under way, for instance when a callback of this
            // tween calls Complete, and the guard then watches over the new pass.
            const std::uint32_t mine = ++stamp;
            Guard guard{this, mine};
            if (!started) {
                // The first Seek goes just to the end of the delay. It fixes the start value and
                // loopDuration, which the Seek to the end needs to compute its time.
                Seek(std::max(elapsed, static_cast<double>(delay)), guard, false);
                if (!guard.ok()) return;
            }
            if (!state.complete) {
                const int saved = loops;
                // An endless tween has no end to seek to, so it finishes the loop it is in: during
                // loop 3 the count becomes 4 for this one Seek and is then put back.
                if (loops < 0) loops = static_cast<int>(std::min<std::int64_t>(state.loop + 1, INT_MAX));
                // Seeking through the remaining time, instead of jumping, fires the loop callbacks
                // and sequence items on the way.
                Seek(delay + loopDuration * loops + kEps, guard, false);
                loops = saved;
                if (!guard.ok()) return;
            }
        }
        if (!active) return;
        if (!TreeAlive()) {
            KillSilently();
            return;
        }
        playing = false;
        if (autoKill) Kill(false);
    }

    void Restart(bool includeDelay) {
        if (!active) return;
        ++stamp;
        // The started flag is kept, so start and end values are not read again and OnStart does
        // not fire a second time.
        if (started) RewindSilently();
        // Without the delay, its own time begins where the delay ends.
        elapsed = includeDelay ? 0 : delay;
        state = {};
        playing = true;
    }

    void Rewind() {
        // Ends in the same place as Restart with the delay, but paused until Play.
        if (!active) return;
        ++stamp;
        if (started) RewindSilently();
        elapsed = 0;
        state = {};
        playing = false;
    }
};

// TreeAlive covers a sequence's children too, so destroying the target of any one of them stops
// the whole pass.
bool Guard::ok() const { return root->active && root->stamp == stamp && root->TreeAlive(); }

// ---- a single value ---------------------------------------------------------------------------

template <class T>
class Tweener final : public TweenCore {
public:
    Tweener() : TweenCore(false) {}

    // Called when the tween starts, or earlier by From(); it stays empty where both ends are
    // given. The setter runs at each applied position.
    std::function<T()> getter;
    std::function<void(T)> setter;
    T given{};  // the value passed in: the end, or the change when relative
    T start{};
    T end{};
    // Set when From() or MakeValueTween has already supplied the value, so that ReadStart leaves
    // it as it is.
    bool startFixed = false;
    bool endFixed = false;
    bool shortestAngles = false;  // Euler angles: the short way round

    void Seek(double to, const Guard& guard, bool silent) override {
        const double from = elapsed;
        elapsed = to;
        if (to < delay - kEps) {
            if (started && from >= delay - kEps) {  // played back into its delay
                state = {};
                Apply();
            }
            // During the delay nothing is applied and no callback fires, OnUpdate included.
            return;
        }
        const bool first = !started;
        if (first) {
            started = true;
            // Read now rather than at creation, so a tween that waited in a delay or in a sequence
            // begins from the value the property has by then.
            ReadStart();
            loopDuration = duration;
            // Turns a speed into seconds once the distance is known: from 2 to 12 at speed 5 takes
            // 10 / 5 = 2 s. A speed of 0 gives a loop of no length, which jumps to its end.
            if (speedBased && !parent)
                loopDuration = duration > 0 ? Values<T>::Distance(start, end) / duration : 0;
        }
        const LoopState before = state;
        state = Split(to - delay);
        // OnStart fires before the first value is written and OnUpdate after each write, so
        // OnUpdate sees the new value.
        if (first && !silent && !Call(onStart, "tween OnStart", guard)) return;
        Apply();
        if (silent) return;
        if (!Call(onUpdate, "tween OnUpdate", guard)) return;
        if (to < from) return;  // inside a sequence playing backwards: no loop events
        const bool finishing = state.complete && !before.complete;
        // One call for each loop ended in this step, even when a long frame covers several. The
        // last loop does not raise state.loop, hence the extra 1: three loops finished in one step
        // give 2 - 0 + 1 = 3 calls.
        for (std::int64_t steps = state.loop - before.loop + (finishing ? 1 : 0); steps > 0; --steps)
            if (!Call(onStepComplete, "tween OnStepComplete", guard)) return;
        if (finishing) Call(onComplete, "tween OnComplete", guard);
    }

    void RewindSilently() override {
        elapsed = 0;
        // A tween that has not started has changed nothing through Seek, so there is no start
        // value to put back.
        if (!started) return;
        state = {};
        Apply();
    }

    void FromCurrent(bool rel) override {
        if (started) return;
        T current{};
        if (!Read(current)) return;
        rel = rel || relative;
        // Swaps the direction: the current value becomes the end and the given one the start. At
        // 10 with a given 3 it runs from 3 to 10, or from 13 to 10 when relative.
        end = current;
        start = rel ? Values<T>::Add(current, given) : given;
        if constexpr (std::is_same_v<T, Vec3>)
            if (shortestAngles && !rel) start = ShortWay(end, start);
        startFixed = endFixed = true;
        // The start value is shown at once, so the property does not stay at its end value until
        // the tween begins.
        Set(start);
    }

    bool FromValue(ValueKind kind, const void* value, bool setImmediately) override {
        // Too late to change the start, so the call is ignored. False is kept for a value of the
        // wrong type.
        if (started) return true;
        if (kind == Values<T>::kind) {
            start = *static_cast<const T*>(value);
        } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
            if (kind != ValueKind::Float) return false;
            // One number fills all components: 2 becomes (2, 2, 2) for a Vec3.
            start = T(*static_cast<const float*>(value));  // a uniform value, as for scale
        } else {
            return false;
        }
        // The end stays open and is worked out in ReadStart, so a relative tween adds its change
        // to this start value.
        startFixed = true;
        if (setImmediately) Set(start);
        return true;
    }

private:
    bool Read(T& out) {
        if (broken || !getter || !TargetAlive() || !Guarded(Context(), "tween getter", [&] { out = getter(); })) {
            // Broken is not reset anywhere: after one failed read, Set and Apply leave the
            // property alone.
            broken = true;
            return false;
        }
        return true;
    }

    void ReadStart() {
        if (!startFixed && !Read(start)) return;
        if (endFixed) return;
        end = relative ? Values<T>::Add(start, given) : given;
        if constexpr (std::is_same_v<T, Vec3>)
            if (shortestAngles && !relative) end = ShortWay(start, end);
    }

    // Blends from start to end at the place given by loop and position; an eased progress outside
    // 0 to 1 goes past the ends.
    T ValueAt(const LoopState& s) const {
        T a = start, b = end;
        if constexpr (kAdditive<T>) {
            if (loopType == LoopType::Incremental && s.loop > 0) {
                // Moves both ends by the distance covered so far: for 0 to 10, loop 2 runs from 20
                // to 30.
                T change = Values<T>::Scale(Values<T>::Sub(end, start), static_cast<double>(s.loop));
                a = Values<T>::Add(a, change);
                b = Values<T>::Add(b, change);
            }
        }
        float progress;
        const bool back = IsBackwardLoop(s.loop);
        if (loopDuration <= 0) {
            // A loop of no length shows where it would have ended: the end value, or the start
            // value if its last loop runs backwards.
            progress = back ? 0.0f : 1.0f;
        } else {
            // A backward loop mirrors the time before easing, so the value retraces the same path
            // instead of easing afresh.
            double p = back ? loopDuration - s.pos : s.pos;
            progress = static_cast<float>(p / loopDuration);
        }
        return Values<T>::Lerp(a, b, EaseAt(progress));
    }

    void Set(const T& value) {
        if (broken || !setter || !TargetAlive()) return;
        if (!Guarded(Context(), "tween setter", [&] { setter(value); })) broken = true;
    }

    void Apply() {
        if (broken || !setter || !TargetAlive()) return;
        // The ease is game code too (a custom curve), so it runs inside the guard.
        if (!Guarded(Context(), "tween setter", [&] { setter(ValueAt(state)); })) broken = true;
    }
};

// ---- a timeline of tweens and callbacks ----------------------------------------------------

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(true) {}

    // Holds either a tween or a callback. The list must stay sorted by start time, because playing
    // searches it in halves and stops at the first item that is too late.
    struct Item {
        double at = 0;
        double span = 0;  // the tween's delay and loops; 0 for a callback
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;  // this pass
    };
    std::vector<Item> items;  // by start time; equal times keep the order they were added in
    double timeline = 0;      // end of the last thing added, intervals included
    double lastInsert = 0;    // where Join puts the next tween

    // Known before the sequence starts, so a nested one has its length ready when it is placed in
    // another timeline.
    double PlannedLoop() const override { return timeline; }

    // One destroyed target anywhere inside makes the whole sequence count as dead, and the root is
    // then killed without callbacks.
    bool TreeAlive() const override {
        if (!TargetAlive()) return false;
        for (const Item& it : items)
            if (it.tween && !it.tween->TreeAlive()) return false;
        return true;
    }

    void Deactivate() override {
        TweenCore::Deactivate();
        for (Item& it : items)
            if (it.tween) it.tween->Deactivate();
    }

    void ResetPass() override {
        for (Item& it : items) {
            // Goes down through nested sequences, so their callbacks fire again in the next loop
            // as well.
            it.fired = false;
            if (it.tween) it.tween->ResetPass();
        }
    }

    void RewindSilently() override {
        elapsed = 0;
        if (!started) return;
        RewindChildren();
        ResetPass();
        state = {};
    }

    void Seek(double to, const Guard& guard, bool silent) override {
        const double from = elapsed;
        const bool wasComplete = state.complete;
        elapsed = to;
        if (to < delay - kEps) {
            // Played back into its own delay: the timeline is taken back to its beginning, which
            // returns started children to their start values.
            if (started && from >= delay - kEps) Traverse({}, guard, silent);
            return;
        }
        if (!started) {
            started = true;
            // The length is fixed here, and from now on Editable refuses further additions.
            loopDuration = timeline;
            if (!silent && !Call(onStart, "sequence OnStart", guard)) return;
        }
        if (!Traverse(Split(to - delay), guard, silent)) return;
        if (silent) return;
        if (!Call(onUpdate, "sequence OnUpdate", guard)) return;
        // OnComplete fires on the step that reaches the end, not on later ones and not while an
        // enclosing sequence plays backwards.
        if (to >= from && state.complete && !wasComplete) Call(onComplete, "sequence OnComplete", guard);
    }

    // ---- building ----------------------------------------------------------------------------

    bool Editable() const {
        // A nested sequence is closed as well, because its parent recorded the length when
        // adopting it and would not notice growth.
        if (active && !started && !parent) return true;
        Log::Warning("tween: a sequence can only be filled before it starts and while it is not nested");
        return false;
    }

    bool Adopt(const std::shared_ptr<TweenCore>& child) {
        if (!child) return false;
        // Accepts a tween that no time has touched yet, since the sequence counts the child's time
        // from 0. A sequence cannot contain itself.
        if (child.get() == this || !child->active || child->parent || child->started || child->elapsed > 0) {
            Log::Warning("tween: only a fresh tween that is not in a sequence yet can join one");
            return false;
        }
        child->parent = this;
        // From here on the sequence decides when the child moves, so an earlier Pause on it is
        // lifted.
        child->playing = true;
        // With this off, the child's duration is read as seconds instead of as a speed.
        child->speedBased = false;  // a timeline needs its length now
        // An endless child would have no end for the timeline to go on from, so it plays once.
        if (child->loops < 0) child->loops = 1;
        return true;
    }

    void Place(Item item, bool front) {
        // Among items of equal time, front puts the new one first and otherwise it goes last; that
        // order decides which runs first.
        auto where = front ? std::lower_bound(items.begin(), items.end(), item.at,
                                              [](const Item& i, double v) { return i.at < v; })
                           : std::upper_bound(items.begin(), items.end(), item.at,
                                              [](double v, const Item& i) { return v < i.at; });
        items.insert(where, std::move(item));
    }

    // Makes room at the beginning. lastInsert moves along, so a Join after PrependInterval still
    // starts together with the same tween.
    void Shift(double seconds) {
        for (Item& it : items) it.at += seconds;
        timeline += seconds;
        lastInsert += seconds;
    }

    void AddTween(const std::shared_ptr<TweenCore>& child, double at, bool front) {
        Item item;
        item.at = std::max(0.0, at);
        // Recorded once, which holds because SetDelay and SetLoops are ignored on a nested tween.
        item.span = child->Span();
        item.tween = child;
        // The timeline grows only if this item ends later: 1 s inserted at 0.5 into a 3 s timeline
        // leaves it at 3.
        timeline = std::max(timeline, item.at + item.span);
        Place(std::move(item), front);
    }

    void AddCallback(std::function<void()> callback, double at, bool front) {
        Item item;
        item.at = std::max(0.0, at);
        item.callback = std::move(callback);
        timeline = std::max(timeline, item.at);
        Place(std::move(item), front);
    }

private:
    // Converts a position in a loop to a place on the timeline. With d = 4, position 1 of a
    // backward Yoyo loop is place 3; an ease then bends the result.
    double MapTime(std::int64_t loop, double pos) const {
        const double d = loopDuration;
        if (d <= 0) return 0;
        double p = IsBackwardLoop(loop) ? d - pos : pos;
        if (ease == Ease::Linear && !customEase) return p;
        // Linear progress is the fallback that remains if a custom ease throws.
        float eased = static_cast<float>(p / d);
        Guarded(Context(), "sequence ease", [&] { eased = EaseAt(static_cast<float>(p / d)); });
        // An ease that overshoots is held at the ends, since there is nothing to play outside the
        // timeline.
        return std::clamp(static_cast<double>(eased) * d, 0.0, d);
    }

    void RewindChildren() {
        // Latest first, so that where tweens share a property the earliest start value wins.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->tween && it->tween->started) it->tween->RewindSilently();
    }

    // Entering a new loop: a restart puts everything back (or, playing back, at the end).
    void BeginLoop(bool forward, const Guard& guard) {
        // A Yoyo loop begins where the last one ended, so the children stay as they are.
        if (loopType != LoopType::Yoyo) {
            if (forward) {
                RewindChildren();
            } else {
                // Playing back enters a loop from its end, so each child is first put at its own
                // end without callbacks.
                for (Item& it : items)
                    if (it.tween) it.tween->Seek(it.span, guard, true);
            }
        }
        // Comes after the silent Seek, which marks callbacks inside nested sequences as fired.
        ResetPass();
    }

    // Moves from the current state to the wanted one, one loop at a time, and returns false when
    // the guard ends the pass. With 2 s loops, going from loop 0 at 1.5 to loop 2 at 0.5 plays 1.5
    // to 2, 0 to 2 and 0 to 0.5.
    bool Traverse(LoopState to, const Guard& guard, bool silent) {
        LoopState cur = state;
        const double d = loopDuration;
        const bool forward = to.loop > cur.loop || (to.loop == cur.loop && to.pos >= cur.pos);
        if (forward) {
            if (cur.complete) return true;
            while (cur.loop < to.loop) {
                if (!Leg(cur.loop, cur.pos, d, guard, silent)) return false;
                // Stored before the callback runs, so that a handle asked from inside it reports
                // the end of this loop.
                state = {cur.loop, d, false};
                if (!silent && !Call(onStepComplete, "sequence OnStepComplete", guard)) return false;
                cur = {cur.loop + 1, 0, false};
                state = cur;
                BeginLoop(true, guard);
                if (!guard.ok()) return false;
            }
            if (!Leg(cur.loop, cur.pos, to.pos, guard, silent)) return false;
            state = to;
            // The final loop is not left through the while loop above, so its step callback is
            // fired here.
            if (to.complete && !silent && !Call(onStepComplete, "sequence OnStepComplete", guard)) return false;
            return true;
        }
        // Going back reopens a finished sequence. No OnStepComplete fires in this direction.
        state.complete = false;
        while (cur.loop > to.loop) {
            if (!Leg(cur.loop, cur.pos, 0, guard, silent)) return false;
            cur = {cur.loop - 1, d, false};
            state = cur;
            BeginLoop(false, guard);
            if (!guard.ok()) return false;
        }
        if (!Leg(cur.loop, cur.pos, to.pos, guard, silent)) return false;
        state = to;
        return true;
    }

    bool Leg(std::int64_t loop, double fromPos, double toPos, const Guard& guard, bool silent) {
        double a = MapTime(loop, fromPos);
        double b = MapTime(loop, toPos);
        // Time going forward can still mean playing the timeline backwards: with d = 4, positions
        // 1 to 2 of a Yoyo back loop map to 3 and 2. An ease that overshoots turns around in the
        // same way.
        return b >= a ? PlayForward(a, b, guard, silent) : PlayBackward(a, b, guard, silent);
    }

    bool Fire(Item& it, const Guard& guard, bool silent) {
        // Marked before the call, so a callback that throws is not tried again in this pass. A
        // silent pass marks it without calling.
        it.fired = true;
        return silent || Call(it.callback, "sequence callback", guard);
    }

    // Plays [a, b] in stretches that end where something starts, so that each tween reads its
    // start value and each callback runs exactly when the timeline reaches it, in order, even
    // when one frame covers many of them.
    bool PlayForward(double a, double b, const Guard& guard, bool silent) {
        const double low = a - kEps;
        double t = a;
        for (;;) {
            double next = b;
            // Finds the next start after t. With 1 s tweens at 0 and 1, a step from 0.5 to 1.5
            // plays up to 1 first, so the first tween is at its end value when the second reads
            // its start.
            auto up = std::upper_bound(items.begin(), items.end(), t + kEps,
                                       [](double v, const Item& i) { return v < i.at; });
            if (up != items.end() && up->at < b) next = up->at;
            for (Item& it : items) {
                if (it.at > next + kEps) break;
                if (it.tween) {
                    if (it.at + it.span < t - kEps) continue;  // over before this stretch
                    double local = std::clamp(next - it.at, 0.0, it.span);
                    // Already at this place, so OnUpdate is not fired again. A fresh child also
                    // has elapsed 0 and must still be started, hence the first test.
                    if (it.tween->started && it.tween->elapsed == local) continue;
                    it.tween->Seek(local, guard, silent);
                    // Checked after each child, because its callbacks may have ended this pass.
                    if (!guard.ok()) return false;
                } else if (!it.fired && it.at >= low) {
                    if (!Fire(it, guard, silent)) return false;
                }
            }
            if (next >= b) return true;
            t = next;
        }
    }

    // The mirror of PlayForward: stretches end at the start time of the previous item, and items
    // are visited latest first, so among tweens of one property the earliest has the last word.
    bool PlayBackward(double a, double b, const Guard& guard, bool silent) {
        const double high = a + kEps;
        double t = a;
        for (;;) {
            double next = b;
            auto low = std::lower_bound(items.begin(), items.end(), t - kEps,
                                        [](const Item& i, double v) { return i.at < v; });
            if (low != items.begin() && std::prev(low)->at > b) next = std::prev(low)->at;
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (it->tween) {
                    // A child that has not started has no start value to go back to.
                    if (it->at > t + kEps || !it->tween->started) continue;  // not reached
                    // Its end lies before this stretch, so playback has not come back to it yet.
                    if (it->at + it->span < next - kEps) continue;           // stays at its end
                    double local = std::clamp(next - it->at, 0.0, it->span);
                    if (it->tween->elapsed == local) continue;
                    it->tween->Seek(local, guard, silent);
                    if (!guard.ok()) return false;
                } else if (!it->fired && it->at <= high && it->at >= next - kEps) {
                    if (!Fire(*it, guard, silent)) return false;
                }
            }
            if (next <= b) return true;
            t = next;
        }
    }
};

// ---- making tweens ----------------------------------------------------------------------------

namespace {

// The part common to all single-value tweens. A negative duration becomes 0, and the target's
// lifetime is taken here, while the target is certain to exist.
template <class T>
std::shared_ptr<Tweener<T>> NewTweener(std::function<void(T)> setter, const T& to, float duration,
                                       const Object* target) {
    auto core = std::make_shared<Tweener<T>>();
    core->setter = std::move(setter);
    core->given = to;
    core->duration = std::max(0.0f, duration);
    if (target) {
        core->target = target;
        core->targetLife = target->lifetime();
    }
    return core;
}

// Manager and handle share the core, and the tween plays without a further call. An engine has to
// be running to hold it.
Tween Register(std::shared_ptr<TweenCore> core) {
    Engine::Get().tweens().Add(core);
    return Tween(std::move(core));
}

}  // namespace

template <class T>
Tween MakeTween(std::function<T()> getter, std::function<void(T)> setter, const T& to, float duration,
                const Object* target) {
    auto core = NewTweener<T>(std::move(setter), to, duration, target);
    core->getter = std::move(getter);
    return Register(std::move(core));
}

// The template's body is in this file, so the types that other files use are instantiated here. A
// new value type needs a Values specialization, a ValueKind and a line in this list.
template Tween MakeTween<float>(std::function<float()>, std::function<void(float)>, const float&, float,
                                const Object*);
template Tween MakeTween<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, const Vec2&, float,
                               const Object*);
template Tween MakeTween<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, const Vec3&, float,
                               const Object*);
template Tween MakeTween<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, const Vec4&, float,
                               const Object*);
template Tween MakeTween<Color>(std::function<Color()>, std::function<void(Color)>, const Color&, float,
                                const Object*);
template Tween MakeTween<Quat>(std::function<Quat()>, std::function<void(Quat)>, const Quat&, float,
                               const Object*);

Tween MakeShortestEulerTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& to,
                             float duration, const Object* target) {
    auto core = NewTweener<Vec3>(std::move(setter), to, duration, target);
    core->getter = std::move(getter);
    // Applied when the end is worked out, and only to absolute angles: a relative turn keeps its
    // full amount.
    core->shortestAngles = true;
    return Register(std::move(core));
}

Tween MakeValueTween(float from, float to, float duration, std::function<void(float)> setter) {
    auto core = NewTweener<float>(std::move(setter), to, duration, nullptr);
    core->start = from;
    core->end = to;
    // Both ends are fixed, so ReadStart never calls the empty getter, which would mark the tween
    // broken.
    core->startFixed = core->endFixed = true;
    return Register(std::move(core));
}

engine::Sequence MakeSequence() {
    auto core = std::make_shared<SequenceCore>();
    Engine::Get().tweens().Add(core);
    return engine::Sequence(std::move(core));
}

}  // namespace tween::detail

using tween::detail::SequenceCore;
using tween::detail::TweenCore;

// ---- handles ---------------------------------------------------------------------------------

bool TweenBase::IsActive() const { return core_ && core_->active; }
// For a nested tween this is its own flag and does not tell whether the enclosing sequence is
// paused.
bool TweenBase::IsPlaying() const { return core_ && core_->active && core_->playing && !core_->state.complete; }
// Does not ask whether the tween is active, so it stays true after a finished tween is killed.
bool TweenBase::IsComplete() const { return core_ && core_->state.complete; }
bool TweenBase::IsStarted() const { return core_ && core_->started; }
bool TweenBase::IsNested() const { return core_ && core_->parent; }

float TweenBase::Elapsed(bool includeLoops) const {
    if (!core_ || !core_->started) return 0;
    const auto& s = core_->state;
    double run = includeLoops ? static_cast<double>(s.loop) * core_->loopDuration + s.pos : s.pos;
    return static_cast<float>(run);
}

float TweenBase::Duration(bool includeLoops) const {
    if (!core_) return 0;
    double loop = core_->started ? core_->loopDuration : core_->PlannedLoop();
    if (!includeLoops) return static_cast<float>(loop);
    if (core_->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(loop * core_->loops);
}

float TweenBase::ElapsedPercentage(bool includeLoops) const {
    if (!core_) return 0;
    if (core_->state.complete) return 1;
    // An endless tween is measured within its current loop, since its total length is infinite.
    float total = Duration(includeLoops && core_->loops > 0);
    // With no length there is nothing to divide by: it counts as done once started.
    if (total <= 0) return core_->started ? 1.0f : 0.0f;
    return std::clamp(Elapsed(includeLoops && core_->loops > 0) / total, 0.0f, 1.0f);
}

float TweenBase::Delay() const { return core_ ? core_->delay : 0; }
int TweenBase::Loops() const { return core_ ? core_->loops : 0; }
int TweenBase::CompletedLoops() const {
    if (!core_) return 0;
    // While running, the index of the current loop equals the number finished, as loops count from
    // 0.
    return core_->state.complete ? core_->loops : static_cast<int>(core_->state.loop);
}
const Object* TweenBase::target() const { return core_ ? core_->target : nullptr; }
TweenId TweenBase::id() const { return core_ ? core_->id : TweenId(); }

void TweenBase::Kill(bool complete) {
    // A nested tween belongs to its sequence, so calls on its own handle are ignored.
    if (core_ && !core_->parent) core_->Kill(complete);
}
void TweenBase::Complete() {
    if (core_ && !core_->parent) core_->CompleteNow();
}
void TweenBase::TogglePause() {
    if (!core_ || core_->parent || !core_->active) return;
    if (core_->playing) {
        core_->playing = false;
    } else if (!core_->state.complete) {
        core_->playing = true;
    }
}

template <class Self> Self& TweenApi<Self>::SetEase(Ease ease) {
    if (auto* c = core()) {
        c->ease = ease;
        // Clears everything an earlier SetEase left behind, so old parameters do not carry over to
        // the new ease.
        c->customEase = nullptr;
        c->overshoot = tween::detail::kUnset;
        c->period = 0;
    }
    return self();
}

template <class Self> Self& TweenApi<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
    // Must come first, because it resets the parameter that is set next.
    SetEase(ease);
    if (auto* c = core()) c->overshoot = overshootOrAmplitude;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease, amplitude);
    if (auto* c = core()) c->period = period;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetEase(EaseFunction ease) {
    if (auto* c = core()) c->customEase = std::move(ease);
    return self();
}

template <class Self> Self& TweenApi<Self>::SetEase(const EaseCurve& curve) {
    // The curve is captured by copy, so editing the original later does not change the tween.
    if (auto* c = core()) c->customEase = [curve](float t) { return curve.EvaluateNormalized(t); };
    return self();
}

template <class Self> Self& TweenApi<Self>::SetDelay(float seconds) {
    if (auto* c = core(); c && !c->started && !c->parent) c->delay = std::max(0.0f, seconds);
    return self();
}

template <class Self> Self& TweenApi<Self>::SetLoops(int loops) {
    if (auto* c = core()) return SetLoops(loops, c->loopType);
    return self();
}

template <class Self> Self& TweenApi<Self>::SetLoops(int loops, LoopType type) {
    if (auto* c = core(); c && !c->parent) {
        // 0 means one loop, and anything below -1 counts as endless.
        c->loops = loops == 0 ? 1 : std::max(loops, -1);
        c->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenApi<Self>::SetSpeedBased(bool speedBased) {
    if (auto* c = core(); c && !c->started && !c->parent && !c->isSequence) c->speedBased = speedBased;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetRelative(bool relative) {
    if (auto* c = core(); c && !c->started && !c->isSequence) c->relative = relative;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetUpdate(bool ignoreTimeScale) {
    // Takes effect on a root tween, whose time step the manager chooses; a nested one follows its
    // sequence.
    if (auto* c = core()) c->ignoreTimeScale = ignoreTimeScale;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetAutoKill(bool autoKill) {
    if (auto* c = core()) c->autoKill = autoKill;
    return self();
}

template <class Self> Self& TweenApi<Self>::SetId(TweenId id) {
    if (auto* c = core()) c->id = std::move(id);
    return self();
}

template <class Self> Self& TweenApi<Self>::SetTarget(const Object* target) {
    if (auto* c = core()) {
        c->target = target;
        // Pointer and lifetime have to change together, or the tween would watch one object and
        // report another.
        c->targetLife = target ? target->lifetime() : nullptr;
    }
    return self();
}

template <class Self> Self& TweenApi<Self>::From(bool relative) {
    if (auto* c = core()) c->FromCurrent(relative);
    return self();
}

namespace {
template <class T> void FromValueOf(TweenCore* c, const T& value, bool setImmediately) {
    using tween::detail::ValueKind;
    // Has to agree with Values<T>::kind, because FromValue casts the pointer on the strength of
    // this tag.
    ValueKind kind = std::is_same_v<T, float>   ? ValueKind::Float
                     : std::is_same_v<T, Vec2>  ? ValueKind::Vec2
                     : std::is_same_v<T, Vec3>  ? ValueKind::Vec3
                     : std::is_same_v<T, Vec4>  ? ValueKind::Vec4
                     : std::is_same_v<T, Color> ? ValueKind::Color
                                                : ValueKind::Quat;
    // An empty handle or a sequence is passed over quietly; a value of the wrong type throws.
    if (c && !c->isSequence && !c->FromValue(kind, &value, setImmediately))
        throw std::invalid_argument("tween: From() was given a value of another type than the tween's");
}
}  // namespace

template <class Self> Self& TweenApi<Self>::From(float value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}
template <class Self> Self& TweenApi<Self>::From(const Vec2& value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}
template <class Self> Self& TweenApi<Self>::From(const Vec3& value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}
template <class Self> Self& TweenApi<Self>::From(const Vec4& value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}
template <class Self> Self& TweenApi<Self>::From(const Color& value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}
template <class Self> Self& TweenApi<Self>::From(const Quat& value, bool setImmediately) {
    FromValueOf(core(), value, setImmediately);
    return self();
}

template <class Self> Self& TweenApi<Self>::OnStart(std::function<void()> callback) {
    // Each event holds a single callback, so setting another replaces it.
    if (auto* c = core()) c->onStart = std::move(callback);
    return self();
}
template <class Self> Self& TweenApi<Self>::OnUpdate(std::function<void()> callback) {
    if (auto* c = core()) c->onUpdate = std::move(callback);
    return self();
}
template <class Self> Self& TweenApi<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto* c = core()) c->onStepComplete = std::move(callback);
    return self();
}
template <class Self> Self& TweenApi<Self>::OnComplete(std::function<void()> callback) {
    if (auto* c = core()) c->onComplete = std::move(callback);
    return self();
}
template <class Self> Self& TweenApi<Self>::OnKill(std::function<void()> callback) {
    if (auto* c = core()) c->onKill = std::move(callback);
    return self();
}

template <class Self> Self& TweenApi<Self>::Pause() {
    if (auto* c = core(); c && c->active && !c->parent) c->playing = false;
    return self();
}
template <class Self> Self& TweenApi<Self>::Play() {
    if (auto* c = core(); c && c->active && !c->parent && !c->state.complete) c->playing = true;
    return self();
}
template <class Self> Self& TweenApi<Self>::Restart(bool includeDelay) {
    if (auto* c = core(); c && !c->parent) c->Restart(includeDelay);
    return self();
}
template <class Self> Self& TweenApi<Self>::Rewind() {
    if (auto* c = core(); c && !c->parent) c->Rewind();
    return self();
}

template class TweenApi<Tween>;
template class TweenApi<Sequence>;

// ---- sequences --------------------------------------------------------------------------------

namespace {
SequenceCore* EditableSequence(TweenCore* c) {
    if (!c || !c->isSequence) return nullptr;
    // The cast holds because only SequenceCore's constructor passes true for isSequence.
    auto* s = static_cast<SequenceCore*>(c);
    return s->Editable() ? s : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const TweenBase& tween) {
    if (auto* s = EditableSequence(core()); s && s->Adopt(tween.shared())) {
        // Taken before AddTween moves the timeline's end, so a following Join starts together with
        // this tween: after appending 2 s and then 1 s, Join places at 2.
        s->lastInsert = s->timeline;
        s->AddTween(tween.shared(), s->timeline, false);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (auto* s = EditableSequence(core()); s && s->Adopt(tween.shared())) s->AddTween(tween.shared(), s->lastInsert, false);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenBase& tween) {
    if (auto* s = EditableSequence(core()); s && s->Adopt(tween.shared())) {
        s->lastInsert = std::max(0.0f, atSeconds);
        s->AddTween(tween.shared(), s->lastInsert, false);
    }
    return *this;
}

Sequence& Sequence::Prepend(const TweenBase& tween) {
    if (auto* s = EditableSequence(core()); s && s->Adopt(tween.shared())) {
        // Adopt has already made an endless child finite, so its span is the exact room needed at
        // the front.
        s->Shift(tween.core()->Span());
        s->lastInsert = 0;
        s->AddTween(tween.shared(), 0, true);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Adds no item, just a later end: the next Append leaves a gap, and an interval at the very
    // end lengthens each loop.
    if (auto* s = EditableSequence(core())) s->timeline += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = EditableSequence(core())) s->Shift(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // lastInsert stays as it was, so a Join after a callback still pairs with the last tween
    // placed.
    if (auto* s = EditableSequence(core())) s->AddCallback(std::move(callback), s->timeline, false);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* s = EditableSequence(core())) s->AddCallback(std::move(callback), atSeconds, false);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    // Nothing is shifted; the callback goes ahead of whatever else starts at 0.
    if (auto* s = EditableSequence(core())) s->AddCallback(std::move(callback), 0, true);
    return *this;
}

// ---- the manager -----------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // No callbacks while the engine goes away; handles still held read as inactive.
    for (auto& c : tweens_)
        if (!c->parent) c->KillSilently();
    for (auto& c : pending_)
        if (!c->parent) c->KillSilently();
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
    if (!core) return;
    (advancing_ ? pending_ : tweens_).push_back(std::move(core));
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
    advancing_ = true;
    const size_t count = tweens_.size();  // tweens made now go to pending_ and wait a frame
    for (size_t i = 0; i < count; ++i) {
        // A plain pointer is enough: during the loop new tweens go to the other list and killed
        // ones are only marked, so this list keeps its cores until Compact.
        TweenCore* c = tweens_[i].get();
        if (!c->active || c->parent) continue;
        if (!c->TreeAlive()) {
            c->KillSilently();
            continue;
        }
        if (!c->playing || c->state.complete) continue;
        const float dt = c->ignoreTimeScale ? unscaledDelta : scaledDelta;
        // With scaled time stopped a tween is not touched at all: it does not start and OnUpdate
        // does not fire, while tweens on unscaled time go on.
        if (dt <= 0) continue;
        c->Step(dt);
    }
    advancing_ = false;
    Compact();
}

void TweenManager::Compact() {
    // Stable, so that tweens keep advancing in the order they were made.
    std::erase_if(tweens_, [](const auto& c) { return !c->active || c->parent; });
    // Adopted tweens are dropped from both lists, as their sequence now owns them.
    for (auto& c : pending_)
        if (c->active && !c->parent) tweens_.push_back(std::move(c));
    pending_.clear();
}

template <class F> int TweenManager::ForEachRoot(F&& visit) const {
    // By index and by copy: a visit may kill tweens whose callbacks make new ones.
    int touched = 0;
    // Both lists are visited, so a tween made earlier in this same frame can already be found.
    // Those made during the visit lie beyond count.
    for (const auto* list : {&tweens_, &pending_}) {
        const size_t count = list->size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<TweenCore> c = (*list)[i];
            if (c->active && !c->parent && visit(*c)) ++touched;
        }
    }
    return touched;
}

void TweenManager::KillAll(bool complete) {
    ForEachRoot([&](TweenCore& c) {
        c.Kill(complete);
        return true;
    });
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    // Null would otherwise match the tweens that have no target.
    if (!target) return 0;
    return ForEachRoot([&](TweenCore& c) {
        if (c.target != target) return false;
        c.Kill(complete);
        return true;
    });
}

int TweenManager::KillById(const TweenId& id, bool complete) {
    // An empty id would otherwise match the tweens that were given none.
    if (id.empty()) return 0;
    return ForEachRoot([&](TweenCore& c) {
        if (!(c.id == id)) return false;
        c.Kill(complete);
        return true;
    });
}

int TweenManager::CompleteTweensOf(const Object* target) {
    if (!target) return 0;
    return ForEachRoot([&](TweenCore& c) {
        if (c.target != target) return false;
        c.CompleteNow();
        return true;
    });
}

int TweenManager::PauseTweensOf(const Object* target) {
    if (!target) return 0;
    return ForEachRoot([&](TweenCore& c) {
        // Counts just those it really stops; tweens already paused or finished are passed over.
        if (c.target != target || !c.playing) return false;
        c.playing = false;
        return true;
    });
}

int TweenManager::PlayTweensOf(const Object* target) {
    if (!target) return 0;
    return ForEachRoot([&](TweenCore& c) {
        if (c.target != target || c.playing || c.state.complete) return false;
        c.playing = true;
        return true;
    });
}

bool TweenManager::IsTweening(const Object* target, bool onlyPlaying) const {
    if (!target) return false;
    return ForEachRoot([&](TweenCore& c) {
               return c.target == target && (!onlyPlaying || (c.playing && !c.state.complete));
           }) > 0;
}

int TweenManager::ActiveCount() const {
    // Roots only: a sequence counts as one whatever it holds, and paused tweens count too.
    return ForEachRoot([](TweenCore&) { return true; });
}

}  // namespace engine
