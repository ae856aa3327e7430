#include "app/Keys.h"

#include <algorithm>

#include "engine/input/InputBackend.h"

namespace app {

KeyPlan::KeyPlan(std::vector<KeyRequest> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
}

void KeyPlan::BeforeFrame(double time) {
    // Two presses of one key due in the same frame still make two presses: the input snapshot
    // spreads queued downs and ups over successive frames.
    for (; next_ < keys_.size() && time + 1e-9 >= keys_[next_].seconds; ++next_)
        engine::InputInjector::KeyPress(keys_[next_].key);
}

}  // namespace app
