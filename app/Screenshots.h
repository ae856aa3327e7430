#pragma once
// When the `--screenshot` pictures are taken: each at the first frame at or after its time
// (game time since start, so a headless run with its fixed frame time repeats exactly), or at
// the run's last frame when no time was given and the run has an end (1 s in otherwise).
#include <string>
#include <vector>

#include "app/Options.h"

namespace engine::gl { class GlRenderer; }

namespace app {

class ScreenshotPlan {
public:
    ScreenshotPlan(const std::vector<ScreenshotRequest>& requests, bool runHasEnd);

    // After each rendered frame, before it is presented. `lastFrame`: the run stops after it.
    void AfterFrame(double seconds, bool lastFrame, const engine::gl::GlRenderer& renderer);
    bool empty() const { return shots_.empty(); }
    bool allTaken() const;
    // Logs the ones never taken (the run ended first) and the ones that failed; false if any.
    bool Finish() const;

private:
    struct Shot {
        std::string path;
        double seconds = 0;
        bool atEnd = false;
        bool taken = false;
        std::string error;
    };
    std::vector<Shot> shots_;
};

}  // namespace app
