#pragma once
// Animation controllers: named states with lengths, bool and trigger parameters, and events at
// normalised times within a state. The art turns the current state (and a cross-fade from the
// previous one) into poses.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AnimationEvent {
    float normalizedTime = 1;  // 0 at the state's start, 1 at its end
    std::string function;      // the handler name the event calls
};

struct AnimatorStateInfo {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorStateInfo> states;  // the first is the default state
    const AnimatorStateInfo* FindState(const std::string& name) const;
};

class Animator : public Component {
public:
    COMPONENT_CLONE(Animator)
    enum class UpdateMode { Normal, UnscaledTime };

    std::shared_ptr<const AnimatorController> controller;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    void Play(const std::string& state, float normalizedTime = 0);
    void CrossFade(const std::string& state, float transitionSeconds, float normalizedTime = 0);
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool GetTrigger(const std::string& name) const;

    // Events with this function name call `handler`; an event without a handler is an error.
    void AddEventHandler(const std::string& function, std::function<void()> handler);

    const std::string& currentState() const { return current_.name; }
    float normalizedTime() const;  // keeps growing past 1 for a state that does not loop
    bool IsInState(const std::string& state) const { return current_.name == state; }
    // The state being faded out and the weight of the current one (1 when no fade runs).
    const std::string& previousState() const { return previous_.name; }
    float previousNormalizedTime() const;
    float blendWeight() const;

    void Advance(float seconds);  // one step; Update calls it with the frame time

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Playing {
        std::string name;
        const AnimatorStateInfo* info = nullptr;
        float time = 0;  // seconds into the state
    };
    bool Enter(const std::string& state, float normalizedTime);
    void FireEvents(float fromNormalized, float toNormalized);

    Playing current_, previous_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool firstStep_ = true;
    std::map<std::string, bool> bools_, triggers_;
    std::map<std::string, std::function<void()>> handlers_;
};

}  // namespace engine
