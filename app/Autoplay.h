#pragma once
// `--autoplay[=POLICY]`: a player bot. It reads the scene as a player sees it (the doors, wings,
// figures and pools ahead of the runner, the panels and the buttons on them, the ad on screen)
// and acts only through the input queue the window feeds: a finger pressed, dragged sideways
// and lifted, and taps on the centres of the buttons. It never changes the game's state itself.
//
// Policies: target (the role's own destiny), heaven, hell, random (a new wish for every choice
// ahead, drawn from --seed). On panels it takes what is free, sits through a video only where
// the policy needs the answer (the god's), declines the rest and takes the level reward.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {
class BuildScenePanel;
class PlayerController;
}  // namespace game

namespace app {

enum class AutoplayPolicy { Target, Heaven, Hell, Random };
std::optional<AutoplayPolicy> AutoplayPolicyFromName(const std::string& name);

class AutoPlayer {
public:
    AutoPlayer(AutoplayPolicy policy, std::uint32_t seed);
    // Before each frame: reads the scene and queues this frame's input.
    void BeforeFrame(double time, double frameSeconds);

    // Where the runner stands across the road and where the bot would steer it now, while it
    // runs on the road's normal stretch; nothing otherwise. Reads the scene, queues no input
    // (the web page's browser test steers with it through real touches).
    struct Steering {
        float lateral = 0, aim = 0;
    };
    std::optional<Steering> Advise();

private:
    // True when the destiny the bot wants now is Heaven.
    bool WantsHeaven(int fractionNow);
    bool HandleAd(double time);
    bool HandlePanels(double time);
    static engine::Button* HighlightedControl(game::BuildScenePanel& panel);
    void HandleRun(double time, double frameSeconds);
    // The runner's place across the road and the lane to steer for; false where it keeps still.
    bool Aim(game::PlayerController& runner, float& lateral, float& aim);
    void Tap(engine::Button& button, double time);
    void TapAt(float x, float y, double time);
    void LiftFinger();
    // The road's centre line from the level's road pieces, in the order the runner takes them.
    bool ReadRoad();
    // How far along the road a point stands, and how far off its centre line.
    void Locate(const engine::Vec3& p, float& progress, float& offset) const;
    // Groups what lies ahead into choices and plans each one's outcome over the rest of the road.
    void PlanRoad(int fraction, bool wantsHeaven);

public:
    // One thing ahead on the road and what it does to the fraction, + toward Heaven.
    struct Sight {
        const void* choice;   // the decision it belongs to (a door pair, or the thing itself)
        float progress, offset;  // along the road's centre line, and across it
        engine::Vec3 position;
        int value;
        bool door, gamble;
        int cluster;  // the choice it belongs to, by its place on the road; -1 none
    };
    // Things met at the same place on the road: the runner takes one of them (or, for a thing
    // off to one side, none).
    struct Cluster {
        float progress;
        int up, down;        // the best and the worst change on offer
        bool canSkip;        // a lane misses every thing of it
        int planned;         // the change the plan takes
    };
    // A place where the fraction must be right: a cloud bridge carries only 50 or more, a cliff
    // is not jumped at exactly 50.
    struct Checkpoint {
        float progress;
        bool cloud;
    };
    // Plans `clusters` (in road order, with their checkpoints) from `fraction` toward the wish:
    // each cluster's `planned` change keeps the fraction right at every checkpoint with the
    // widest margin, and ends on the wished side.
    static void Plan(int fraction, bool wantsHeaven, std::vector<Cluster>& clusters,
                     const std::vector<Checkpoint>& checkpoints, std::vector<std::array<int, 101>>& scratch);

private:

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

    // Scratch of the road planner, kept to spare the frames their allocations.
    struct PathPoint {
        float x, z, along;
    };
    std::vector<PathPoint> path_;
    std::vector<Sight> sights_;
    std::vector<Cluster> clusters_;
    std::vector<Checkpoint> checkpoints_;
    std::vector<std::array<int, 101>> values_;
};

}  // namespace app
