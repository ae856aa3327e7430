// "UI/UI_Canvas": the persistent canvas with its two panel layers, the cloud curtain and the
// game's own exit dialog (with the back-key watcher).
#include "content/Content.h"
#include "content/art/CloudCurtain.h"
#include "content/art/MenuSprites.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/ExitView.h"
#include "game/frame/ExitDetector.h"
#include "game/frame/SceneLoadingPanel.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

// While it is closed the curtain covers everything of the game, the ad frames (900) and the
// banner (890) included; only the exit dialog and the SDK's full-screen views come above it.
constexpr int kCurtainOrder = 920;

void BuildCurtain(engine::Transform* root) {
    // The curtain's parent is what shows and hides it; it starts hidden.
    engine::RectTransform* holder = FullRect("SceneLoadingPanel", root);
    auto* own = holder->gameObject().AddComponent<engine::Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = kCurtainOrder;
    engine::RectTransform* clouds = FullRect("CloudAnimationPanel", &holder->transform());
    AddImage(clouds, engine::Color::Clear());  // blocks taps while the clouds cover the screen
    auto* animator = clouds->gameObject().AddComponent<engine::Animator>();
    animator->controller = CloudCurtainController();
    // The curtain covers scene changes even while the game is paused.
    animator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    clouds->gameObject().AddComponent<game::SceneLoadingPanel>()->animator = animator;
    BuildCurtainClouds(clouds->transform(), *animator);
    holder->gameObject().SetActive(false);
}

// The exit dialog answers the back key at any moment, a scene change included, so it sorts
// above every canvas of the game (the curtain, the loading screen, every panel, the native ad
// frames at 900); only the publisher SDK's own views (its ads) come above it.
constexpr int kExitDialogOrder = 950;

// The dialog is drawn as the game's cards are: a rounded card, pill buttons, a round close.
void Rounded(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    image->sprite = std::move(sprite);
    image->type = engine::Image::Type::Sliced;
}

game::ExitView* BuildExitDialog(engine::Transform* root) {
    engine::RectTransform* panel = FullRect("ExitPanel", root);
    auto* own = panel->gameObject().AddComponent<engine::Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = kExitDialogOrder;
    AddImage(panel, kVeil);  // dims the game and takes every tap while shown
    auto* view = panel->gameObject().AddComponent<game::ExitView>();
    view->canvasGroup = panel->gameObject().AddComponent<engine::CanvasGroup>();
    // Hidden from the first frame; the dialog's own Start hides it properly.
    view->canvasGroup->alpha = 0;
    view->canvasGroup->interactable = false;
    view->canvasGroup->blocksRaycasts = false;

    engine::RectTransform* card = Rect("Card", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {860, 620});
    Rounded(AddImage(card, kCloudWhite), CardBackSprite());
    AddText(Rect("Title", &card->transform(), {0.5f, 1}, {0, -90}, {760, 110}), "退出游戏", 68, kInk);
    AddText(Rect("Message", &card->transform(), {0.5f, 0.5f}, {0, 40}, {760, 140}), "确定要离开天堂与地狱的旅途吗？",
            46, kInk);
    view->exitBtn = MakeButton("ExitButton", &card->transform(), {0.5f, 0}, {-200, 120}, {330, 130}, "退出", kHellRed);
    view->cancelBtn = MakeButton("CancelButton", &card->transform(), {0.5f, 0}, {200, 120}, {330, 130}, "继续", kHeavenBlue);
    view->closeBtn = MakeButton("CloseButton", &card->transform(), {1, 1}, {-20, -20}, {100, 100}, "×", kInk, 64);
    for (engine::Button* button : {view->exitBtn.get(), view->cancelBtn.get(), view->closeBtn.get()}) {
        Rounded(button->GetComponent<engine::Image>(), PillSprite());
        button->gameObject().GetComponentInChildren<engine::Text>()->fontStyle = engine::FontStyle::Bold;
    }
    return view;
}

GameObject* BuildUiCanvas() {
    GameObject* canvas = GameObject::Create("UI_Canvas");
    GameObject* root = GameObject::Create("UIManagerCanvas", &canvas->transform());
    auto* c = root->AddComponent<engine::Canvas>();
    c->sortingOrder = 10;
    root->AddComponent<engine::CanvasScaler>()->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    root->AddComponent<engine::RectTransform>();
    FullRect("Normal", &root->transform());
    FullRect("Pop", &root->transform());
    BuildCurtain(&root->transform());
    game::ExitView* exitView = BuildExitDialog(&root->transform());
    root->AddComponent<game::ExitDetector>()->exitPopup = exitView;
    return canvas;
}

}  // namespace

void RegisterUiPrefabs(engine::Engine& engine) {
    engine.resources().prefabs.Register("UI/UI_Canvas",
                                        std::make_shared<engine::Prefab>(engine::Prefab{"UI/UI_Canvas", BuildUiCanvas}));
}

}  // namespace content
