#pragma once
// Plays the `--tap` and `--drag` requests of a run through the same input queue the window
// feeds: a tap presses the screen at its time and lets go two frames later; a drag presses at
// its first point, slides to the second over its duration, and lets go on the next frame.
#include <vector>

#include "app/Options.h"

namespace app {

class TapPlan {
public:
    explicit TapPlan(std::vector<TapRequest> taps);
    // Before each frame: queue whatever presses and releases are due by `time` (seconds).
    void BeforeFrame(double time);

private:
    struct Pending {
        TapRequest tap;
        int framesHeld = -1;  // -1 not pressed yet; then frames since the press
    };
    std::vector<Pending> taps_;
};

class DragPlan {
public:
    explicit DragPlan(std::vector<DragRequest> drags);
    // Before each frame: press, move or release whatever is due by `time` (seconds).
    void BeforeFrame(double time);

private:
    enum class Phase { Waiting, Sliding, Arrived, Done };
    struct Pending {
        DragRequest drag;
        Phase phase = Phase::Waiting;
    };
    std::vector<Pending> drags_;
};

}  // namespace app
