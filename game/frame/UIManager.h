#pragma once
// Owner of the one persistent UI canvas, "UI_Canvas", with its panel layers and the cloud
// curtain. Created on first use.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/frame/Singleton.h"

namespace game {

class SceneLoadingPanel;

class UIManager : public Singleton<UIManager> {
public:
    UIManager();

    engine::Ref<engine::Transform> _canvas;  // "UIManagerCanvas"
    engine::Ref<engine::Transform> _normal;  // its child "Normal"
    engine::Ref<engine::Transform> _pop;     // its child "Pop"
    engine::Ref<SceneLoadingPanel> _sceneLoadingPanel;
};

}  // namespace game
