#pragma once
// Runs a control's listeners, each as its own contained callback. The listeners are copied
// first (a listener may add or remove listeners), into storage kept from call to call so that a
// slider dragged every frame does not allocate every frame.
#include <array>
#include <functional>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine::ui_detail {

template <class Sig, class Call>
void RunListeners(const Object* context, const char* what, const std::vector<std::function<Sig>>& listeners,
                  Call&& call) {
    if (listeners.empty()) return;
    // One copy per nesting level: a listener may change the same control again.
    thread_local std::array<std::vector<std::function<Sig>>, 8> levels;
    thread_local size_t depth = 0;
    if (depth >= levels.size()) {
        auto copy = listeners;
        for (auto& l : copy) Engine::Get().Invoke(context, what, [&] { call(l); });
        return;
    }
    auto& copy = levels[depth++];
    struct Leave {
        std::vector<std::function<Sig>>& copy;
        size_t& depth;
        ~Leave() {
            copy.clear();  // let go of what the listeners hold, keep the room
            --depth;
        }
    } leave{copy, depth};
    copy.assign(listeners.begin(), listeners.end());
    for (auto& l : copy) Engine::Get().Invoke(context, what, [&] { call(l); });
}

}  // namespace engine::ui_detail
