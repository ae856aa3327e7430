#pragma once
// Routines: C++20 coroutines owned by a component that wait across frames.
//
//   engine::Routine Blink() {
//       co_await engine::Wait(0.5f);      // game time; frozen at timeScale 0
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await OtherRoutine();           // runs it, resumes when it ends
//   }
//   StartCoroutine(Blink());
//
// GCC 12 can destroy a temporary twice when it is built inside a co_await expression, so a
// predicate that captures anything with a destructor (a shared_ptr, a string) is made a named
// local first:  auto done = [p] { return p->ready; };  co_await engine::WaitUntil(done);
//
// Starting a routine runs it at once up to its first wait, inside the call that starts it.
// Later steps resume once a frame after Update. A wait always lasts until a later frame.
// A routine ends when its owner's object is deactivated or destroyed; a failure inside a step
// is logged with the owner's name and ends that routine only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

struct WaitSeconds { float seconds; bool realtime; };
struct WaitFrame {};
struct WaitPredicate { std::function<bool()> done; };

inline WaitSeconds Wait(float seconds) { return {seconds, false}; }
inline WaitSeconds WaitRealtime(float seconds) { return {seconds, true}; }
inline WaitFrame NextFrame() { return {}; }
inline WaitPredicate WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline WaitPredicate WaitWhile(std::function<bool()> predicate) {
    return {[p = std::move(predicate)] { return !p(); }};
}

class Routine {
public:
    enum class WaitKind { None, Seconds, Realtime, Frame, Predicate, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double since = 0;     // time at suspension (scaled or unscaled)
        double seconds = 0;
        std::int64_t frame = 0;  // frame of suspension
        std::function<bool()> predicate;
        std::shared_ptr<bool> childDone;  // set by the awaited child when it ends
        std::shared_ptr<bool> doneSignal;  // ours, when a parent awaits us
        std::exception_ptr failure;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (h.promise().doneSignal) *h.promise().doneSignal = true;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            failure = std::current_exception();
            if (doneSignal) *doneSignal = true;
        }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitPredicate w);
        struct ChildAwaiter {
            bool finished;
            bool await_ready() const noexcept { return finished; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }
    std::coroutine_handle<promise_type> handle_;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    // Once a frame, after Update.
    void ResumeAll();
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;
    void Clear();

private:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        std::uint64_t id;
        Component* owner;
        std::shared_ptr<Lifetime> ownerLife;
        Handle handle;
        bool finished = false;
    };
    bool Ready(const Entry& entry) const;
    // Runs one step; returns false when the routine has ended.
    bool Step(Entry& entry);
    void Collect();
    void ResumeWaitingParents();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int resuming_ = 0;
};

}  // namespace engine
