// The scenes before the first level: the first scene, the start-up scene "Development" and
// the loading screen "LoadingScene".
#include "content/Content.h"
#include "content/art/MenuSprites.h"
#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/AsyncLoadingScene.h"
#include "game/frame/LoadingAnimation.h"
#include "game/frame/LoadingScene_.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZAdsManager.h"

namespace content {
namespace {

using engine::GameObject;

struct LoadingScreenParts {
    engine::Slider* slider;
    engine::Text* text;
};

// The loading screen: a heavenly sky with drifting clouds, a rounded golden bar and
// "加载中" in large type. The bar is a Slider whose fill is a pill stretched by the value over
// a fill area one pill-height short of the track, so even an empty bar shows a round dot.
LoadingScreenParts BuildLoadingScreen(GameObject& canvas) {
    using namespace content::ui;
    using engine::Vec2;
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>()->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    canvas.AddComponent<engine::RectTransform>();
    engine::Transform* root = &canvas.transform();

    engine::Image* sky = AddImage(FullRect("Background", root), engine::Color::White(), false);
    sky->sprite = HeavenGradientSprite();
    // A warm, pale sun behind the clouds (white-gold: gold over the blue would turn green).
    engine::Image* glow = AddImage(Rect("SunGlow", root, {0.5f, 0.8f}, {0, 0}, {1500, 1500}), art::Rgb(0xFFF6DC, 0.6f), false);
    glow->sprite = GlowSprite();

    // Clouds: a few small ones high up, a heap along the bottom the bar rests over.
    struct Puff {
        Vec2 anchor, position, size;
        int sprite;
        float alpha;
    };
    const Puff puffs[] = {
        {{0, 0.86f}, {120, 0}, {520, 390}, 0, 0.9f},      {{1, 0.74f}, {-60, 0}, {620, 465}, 1, 0.95f},
        {{0, 0.6f}, {40, 0}, {420, 315}, 2, 0.8f},        {{1, 0.5f}, {-160, 0}, {380, 285}, 0, 0.75f},
        {{0, 0.08f}, {140, 0}, {980, 735}, 1, 1},         {{1, 0.06f}, {-120, 0}, {1040, 780}, 2, 1},
        {{0.5f, 0}, {0, 40}, {1300, 720}, 0, 1},
    };
    int n = 0;
    for (const Puff& p : puffs) {
        engine::RectTransform* r = Rect("Cloud_" + std::to_string(n), root, p.anchor, p.position, p.size);
        engine::Image* image = AddImage(r, engine::Color(1, 1, 1, p.alpha), false);
        image->sprite = UiCloudSprite(p.sprite);
        auto* drift = r->gameObject().AddComponent<UiDrift>();
        drift->amplitude = {p.anchor.y > 0.3f ? 60.0f : 24.0f, 8};
        drift->period = 10.0f + 2.5f * static_cast<float>(n);
        drift->phase = 1.3f * static_cast<float>(n++);
    }

    constexpr Vec2 kBarSize{800, 76};
    constexpr float kInset = 10, kFillHeight = kBarSize.y - 2 * kInset;
    engine::RectTransform* bar = Rect("LoadingSlider", root, {0.5f, 0.3f}, {0, 0}, kBarSize);
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->interactable = false;  // a progress bar, not a control
    slider->transition = engine::Transition::None;
    engine::Image* track = AddImage(FullRect("Track", &bar->transform()), engine::Color(1, 1, 1, 0.92f), false);
    track->sprite = PillSprite();
    track->type = engine::Image::Type::Sliced;
    engine::RectTransform* groove = FullRect("Groove", &bar->transform());
    groove->SetOffsetMin({kInset * 0.6f, kInset * 0.6f});
    groove->SetOffsetMax({-kInset * 0.6f, -kInset * 0.6f});
    engine::Image* grooveImage = AddImage(groove, art::Rgb(0xCDEBFF), false);
    grooveImage->sprite = PillSprite();
    grooveImage->type = engine::Image::Type::Sliced;
    engine::RectTransform* area = FullRect("Fill Area", &bar->transform());
    area->SetOffsetMin({kInset, kInset});
    area->SetOffsetMax({-kInset - kFillHeight, -kInset});
    engine::RectTransform* fill = FullRect("Fill", &area->transform());
    fill->SetOffsetMax({kFillHeight, 0});
    engine::Image* fillImage = AddImage(fill, art::kGold, false);
    fillImage->sprite = PillSprite();
    fillImage->type = engine::Image::Type::Sliced;
    engine::RectTransform* shine = FullRect("Shine", &fill->transform());
    shine->SetAnchors({0, 0.5f}, {1, 1});
    shine->SetOffsetMin({kFillHeight * 0.25f, -4});
    shine->SetOffsetMax({-kFillHeight * 0.25f, -6});
    engine::Image* shineImage = AddImage(shine, engine::Color(1, 1, 1, 0.45f), false);
    shineImage->sprite = PillSprite();
    shineImage->type = engine::Image::Type::Sliced;
    slider->fillRect = fill;
    slider->SetValueWithoutNotify(0);

    // Left-aligned from where "加载中" starts when centred, so the dots grow to the right
    // without the word moving.
    constexpr int kFontSize = 84;
    constexpr float kWordWidth = 3 * kFontSize;
    engine::RectTransform* label = Rect("LoadingText", root, {0.5f, 0.3f}, {-kWordWidth / 2 + 250, 120}, {500, 130});
    engine::Text* text = AddText(label, "加载中", kFontSize, art::Rgb(0x2C6FB3), engine::TextAnchor::MiddleLeft);
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return {slider, text};
}

// What the first frames show while the curtain closes and the game wakes: the heavenly sky,
// the halo badge and the game's name, instead of a black screen.
void BuildSplash() {
    using namespace content::ui;
    GameObject* canvas = GameObject::Create("SplashCanvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    canvas->AddComponent<engine::RectTransform>();
    engine::Transform* root = &canvas->transform();
    AddImage(FullRect("Background", root), engine::Color::White(), false)->sprite = HeavenGradientSprite();
    engine::Image* glow = AddImage(Rect("SunGlow", root, {0.5f, 0.55f}, {0, 0}, {1400, 1400}), art::Rgb(0xFFF6DC, 0.7f), false);
    glow->sprite = GlowSprite();
    AddImage(Rect("Badge", root, {0.5f, 0.55f}, {0, 120}, {360, 360}), engine::Color::White(), false)->sprite =
        HeavenBadgeSprite();
    engine::Text* name = AddText(Rect("Title", root, {0.5f, 0.55f}, {0, -170}, {1000, 150}), "Destiny Run", 84,
                                 art::Rgb(0x2C6FB3));
    name->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
}

}  // namespace

void EnsureAppServices() {
    // The ads manager keeps itself across scene loads; sounds and haptics are needed
    // everywhere, so they live beside it for the whole app.
    if (!game::QZAdsManager::HasInstance()) game::CreateAdsManager();
    EnsureSoundServices();
}

void EnsureSoundServices() {
    if (game::AudioMrg::instance) return;
    GameObject* services = GameObject::Create("AudioMrg");
    engine::DontDestroyOnLoad(services);
    services->AddComponent<game::AudioMrg>();
    services->AddComponent<game::VibrateClassScript>();
}

void RegisterStartupScenes(engine::Engine& engine) {
    using engine::GameObject;

    engine.RegisterScene(kFirstScene, [] {
        BuildSplash();
        GameObject::Create("LoadingScene_")->AddComponent<game::LoadingScene_>();
    });

    engine.RegisterScene("Development", [] {
        GameObject* go = GameObject::Create("GameManager");
        auto* mediation = go->AddComponent<game::MediationAdManager>();
        go->AddComponent<game::GameManager>()->mediationAdManager = mediation;
        EnsureAppServices();
        BuildSplash();  // the start-up work happens behind it
    });

    engine.RegisterScene("LoadingScene", [] {
        GameObject* canvas = GameObject::Create("LoadingCanvas");
        LoadingScreenParts parts = BuildLoadingScreen(*canvas);
        canvas->AddComponent<game::AsyncLoadingScene>()->_loadingSlider = parts.slider;
        canvas->AddComponent<game::LoadingAnimation>()->LoadingText = parts.text;
    });
}

}  // namespace content
