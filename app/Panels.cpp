/*
 * Keeps a run's panel requests in time order and, before each frame, opens the ones now due, one
 * engine.Invoke call per panel.
 */
#include "app/Panels.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "game/panels/PanelOpener.h"

namespace app {

PanelPlan::PanelPlan(std::vector<PanelRequest> panels) {
    std::stable_sort(panels.begin(), panels.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    for (auto& p : panels) panels_.push_back({p});
}

void PanelPlan::BeforeFrame(double time, engine::Engine& engine) {
    for (auto& p : panels_) {
        // The tiny margin lets a summed time that lands a hair short still count.
        if (p.opened || time + 1e-9 < p.request.seconds) continue;
        p.opened = true;
        engine.Invoke(nullptr, "--panel", [&] { game::OpenPanelAsItsOpenerWould(p.request.opening); });
    }
}

}  // namespace app
