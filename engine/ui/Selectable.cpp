/*
 * Registers a control with the UI system while it is enabled, works out its state and shows that
 * state as a tint. ApplyTransition asks currentSelectionState for the state and transitionGraphic
 * for what to paint; subclasses take part through isSelectedState.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Repeats the removal in OnDisable, so that no pointer to a destroyed control stays registered.
Selectable::~Selectable() { UiSystem::Unregister(this); }

void Selectable::OnEnable() { UiSystem::Register(this); }

void Selectable::OnDisable() {
    UiSystem::Unregister(this);
    // A control disabled while held would otherwise come back still pressed.
    pressed_.value = false;
    if (transition == Transition::ColorTint)
        if (Graphic* g = transitionGraphic()) g->tint = Color::White();
}

bool Selectable::IsInteractable() const {
    return interactable && EffectiveGroupState(gameObject()).interactable;
}

// The order is the precedence: disabled hides pressed, and pressed hides selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_.value) return SelectionState::Pressed;
    if (isSelectedState()) return SelectionState::Selected;
    return SelectionState::Normal;
}

Graphic* Selectable::transitionGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    // The object's first Graphic, found by the role Image and Text give themselves: the event
    // system applies every control's transition every frame.
    for (auto& c : gameObject().components())
        if (c->isGraphic() && !c->destroyPending()) return static_cast<Graphic*>(c.get());
    return nullptr;
}

void Selectable::ApplyTransition() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = transitionGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // Capped per channel, so 0.75 with a multiplier of 2 gives 1 and not 1.5.
    g->tint = Color{std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

}  // namespace engine
