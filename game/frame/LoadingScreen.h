#pragma once
// The loading screen ("LoadingScene") and the script of the very first scene.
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

// "加载中" with zero to three dots, one more every 0.4 s.
class LoadingAnimation : public engine::Component {
public:
    COMPONENT_CLONE(LoadingAnimation)
    engine::Ref<engine::Text> LoadingText;
    int index = 0;
    std::array<std::string, 4> loading{"加载中", "加载中.", "加载中..", "加载中..."};

protected:
    void Start() override;

private:
    engine::Routine Cycle();
    void Show();
};

// The first scene: hands over to the start-up scene at once.
class LoadingScene_ : public engine::Component {
public:
    COMPONENT_CLONE(LoadingScene_)

protected:
    void Start() override;
};

}  // namespace game
