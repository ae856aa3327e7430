// "Player Game Scene": every level is built into it from its level file by the scene's own
// script. The scene's fixed parts stand here: the root that script lives on, the camera under
// the heavenly sky and the light.
#include "content/Content.h"
#include "content/art/Sky.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace content {

void RegisterLevelScene(engine::Engine& engine) {
    engine.RegisterScene("Player Game Scene", [] {
        using engine::GameObject;
        ApplySkyLook(0);  // every run starts in the heavenly sky; the fraction moves it
        GameObject::Create("Player Game Scene");
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->farClipPlane = 400;
        cam->transform().SetPosition({0, 9, -12});
        cam->transform().SetEulerAngles({25, 0, 0});
        auto* light = GameObject::Create("Directional Light");
        light->AddComponent<engine::Light>()->intensity = 1.1f;
        light->transform().SetEulerAngles({50, -30, 0});
    });
}

}  // namespace content
