#pragma once
// Animation controllers: named states with lengths, bool and trigger parameters, transitions
// between states, and events at normalised times within a state. The art turns the current
// state (and a cross-fade from the previous one) into poses.
//
//   auto c = std::make_shared<engine::AnimatorController>();
//   c->states = {{"Run", 0.8f, true, 1, {{0.5f, "Step"}}}, {"Jump", 0.6f, false, 1, {}}, {"Fall", 1, true, 1, {}}};
//   c->AddTransition("Run", "Jump").OnTrigger("Jump").Duration(0.1f);
//   c->AddTransition("Jump", "Fall").ExitTime(1.0f);
//   c->AddAnyStateTransition("Run").If("Grounded").Duration(0.2f);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

struct AnimatorCondition {
    enum class Mode {
        If,       // the bool parameter is true
        IfNot,    // the bool parameter is false
        Trigger,  // the trigger is set; taking the transition resets it
    };
    Mode mode = Mode::If;
    std::string parameter;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the state's normalised time reaches
    // `exitTime` (in a looping state: each time a pass crosses it). A transition with neither
    // conditions nor an exit time never fires.
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;  // cross-fade seconds; 0 switches at once
    float offset = 0;        // normalised time the target state starts at
    bool canTransitionToSelf = false;  // for any-state transitions into the current state

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& OnTrigger(std::string parameter);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Duration(float seconds);
    AnimatorTransition& Offset(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorStateInfo> states;  // the first is the default state
    // Checked in order, any-state ones first; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;

    const AnimatorStateInfo* FindState(const std::string& name) const;
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
};

// Where a state stands right now.
struct AnimatorStatePlayback {
    const AnimatorStateInfo* state = nullptr;  // null: no state
    float normalizedTime = 0;  // keeps growing past 1 (a loop's pass count is its whole part)
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const { return state && state->name == name; }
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
    bool HasState(const std::string& state) const;

    // Events with this function name call `handler`; an event without a handler is an error.
    void AddEventHandler(const std::string& function, std::function<void()> handler);

    const std::string& currentState() const { return current_.name; }
    float normalizedTime() const;  // keeps growing past 1 for a state that does not loop
    bool IsInState(const std::string& state) const { return current_.name == state; }
    // The state being faded out and the weight of the current one (1 when no fade runs).
    const std::string& previousState() const { return previous_.name; }
    float previousNormalizedTime() const;
    float blendWeight() const;
    bool IsInTransition() const { return previous_.info != nullptr; }
    AnimatorStatePlayback GetCurrentStateInfo() const { return Describe(current_); }
    // The state fading out (state null when no fade runs).
    AnimatorStatePlayback GetPreviousStateInfo() const { return Describe(previous_); }

    // One step: time moves on, the current state's events fire, then transitions are checked.
    // Update calls it with the frame time.
    void Advance(float seconds);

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
    void SyncController();
    void FireEvents(float fromNormalized, float toNormalized);
    void CheckTransitions(float fromNormalized, float toNormalized);
    bool Holds(const AnimatorTransition& t, float fromNormalized, float toNormalized) const;
    AnimatorStatePlayback Describe(const Playing& p) const;

    // The controller the states above point into; kept alive while they do.
    std::shared_ptr<const AnimatorController> bound_;
    Playing current_, previous_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool firstStep_ = true;
    std::uint64_t changes_ = 0;  // counts state entries, so a step can tell a handler moved on
    std::map<std::string, bool> bools_, triggers_;
    std::map<std::string, std::function<void()>> handlers_;
};

}  // namespace engine
