#pragma once
// State that lives for the whole process (single instances, caches, switches) and that a new
// run of the app starts without. Each such static registers how to forget it right beside its
// definition, so no list elsewhere has to remember it:
//
//     const engine::ForgetAtReset forgetCache{[] { Cache().clear(); }};
//
// ResetProcessState() runs every registered reset, leaving the process as a fresh start would;
// tests call it between cases.
namespace engine {

class ForgetAtReset {
public:
    explicit ForgetAtReset(void (*reset)());
    ForgetAtReset(const ForgetAtReset&) = delete;
    ForgetAtReset& operator=(const ForgetAtReset&) = delete;
};

void ResetProcessState();
// How many resets are registered (for tests of the registry itself).
int ProcessStateResetCount();

}  // namespace engine
