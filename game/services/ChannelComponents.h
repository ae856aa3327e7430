#pragma once
// Small components in the game's UI layouts that adapt them to the store channel or to the
// publisher SDK. Each does its work on its first frame.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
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

// On the 4399 channel the caption of its object (a UI or a 3D text) reads "放弃".
class Channel4399Setting : public engine::Component {
public:
    COMPONENT_CLONE(Channel4399Setting)

protected:
    void Start() override;
};

// The customer-service line on oppo channels; gone where there is no number to show.
class OppoChannelSetting : public engine::Component {
public:
    COMPONENT_CLONE(OppoChannelSetting)
    engine::Ref<engine::Text> text;

protected:
    void Start() override;
};

// The feedback address on vivo; gone elsewhere and where there is no address to show.
class VivoEmailAddressText : public engine::Component {
public:
    COMPONENT_CLONE(VivoEmailAddressText)
    engine::Ref<engine::Text> text;

protected:
    void Start() override;
};

// Opens the SDK's more-games page; only oppo channels have one.
class MoreGameBtn : public engine::Component {
public:
    COMPONENT_CLONE(MoreGameBtn)
    void OpebMoreGame();

protected:
    void Start() override;
};

// Asks the store for an in-app review; a button in a layout calls PullUpRatingWindow.
class AppStoreRatingTool : public engine::Component {
public:
    COMPONENT_CLONE(AppStoreRatingTool)
    static inline engine::Ref<AppStoreRatingTool> instance;
    void PullUpRatingWindow();

protected:
    void Awake() override { instance = this; }

private:
    engine::Routine RequestReview();
};

}  // namespace game
