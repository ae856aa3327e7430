// "UI/UI_Canvas": the persistent canvas with its two panel layers and the cloud curtain.
#include "content/Content.h"
#include "content/art/CloudCurtain.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/frame/SceneLoadingPanel.h"

namespace content {
namespace {

engine::GameObject* BuildUiCanvas() {
    using engine::GameObject;
    GameObject* canvas = GameObject::Create("UI_Canvas");
    GameObject* root = GameObject::Create("UIManagerCanvas", &canvas->transform());
    GameObject::Create("Normal", &root->transform());
    GameObject::Create("Pop", &root->transform());

    // The curtain's parent is what shows and hides it; it starts hidden.
    GameObject* curtainHolder = GameObject::Create("SceneLoadingPanel", &root->transform());
    GameObject* clouds = GameObject::Create("CloudAnimationPanel", &curtainHolder->transform());
    auto* animator = clouds->AddComponent<engine::Animator>();
    animator->controller = CloudCurtainController();
    // The curtain covers scene changes even while the game is paused.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    clouds->AddComponent<game::SceneLoadingPanel>()->animator = animator;
    curtainHolder->SetActive(false);
    return canvas;
}

}  // namespace

void RegisterUiPrefabs(engine::Engine& engine) {
    engine.resources().prefabs.Register("UI/UI_Canvas",
                                          std::make_shared<engine::Prefab>(engine::Prefab{"UI/UI_Canvas", BuildUiCanvas}));
}

}  // namespace content
