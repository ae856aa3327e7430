#pragma once
// Plays the `--panel` requests of a run: each opens its panel at its time in whatever scene is
// running, as the panel's own opener would.
#include <vector>

#include "app/Options.h"

namespace engine { class Engine; }

namespace app {

class PanelPlan {
public:
    explicit PanelPlan(std::vector<PanelRequest> panels);
    // Before each frame: opens whatever panels are due by `time` (seconds). A panel that fails
    // to open is logged as an error of the run, and the run goes on.
    void BeforeFrame(double time, engine::Engine& engine);

private:
    struct Pending {
        PanelRequest request;
        bool opened = false;
    };
    std::vector<Pending> panels_;
};

}  // namespace app
