/*
 * Turns timed tap and drag requests into injected pointer events, one small state machine per
 * request, advanced once per frame. Request positions run from 0 to 1 from the top left and are
 * scaled to the screen's current size whenever they are used.
 */
#include "app/Taps.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

namespace app {

TapPlan::TapPlan(std::vector<TapRequest> taps) {
    // Stable, so requests with equal times keep the order they were given in.
    std::stable_sort(taps.begin(), taps.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    for (auto& t : taps) taps_.push_back({t});
}

void TapPlan::BeforeFrame(double time) {
    constexpr int kHoldFrames = 2;  // long enough for a press to be seen as a tap, not a drag
    for (auto& p : taps_) {
        float x = p.tap.x * static_cast<float>(engine::Screen::width());
        float y = (1.0f - p.tap.y) * static_cast<float>(engine::Screen::height());  // input is bottom-left
        if (p.framesHeld < 0 && time + 1e-9 >= p.tap.seconds) {
            engine::InputInjector::Press(x, y);
            // The press frame counts as 0, the next call makes it 1 and the one after makes it 2
            // and releases. At 2 neither branch matches again, so the tap is spent.
            p.framesHeld = 0;
        } else if (p.framesHeld >= 0 && p.framesHeld < kHoldFrames && ++p.framesHeld == kHoldFrames) {
            engine::InputInjector::Release(x, y);
        }
    }
}

namespace {
// Window pixels of a point given from 0 to 1 from the top left; input is bottom-left.
float PixelX(float x) { return x * static_cast<float>(engine::Screen::width()); }
float PixelY(float y) { return (1.0f - y) * static_cast<float>(engine::Screen::height()); }
}  // namespace

DragPlan::DragPlan(std::vector<DragRequest> drags) {
    std::stable_sort(drags.begin(), drags.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    for (auto& d : drags) drags_.push_back({d});
}

void DragPlan::BeforeFrame(double time) {
    for (auto& p : drags_) {
        const DragRequest& d = p.drag;
        // One phase at most per call, so even a very short drag spreads its press, move and
        // release over three frames.
        switch (p.phase) {
            case Phase::Waiting:
                if (time + 1e-9 < d.seconds) break;
                engine::InputInjector::Press(PixelX(d.x1), PixelY(d.y1));
                p.phase = Phase::Sliding;
                break;
            case Phase::Sliding: {
                // Measured from the requested time, not the press: a drag at 1 s lasting 0.5 s is
                // halfway at 1.25 s. The cap stops a late frame from overshooting the end point.
                const double t = std::min(1.0, (time - d.seconds) / d.duration);
                const float k = static_cast<float>(t);
                engine::InputInjector::MoveTo(PixelX(d.x1 + (d.x2 - d.x1) * k), PixelY(d.y1 + (d.y2 - d.y1) * k));
                if (t >= 1) p.phase = Phase::Arrived;
                break;
            }
            case Phase::Arrived:
                engine::InputInjector::Release(PixelX(d.x2), PixelY(d.y2));
                p.phase = Phase::Done;
                break;
            case Phase::Done: break;
        }
    }
}

}  // namespace app
