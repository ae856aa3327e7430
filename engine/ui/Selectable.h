#pragma once
// Base of the controls a player operates: Button, Toggle, Slider, Dropdown, InputField.
// A control reacts only while it is interactable and every CanvasGroup above lets it; a control
// that does not react still takes the pointer, so nothing behind it is pressed instead.
//
// With the ColorTint transition its target graphic (or a Graphic on the same object) is tinted
// by state each frame: pressed while a pointer is held on it, disabled while not interactable.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Transient.h"

namespace engine {

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.95f, 0.95f, 0.95f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color selectedColor{0.95f, 0.95f, 0.95f, 1};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.5f};
    float colorMultiplier = 1;
};

// Controls take the press themselves (they implement pointer down and up), so a press on a
// control never goes to a pointer hook on an object behind or above it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    ~Selectable() override;

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // optional: a Graphic on the same object is used without it

    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_.value; }
    SelectionState currentSelectionState() const;
    Graphic* transitionGraphic() const;

    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}

    // Used by the event system each frame.
    void SetPressedState(bool pressed) { pressed_.value = pressed; }
    void ApplyTransition();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual bool isSelectedState() const { return false; }

private:
    Transient<bool> pressed_;
};

}  // namespace engine
