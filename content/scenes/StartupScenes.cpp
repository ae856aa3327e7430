// The scenes before the first level: the first scene, the start-up scene "Development" and
// the loading screen "LoadingScene".
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/LoadingScreen.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZAdsManager.h"

namespace content {

void RegisterStartupScenes(engine::Engine& engine) {
    using engine::GameObject;

    engine.RegisterScene(kFirstScene, [] { GameObject::Create("LoadingScene_")->AddComponent<game::LoadingScene_>(); });

    engine.RegisterScene("Development", [] {
        GameObject* go = GameObject::Create("GameManager");
        auto* mediation = go->AddComponent<game::MediationAdManager>();
        go->AddComponent<game::GameManager>()->mediationAdManager = mediation;
        // The ads manager keeps itself across scene loads; sounds and haptics are needed
        // everywhere, so they live beside it for the whole app.
        GameObject::Create("QZAdsManager")->AddComponent<game::QZAdsManager>();
        GameObject* services = GameObject::Create("AudioMrg");
        engine::DontDestroyOnLoad(services);
        services->AddComponent<game::AudioMrg>();
        services->AddComponent<game::VibrateClassScript>();
    });

    engine.RegisterScene("LoadingScene", [] {
        GameObject* canvas = GameObject::Create("LoadingCanvas");
        auto* slider = GameObject::Create("LoadingSlider", &canvas->transform())->AddComponent<engine::Slider>();
        auto* text = GameObject::Create("LoadingText", &canvas->transform())->AddComponent<engine::Text>();
        text->fontSize = 56;
        canvas->AddComponent<game::AsyncLoadingScene>()->_loadingSlider = slider;
        canvas->AddComponent<game::LoadingAnimation>()->LoadingText = text;
    });
}

}  // namespace content
