// "Level Preview": the current level file built on its own, seen from above the start of the
// road, without the run or its panels. For designers checking a level: `--level K --scene
// "Level Preview"`.
#include "content/Content.h"
#include "content/art/Sky.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/frame/ModelManager.h"
#include "game/level/GameSceneDataManager.h"
#include "game/player/GameDataModel.h"

namespace content {
namespace {

// Holds the loader for as long as the preview scene lives.
class LevelPreview : public engine::Component {
public:
    COMPONENT_CLONE(LevelPreview)

protected:
    void Start() override {
        auto* data = game::ModelManager::GetModel<game::GameDataModel>();
        loader_.Read(data->GetSceneName(), data->angelAndDevilData.selectItemIndex);
    }

private:
    game::GameSceneDataManager loader_;
};

}  // namespace

void RegisterLevelPreview(engine::Engine& engine) {
    engine.RegisterScene("Level Preview", [] {
        using engine::GameObject;
        ApplySkyLook(0);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->farClipPlane = 400;
        cam->transform().SetPosition({0, 14, -14});
        cam->transform().SetEulerAngles({32, 0, 0});
        auto* light = GameObject::Create("Directional Light");
        light->AddComponent<engine::Light>()->intensity = 0.65f;
        light->transform().SetEulerAngles({50, -30, 0});
        GameObject::Create("Level")->AddComponent<LevelPreview>();
    });
}

}  // namespace content
