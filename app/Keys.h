#pragma once
// Plays the `--key` requests of a run: each key goes down at its time and up on the next
// frame, through the same input queue the window feeds, so a headless run can press the back
// key (or any other) as a player would.
#include <vector>

#include "app/Options.h"

namespace app {

class KeyPlan {
public:
    explicit KeyPlan(std::vector<KeyRequest> keys);
    // Before each frame: queue the presses that are due by `time` (seconds).
    void BeforeFrame(double time);

private:
    std::vector<KeyRequest> keys_;  // by time
    size_t next_ = 0;
};

}  // namespace app
