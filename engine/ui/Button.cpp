#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    auto listeners = onClick;  // a listener may add or remove listeners
    for (auto& listener : listeners) Engine::Get().Invoke(this, "button click", listener);
}

}  // namespace engine
