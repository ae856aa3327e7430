#pragma once
// Plays the `--tap` requests of a run: each one presses the screen at its time and lets go two
// frames later, through the same input queue the window feeds.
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

}  // namespace app
