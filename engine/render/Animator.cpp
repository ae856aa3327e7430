#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

const AnimatorStateInfo* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::AddEventHandler(const std::string& function, std::function<void()> handler) {
    handlers_[function] = std::move(handler);
}

bool Animator::Enter(const std::string& state, float normalizedTime) {
    const AnimatorStateInfo* info = controller ? controller->FindState(state) : nullptr;
    if (!info) {
        Log::Warning(Log::Join(gameObject().name(), ": animator has no state '", state, "'"));
        return false;
    }
    current_.name = state;
    current_.info = info;
    current_.time = normalizedTime * info->length;
    firstStep_ = true;  // events at the entry time fire on the first step
    return true;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Enter(state, normalizedTime)) return;
    previous_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::CrossFade(const std::string& state, float transitionSeconds, float normalizedTime) {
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
    if (!current_.info) return;
    const AnimatorStateInfo& info = *current_.info;
    float length = std::max(info.length, 1e-4f);
    float before = firstStep_ ? -1e-6f : current_.time / length;
    current_.time += seconds * speed * info.speed;
    float after = current_.time / length;
    firstStep_ = false;
    if (previous_.info) {
        previous_.time += seconds * speed * previous_.info->speed;
        fadeElapsed_ += seconds;
        if (fadeElapsed_ >= fadeDuration_) previous_ = {};
    }
    FireEvents(before, after);
}

void Animator::FireEvents(float from, float to) {
    if (!current_.info || current_.info->events.empty() || to <= from) return;
    const std::string stateName = current_.name;
    const bool loop = current_.info->loop;
    // A looping state fires its events once per pass; a clip that has ended fires nothing more.
    float startCycle = loop ? std::floor(std::max(from, 0.0f)) : 0;
    float endCycle = loop ? std::floor(to) : 0;
    std::vector<AnimationEvent> events = current_.info->events;  // a handler may change state
    for (float cycle = startCycle; cycle <= endCycle; cycle += 1) {
        for (auto& e : events) {
            float at = cycle + e.normalizedTime;
            if (at <= from || at > to + 1e-6f) continue;
            auto it = handlers_.find(e.function);
            if (it == handlers_.end()) {
                Log::Error(Log::Join(gameObject().name(), ": animation event '", e.function, "' has no receiver"));
                continue;
            }
            auto handler = it->second;
            Engine::Get().Invoke(this, e.function.c_str(), handler);
            if (current_.name != stateName) return;  // the handler moved on; stop this state's events
        }
    }
}

}  // namespace engine
