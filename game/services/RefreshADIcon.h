#pragma once
#include "engine/core/Component.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

// A video icon: shown exactly when the ads manager's icon switch is on; it follows the switch
// from the moment it is created until it is destroyed.
class RefreshADIcon : public engine::Component {
public:
    COMPONENT_CLONE(RefreshADIcon)
    RefreshADIcon() = default;
    RefreshADIcon(const RefreshADIcon& other) : Component(other) {}  // a copy joins on its own
    void Refresh();

protected:
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

private:
    ActionList::Id subscription_ = 0;
};

}  // namespace game
