// "UI/Panel/MainScenePanel": the level screen's side menu. Heaven and Hell stand on the left
// edge, the skin button on the right edge, each a rounded tile with a picture and a label.
//
// Every button is exactly as wide as the slide (2 × 98.15) and centred on its edge's anchor:
// at +98.15 from the left edge (or −98.15 from the right) it stands just inside the screen,
// at the opposite value just outside it, so the menu slides fully in and fully out.
#include "content/Content.h"
#include "content/art/Palette.h"
#include "content/art/SideMenuSprites.h"
#include "content/ui/LevelScreenMotion.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/panels/MainScenePanel.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

constexpr float kButtonWidth = 2 * game::MainScenePanel::kInNumber;
constexpr float kButtonHeight = 250;
constexpr Vec2 kTileSize{kButtonWidth - 22, 232};
// From the top edge: below the role card's top, the gear and its open drawer, and beside the
// runner, who keeps the middle of the screen.
constexpr float kRowY = -1190;
constexpr float kRowGap = 280;
inline constexpr engine::Color kSkinViolet = art::Rgb(0x9B7BE0);

struct SideButton {
    engine::Button* button;
    GameObject* redDot;
};

// A button on the left (anchorX 0) or right (anchorX 1) edge, standing outside the screen. A
// place's button also has a padlock picture for while it is closed, and a red dot.
SideButton MakeSideButton(const std::string& name, engine::Transform* parent, float anchorX, float y,
                          const std::string& label, engine::Color tile, std::shared_ptr<engine::Sprite> picture,
                          bool isPlace) {
    const float outside = anchorX == 0 ? game::MainScenePanel::kOutNumber : game::MainScenePanel::kInNumber;
    engine::RectTransform* rect = Rect(name, parent, {anchorX, 1}, {outside, kRowY + y}, {kButtonWidth, kButtonHeight});
    auto* button = rect->gameObject().AddComponent<engine::Button>();

    engine::RectTransform* base = Rect("Base Image", &rect->transform(), {0.5f, 0.5f}, {0, 0}, kTileSize);
    engine::Image* face = AddImage(base, tile);
    face->sprite = SideMenuTileSprite();
    face->type = engine::Image::Type::Sliced;
    base->gameObject().AddComponent<engine::CanvasGroup>();  // dims a closed place
    button->targetGraphic = face;
    button->colors.disabledColor = engine::Color::White();  // a closed place is dimmed by its group alone
    // White on a bright tile: bold with a dark rim, as the type over the scene is, so it reads.
    engine::Text* words =
        AddText(Rect("Text", &base->transform(), {0.5f, 0}, {0, 46}, {kTileSize.x, 70}), label, 52, engine::Color::White());
    words->fontStyle = engine::FontStyle::Bold;
    words->outlineWidth = 4;

    engine::RectTransform* art = Rect(isPlace ? "Unlock Image" : "Icon Image", &rect->transform(), {0.5f, 0.5f}, {0, 30},
                                      {140, 140});
    AddImage(art, engine::Color::White(), false)->sprite = std::move(picture);
    if (!isPlace) return {button, nullptr};

    // Closed, the padlock says from which level the place opens, and a tap wiggles the button.
    engine::RectTransform* lock = Rect("Lock Image", &rect->transform(), {0.5f, 0.5f}, {0, 64}, {84, 84});
    AddImage(lock, engine::Color::White(), false)->sprite = SideMenuLockSprite();
    engine::Text* opens = AddText(Rect("OpensText", &lock->transform(), {0.5f, 0.5f}, {0, -66}, {kTileSize.x, 40}),
                                  "第" + std::to_string(game::MainScenePanel::kLockedUpToLevel + 1) + "关开放", 30,
                                  engine::Color::White());
    opens->fontStyle = engine::FontStyle::Bold;
    opens->outlineWidth = 3;
    lock->gameObject().SetActive(false);
    rect->gameObject().AddComponent<content::ui::LockedButtonShake>();
    engine::RectTransform* dot = Rect("RedDot", &rect->transform(), {1, 1}, {-28, -16}, {52, 52});
    AddImage(dot, engine::Color::White(), false)->sprite = RedDotSprite();
    dot->gameObject().SetActive(false);
    return {button, &dot->gameObject()};
}

GameObject* BuildMainScenePanel() {
    engine::RectTransform* root = FullRect("MainScenePanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::MainScenePanel>();
    panel->panelType = game::PanelType::Normal;
    panel->_canvasGroup = root->gameObject().AddComponent<engine::CanvasGroup>();

    // Takes every touch while the menu slides out, so nothing behind it is pressed as well.
    engine::RectTransform* blocker = FullRect("OcclusionRayImage", &root->transform());
    AddImage(blocker, engine::Color::Clear());
    blocker->gameObject().SetActive(false);
    panel->occlusionRayImage = &blocker->gameObject();

    SideButton heaven =
        MakeSideButton("GoAngelSceneButton", &root->transform(), 0, 0, "天堂", kHeavenBlue, SideMenuHeavenSprite(), true);
    SideButton hell = MakeSideButton("GoDevilSceneButton", &root->transform(), 0, -kRowGap, "地狱", kHellRed,
                                     SideMenuHellSprite(), true);
    SideButton skin =
        MakeSideButton("SelectA_DButton", &root->transform(), 1, 0, "皮肤", kSkinViolet, SideMenuSkinSprite(), false);

    panel->goAngelSceneButton = heaven.button;
    panel->goDevilSceneButton = hell.button;
    panel->selectA_DButton = skin.button;
    panel->AngelRedDot = heaven.redDot;
    panel->DevilRedDot = hell.redDot;
    return &root->gameObject();
}

}  // namespace

void RegisterSideMenuPanel(engine::Engine& engine) {
    RegisterSideMenuSprites(engine);
    engine.resources().prefabs.Register(
        "UI/Panel/MainScenePanel", std::make_shared<engine::Prefab>(engine::Prefab{"UI/Panel/MainScenePanel", BuildMainScenePanel}));
}

}  // namespace content
