/*
 * Runs the click listeners through the shared runner, and only while the button is interactable,
 * enabled and active.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Listeners.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    ui_detail::RunListeners(this, "button click", onClick, [](const std::function<void()>& l) { l(); });
}

}  // namespace engine
