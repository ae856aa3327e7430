/*
 * Turns screenshot requests into shots that are each attempted once, as frames are drawn, and
 * keeps every outcome until the run ends, when Finish reports the missing and failed ones.
 */
#include "app/Screenshots.h"

#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"

namespace app {

ScreenshotPlan::ScreenshotPlan(const std::vector<ScreenshotRequest>& requests, bool runHasEnd) {
    for (const auto& r : requests) {
        Shot s;
        s.path = r.path;
        s.atEnd = !r.seconds && runHasEnd;
        // Also filled in for a shot taken at the end, where it is not used for timing.
        s.seconds = r.seconds.value_or(1.0);
        shots_.push_back(s);
    }
}

void ScreenshotPlan::AfterFrame(double seconds, bool lastFrame, const engine::gl::GlRenderer& renderer) {
    for (Shot& s : shots_) {
        if (s.taken) continue;
        // The small margin absorbs rounding: sixty added steps of 1/60 may land just under 1.
        bool due = s.atEnd ? lastFrame : seconds + 1e-9 >= s.seconds;
        if (!due) continue;
        // Set before saving, so a failed save is not retried every frame; its error waits for
        // Finish.
        s.taken = true;
        engine::MakeParentFolders(s.path);  // like the report and the recording
        if (renderer.SaveScreenshot(s.path, s.error))
            engine::Log::Info("screenshot " + s.path);
    }
}

bool ScreenshotPlan::allTaken() const {
    for (const Shot& s : shots_)
        if (!s.taken) return false;
    return true;
}

bool ScreenshotPlan::Finish() const {
    bool ok = true;
    for (const Shot& s : shots_) {
        if (!s.taken) {
            std::fprintf(stderr, "destiny: screenshot %s was not taken: the run ended before %.3g s\n", s.path.c_str(),
                         s.seconds);
            ok = false;
        } else if (!s.error.empty()) {
            std::fprintf(stderr, "destiny: screenshot %s: %s\n", s.path.c_str(), s.error.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace app
