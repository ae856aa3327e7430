#include "game/frame/UIManager.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SceneLoadingPanel.h"

namespace game {

UIManager::UIManager() {
    engine::GameObject* canvas = engine::GameObject::Find("UI_Canvas");
    if (!canvas) {
        auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::UI, "UI_Canvas");
        if (!prefab) throw std::runtime_error("the UI canvas model UI/UI_Canvas is missing");
        canvas = engine::Instantiate(*prefab);
        canvas->transform().SetEulerAngles({0, 180, 0});
    }
    engine::DontDestroyOnLoad(canvas);
    engine::Transform* root = canvas->transform().Find("UIManagerCanvas");
    if (!root) throw std::runtime_error("UI_Canvas has no UIManagerCanvas");
    _canvas = root;
    _normal = root->Find("Normal");
    _pop = root->Find("Pop");
    engine::Transform* curtain = root->Find("SceneLoadingPanel/CloudAnimationPanel");
    _sceneLoadingPanel = curtain ? curtain->gameObject().GetComponent<SceneLoadingPanel>() : nullptr;
}

}  // namespace game
