#include "app/Taps.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

namespace app {

TapPlan::TapPlan(std::vector<TapRequest> taps) {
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
            p.framesHeld = 0;
        } else if (p.framesHeld >= 0 && p.framesHeld < kHoldFrames && ++p.framesHeld == kHoldFrames) {
            engine::InputInjector::Release(x, y);
        }
    }
}

}  // namespace app
