#pragma once
// `--autoplay[=POLICY]`: a player bot. It reads the scene as a player sees it (the doors, wings,
// figures and pools ahead of the runner, the panels and the buttons on them, the ad on screen)
// and acts only through the input queue the window feeds: a finger pressed, dragged sideways
// and lifted, and taps on the centres of the buttons. It never changes the game's state itself.
//
// Policies: target (the role's own destiny), heaven, hell, random (a new wish for every choice
// ahead, drawn from --seed). On panels it takes what is free, sits through a video only where
// the policy needs the answer (the god's), declines the rest and takes the level reward.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

enum class AutoplayPolicy { Target, Heaven, Hell, Random };
std::optional<AutoplayPolicy> AutoplayPolicyFromName(const std::string& name);

class AutoPlayer {
public:
    AutoPlayer(AutoplayPolicy policy, std::uint32_t seed);
    // Before each frame: reads the scene and queues this frame's input.
    void BeforeFrame(double time, double frameSeconds);

private:
    // True when the destiny the bot wants now is Heaven.
    bool WantsHeaven(int fractionNow);
    bool HandleAd(double time);
    bool HandlePanels(double time);
    void HandleRun(double time, double frameSeconds);
    void Tap(engine::Button& button, double time);
    void TapAt(float x, float y, double time);
    void LiftFinger();

    AutoplayPolicy policy_;
    std::mt19937 random_;
    bool randomWish_ = true;
    const void* wishFor_ = nullptr;  // the choice the random wish was drawn for

    // The finger: held for steering, or a tap in progress.
    bool fingerDown_ = false;
    float fingerX_ = 0, fingerY_ = 0;
    int tapFrames_ = -1;  // frames a tap has been held; -1 none
    double nextActionTime_ = 0;
    engine::Ref<engine::Button> seen_;  // the button the bot is about to tap
    double seenSince_ = 0;
    int buildsThisVisit_ = 0;
};

}  // namespace app
