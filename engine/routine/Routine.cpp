/*
 * Runs coroutines in steps spread over frames. Each co_await records in the promise what the
 * routine waits for; ResumeAll tests that through Ready and resumes through Step, while Start runs
 * the first step at once. Routines can start or stop others in the middle of a step, so ended
 * entries are only marked finished, and Collect frees them when the resuming_ counter is back at
 * zero. A child's end reaches its parent through a shared flag.
 */
#include "engine/routine/Routine.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Slack in seconds for rounding in the clocks: a wait of 0.5 is over at 0.4999999 elapsed, instead
// of lasting one more frame.
constexpr double kEpsilon = 1e-6;
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = w.realtime ? WaitKind::Realtime : WaitKind::Seconds;
    // Must be the same clock that Ready reads for this kind of wait, or the difference means
    // nothing.
    since = w.realtime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    seconds = w.seconds;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = WaitKind::Frame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitPredicate w) {
    wait = WaitKind::Predicate;
    predicate = std::move(w.done);
    frame = Time::frameCount();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    auto done = std::make_shared<bool>(false);
    // Set before Start, because the child may already end in its first step.
    child.handle_.promise().doneSignal = done;
    // The child gets the parent's owner, so stopping everything of that owner stops both.
    Engine::Get().routines().Start(owner, std::move(child));
    // The child ended without waiting, so the parent carries on without suspending. A child that
    // threw sets the flag too.
    if (*done) return {true};
    wait = WaitKind::Child;
    childDone = std::move(done);
    frame = Time::frameCount();
    return {false};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Moving onto itself would destroy the very frame it is meant to keep.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // From here the scheduler owns the coroutine frame, and the emptied Routine destroys nothing.
    Handle h = routine.Release();
    // A moved-from Routine has no frame; the caller gets id 0, which tests as false.
    if (!h) return {};
    h.promise().owner = owner;
    // The shared lifetime can still be asked after the owner is gone. A routine without an owner
    // has none and is not ended by that check.
    Entry entry{nextId_++, owner, owner ? owner->lifetime() : nullptr, h};
    RoutineHandle handle{entry.id};
    entries_.push_back(std::move(entry));
    const size_t index = entries_.size() - 1;
    // The first step runs now; index again afterwards, the vector may have grown.
    ++resuming_;
    bool running = Step(entries_[index]);
    --resuming_;
    if (!running) entries_[index].finished = true;
    Collect();
    return handle;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    if (Time::frameCount() <= p.frame) return false;  // never twice in one frame
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::Seconds: return Time::timeAsDouble() - p.since + kEpsilon >= p.seconds;
        case Routine::WaitKind::Realtime: return Time::unscaledTimeAsDouble() - p.since + kEpsilon >= p.seconds;
        case Routine::WaitKind::Predicate: return !p.predicate || p.predicate();
        case Routine::WaitKind::Child: return !p.childDone || *p.childDone;
    }
    return true;
}

bool RoutineScheduler::Step(Entry& e) {
    // Copied out first: the resumed code may start routines and reallocate entries_, leaving e
    // dangling. The promise lives in the coroutine frame, so p stays valid.
    Handle h = e.handle;
    Component* owner = e.owner;
    auto& p = h.promise();
    // The old wait is wiped before resuming, since the next co_await fills these fields during
    // resume().
    p.wait = Routine::WaitKind::None;
    p.predicate = nullptr;
    p.childDone.reset();
    h.resume();
    if (p.failure) {
        Engine::Get().ReportFailure(owner, "routine", p.failure);
        p.failure = nullptr;
        return false;
    }
    return !h.done();
}

void RoutineScheduler::ResumeAll() {
    ++resuming_;
    const size_t count = entries_.size();  // routines started now take their turn next frame
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].finished) continue;
        // Ended without another step, as the routine's code may use the dead owner.
        if (entries_[i].ownerLife && !entries_[i].ownerLife->alive) {
            entries_[i].finished = true;
            continue;
        }
        bool ready = false;
        Engine::Get().Invoke(entries_[i].owner, "routine wait", [&] { ready = Ready(entries_[i]); });
        if (!ready) continue;
        // Step may start routines (the vector may reallocate), so index again afterwards.
        bool running = Step(entries_[i]);
        if (!running) {
            entries_[i].finished = true;
            ResumeWaitingParents();
        }
    }
    // Must drop before Collect, which does nothing while a step is counted as running.
    --resuming_;
    Collect();
}

// Calls itself when a parent ends too, so a chain unwinds in one frame: C ends and resumes B, B
// ends and resumes A.
void RoutineScheduler::ResumeWaitingParents() {
    // A parent goes on in the frame its child ends, whether it comes before or after the child.
    for (size_t j = 0; j < entries_.size(); ++j) {
        Entry& e = entries_[j];
        if (e.finished || !e.handle) continue;
        auto& p = e.handle.promise();
        if (p.wait != Routine::WaitKind::Child || !p.childDone || !*p.childDone) continue;
        if (e.ownerLife && !e.ownerLife->alive) continue;
        bool running = Step(entries_[j]);
        if (!running) {
            entries_[j].finished = true;
            ResumeWaitingParents();
            // The nested scan began again at the first entry, so the rest of this one is already
            // covered.
            return;
        }
    }
}

void RoutineScheduler::Collect() {
    // Erasing now would shift the indexes that callers up the stack still use, and could destroy a
    // coroutine that is running.
    if (resuming_ > 0) return;
    for (auto& e : entries_)
        if (e.finished && e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

// Only marks the entry, so a routine can stop itself; it then runs on to its next wait and is not
// resumed. Ids start at 1, so an empty handle matches nothing.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.finished = true;
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.finished = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle.id) return !e.finished;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

// Destroys frames at once, finished or not, so it must not be called from inside a routine's step.
void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // An inactive object cannot start routines, as its routines would never run.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Warning(Log::Join("coroutine not started: '", owner_ ? owner_->name() : name(), "' is inactive"));
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Get().routines().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Get().routines().StopOwnedBy(this); }

}  // namespace engine
