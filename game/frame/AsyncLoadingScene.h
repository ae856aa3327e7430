#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// Loads the target of SceneLevelManager in the background behind a bar that trails the real
// progress at 10 units a second, so even an instant load shows the bar fill. It runs on real
// time, so a paused game (the exit dialog) never stops a scene change halfway.
class AsyncLoadingScene : public engine::Component {
public:
    COMPONENT_CLONE(AsyncLoadingScene)
    engine::Ref<engine::Slider> _loadingSlider;
    float _priority = 0;
    std::shared_ptr<engine::AsyncOperation> _operation;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadScene();
    void OnLoadFinished(engine::AsyncOperation& operation);
};

}  // namespace game
