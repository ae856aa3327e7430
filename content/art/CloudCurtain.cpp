#include "content/art/CloudCurtain.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> CloudCurtainController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CloudAnimationPanel";
        c->states = {
            {"Idle", 1.0f, true, 1.0f, {}},
            {"聚拢", kCurtainCloseSeconds, false, 1.0f, {{1.0f, "AnimatorOpenPanel_"}}},
            {"散开", kCurtainOpenSeconds, false, 1.0f, {{1.0f, "AnimatorCloasPanel_"}}},
        };
        return c;
    }();
    return controller;
}

}  // namespace content
