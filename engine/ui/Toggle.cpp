/*
 * Keeps an on/off state and makes the toggles of a group exclusive. Both setters and the click
 * path end in Set, which ignores an unchanged state, may refuse a switch-off, then stores the
 * state, updates the mark and switches off the group's other active toggles. A group stores no
 * member list: it finds its toggles by scanning the live selectables of UiSystem.
 */
#include "engine/ui/Toggle.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// With the group disabled or the toggle inactive, the toggle switches freely, as if it had no
// group.
bool InActiveGroup(const Toggle& t) {
    ToggleGroup* g = t.group.get();
    return g && g->isActiveAndEnabled() && t.isActiveAndEnabled();
}
}  // namespace

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Selectable* s : UiSystem::selectables())
        if (auto* t = dynamic_cast<Toggle*>(s); t && t->group.get() == this && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Selectable* s : UiSystem::selectables())
        if (auto* t = dynamic_cast<Toggle*>(s); t && t->group.get() == this && t->isActiveAndEnabled() && t->isOn())
            return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // otherwise the last one would insist on staying on
    for (Toggle* t : ActiveToggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // If A is the only one on, SetIsOn(false) on A returns with no state change and no callback.
    if (!on && InActiveGroup(*this) && !group->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : group->ActiveToggles())
            if (t != this && t->isOn()) anotherOn = true;
        if (!anotherOn) return;  // the group must keep one on
    }
    isOn_ = on;
    UpdateGraphic();
    if (on && InActiveGroup(*this)) {
        for (Toggle* t : group->ActiveToggles())
            if (t != this && t->isOn()) {
                // Written directly, since Set would scan the group again for each one. These
                // notify before the toggle being turned on, whose own state is already stored.
                t->isOn_ = false;
                t->UpdateGraphic();
                if (notify) t->Notify();
            }
    }
    if (notify) Notify();
}

void Toggle::Notify() {
    // Copied first, so every listener hears the same value even if one of them flips the toggle.
    bool value = isOn_;
    ui_detail::RunListeners(this, "Toggle.onValueChanged", onValueChanged,
                            [value](const std::function<void(bool)>& l) { l(value); });
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
