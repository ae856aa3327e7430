#pragma once
// A clickable UI element. The event system calls Click() when a press and release land on it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Button : public Component {
public:
    COMPONENT_CLONE(Button)
    bool interactable = true;
    // Listeners run in order; each is contained on its own if it fails.
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
    // What a tap does: runs every listener when the button is interactable and active.
    void Click();
};

}  // namespace engine
