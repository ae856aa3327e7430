#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/services/ActionList.h"

namespace engine { class Text; }

namespace game {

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
