#pragma once
// A clickable UI element. The event system calls Click() when a press and release land on it.
#include <functional>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_CLONE(Button)
    // Listeners run in order; each is contained on its own if it fails.
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
    void RemoveAllListeners() { onClick.clear(); }
    // What a tap does: runs every listener when the button is interactable and active.
    void Click();

    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
