/*
 * Cycles the loading text through its four entries on real time, so a paused game does not freeze
 * it.
 */
#include "game/frame/LoadingAnimation.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingAnimation::Start() {
    Show();
    StartCoroutine(Cycle());
}

void LoadingAnimation::Show() { LoadingText->text = loading[static_cast<size_t>(index)]; }

engine::Routine LoadingAnimation::Cycle() {
    while (true) {
        co_await engine::WaitRealtime(0.4f);
        ++index;
        // Wraps before Show reads the array, whose last index is 3.
        if (index == 4) index = 0;
        Show();
    }
}

}  // namespace game
