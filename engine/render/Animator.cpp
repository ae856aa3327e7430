#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Events fire in the window (from, to] shifted up by this much, so that float time landing a
// hair short of an event's time still fires it in that step, and the next step's window
// starts where this one ended (never firing it twice).
constexpr float kEventSlack = 1e-6f;
}  // namespace

// ---- controller ---------------------------------------------------------------------------

const AnimatorStateInfo* AnimatorController::FindState(const std::string& stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition& t = transitions.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    conditions.push_back({AnimatorCondition::Mode::If, std::move(parameter)});
    return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    conditions.push_back({AnimatorCondition::Mode::IfNot, std::move(parameter)});
    return *this;
}
AnimatorTransition& AnimatorTransition::OnTrigger(std::string parameter) {
    conditions.push_back({AnimatorCondition::Mode::Trigger, std::move(parameter)});
    return *this;
}
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
    duration = seconds;
    return *this;
}
AnimatorTransition& AnimatorTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

// ---- parameters ---------------------------------------------------------------------------

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

bool Animator::HasState(const std::string& state) const { return controller && controller->FindState(state); }

void Animator::AddEventHandler(const std::string& function, std::function<void()> handler) {
    handlers_[function] = std::move(handler);
}

// ---- states -------------------------------------------------------------------------------

void Animator::SyncController() {
    if (controller == bound_) return;
    // A new controller: carry on in the state of the same name if it has one.
    bound_ = controller;
    auto rebind = [&](Playing& p) {
        p.info = (bound_ && !p.name.empty()) ? bound_->FindState(p.name) : nullptr;
        if (!p.info) p = {};
    };
    rebind(current_);
    rebind(previous_);
    if (!previous_.info) fadeDuration_ = fadeElapsed_ = 0;
}

bool Animator::Enter(const std::string& state, float normalizedTime) {
    SyncController();
    const AnimatorStateInfo* info = bound_ ? bound_->FindState(state) : nullptr;
    if (!info) {
        Log::Warning(Log::Join(gameObject().name(), ": animator has no state '", state, "'"));
        return false;
    }
    current_.name = state;
    current_.info = info;
    current_.time = normalizedTime * info->length;
    firstStep_ = true;  // events at the entry time fire on the first step
    ++changes_;
    return true;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Enter(state, normalizedTime)) return;
    previous_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::CrossFade(const std::string& state, float transitionSeconds, float normalizedTime) {
    SyncController();  // so that the state faded out points into the controller kept alive
    Playing old = current_;
    if (!Enter(state, normalizedTime)) return;
    previous_ = old;
    fadeDuration_ = std::max(0.0f, transitionSeconds);
    fadeElapsed_ = 0;
}

float Animator::normalizedTime() const {
    if (!current_.info || current_.info->length <= 0) return 1;
    return current_.time / current_.info->length;
}

float Animator::previousNormalizedTime() const {
    if (!previous_.info || previous_.info->length <= 0) return 1;
    return previous_.time / previous_.info->length;
}

float Animator::blendWeight() const {
    if (fadeDuration_ <= 0 || !previous_.info) return 1;
    return std::min(1.0f, fadeElapsed_ / fadeDuration_);
}

AnimatorStatePlayback Animator::Describe(const Playing& p) const {
    AnimatorStatePlayback out;
    if (!p.info) return out;
    out.state = p.info;
    out.length = p.info->length;
    out.speed = p.info->speed;
    out.loop = p.info->loop;
    out.normalizedTime = p.info->length > 0 ? p.time / p.info->length : 1;
    return out;
}

void Animator::OnEnable() {
    // Re-enabled objects start over in the default state, as on a device.
    if (controller && !controller->states.empty() && current_.name.empty())
        Enter(controller->states.front().name, 0);
}

void Animator::Update() {
    float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt);
}

void Animator::Advance(float seconds) {
    SyncController();
    if (!current_.info) {
        // A controller given after the animator woke: start in its default state.
        if (!bound_ || bound_->states.empty() || !current_.name.empty()) return;
        if (!Enter(bound_->states.front().name, 0)) return;
    }
    const AnimatorStateInfo& info = *current_.info;
    float length = std::max(info.length, 1e-4f);
    float before = firstStep_ ? -2 * kEventSlack : current_.time / length;
    current_.time += seconds * speed * info.speed;
    float after = current_.time / length;
    firstStep_ = false;
    if (previous_.info) {
        previous_.time += seconds * speed * previous_.info->speed;
        fadeElapsed_ += seconds;
        if (fadeElapsed_ >= fadeDuration_) previous_ = {};
    }
    const std::uint64_t entered = changes_;
    FireEvents(before, after);
    if (changes_ == entered) CheckTransitions(before, after);  // a handler moved on: its choice stands
}

void Animator::FireEvents(float from, float to) {
    if (!current_.info || current_.info->events.empty() || to <= from) return;
    auto keep = bound_;  // a handler may swap the controller; its events stay valid for this loop
    const AnimatorStateInfo& state = *current_.info;
    const std::uint64_t entered = changes_;
    // A looping state fires its events once per pass; a clip that has ended fires nothing more.
    float startCycle = state.loop ? std::floor(std::max(from, 0.0f)) : 0;
    float endCycle = state.loop ? std::floor(to) : 0;
    for (float cycle = startCycle; cycle <= endCycle; cycle += 1) {
        for (auto& e : state.events) {
            float at = cycle + e.normalizedTime;
            if (at <= from + kEventSlack || at > to + kEventSlack) continue;
            auto it = handlers_.find(e.function);
            if (it == handlers_.end()) {
                Log::Error(Log::Join(gameObject().name(), ": animation event '", e.function, "' has no receiver"));
                continue;
            }
            auto handler = it->second;  // a handler may replace handlers while it runs
            Engine::Get().Invoke(this, e.function.c_str(), handler);
            if (changes_ != entered) return;  // the handler moved on; stop this state's events
        }
    }
}

bool Animator::Holds(const AnimatorTransition& t, float from, float to) const {
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime) {
        if (to < t.exitTime) return false;
        // A loop offers its exit once per pass, when the pass crosses it; a clip that has
        // reached its exit time stays ready to leave.
        if (current_.info->loop && std::floor(to - t.exitTime) <= std::floor(from - t.exitTime)) return false;
    }
    for (auto& c : t.conditions) {
        bool ok = c.mode == AnimatorCondition::Mode::If      ? GetBool(c.parameter)
                  : c.mode == AnimatorCondition::Mode::IfNot ? !GetBool(c.parameter)
                                                             : GetTrigger(c.parameter);
        if (!ok) return false;
    }
    return true;
}

void Animator::CheckTransitions(float from, float to) {
    if (!current_.info || !bound_ || bound_->transitions.empty()) return;
    auto keep = bound_;
    const AnimatorTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (auto& t : keep->transitions) {
            bool any = t.from.empty();
            if (pass == 0 ? !any : (any || t.from != current_.name)) continue;
            if (any && t.to == current_.name && !t.canTransitionToSelf) continue;
            if (Holds(t, from, to)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;
    for (auto& c : chosen->conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) triggers_[c.parameter] = false;
    if (chosen->duration > 0)
        CrossFade(chosen->to, chosen->duration, chosen->offset);
    else
        Play(chosen->to, chosen->offset);
}

}  // namespace engine
