#pragma once
// An on/off switch. A click flips it. Toggles sharing a ToggleGroup are exclusive: turning one on
// turns the others off, and unless the group allows switching off, the one that is on stays on.
#include <functional>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    COMPONENT_CLONE(ToggleGroup)
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // Active toggles of this group, in creation order.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_CLONE(Toggle)
    Ref<Graphic> graphic;  // the check mark: enabled while on
    Ref<ToggleGroup> group;
    // Hears the new state on every real change; each listener is contained on its own.
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;

protected:
    // Parts are usually wired after the component is added; Start shows the state on them.
    void OnEnable() override;
    void Start() override { UpdateGraphic(); }

private:
    void Set(bool on, bool notify);
    void Notify();
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
