// "UI/Panel/BuildScenePanel" and "UI/Panel/BuildCoinNotPanel": the overlay of the two build
// scenes and its coin-shortage pop-up.
//
// The overlay keeps the top of the screen to the coin display and the top bar, which stay open
// in the build scenes: its own controls stand on a bottom row, home on the left and the switch
// to the other place on the right. The floating build buttons are made from two templates, a
// gold pill with the coin and the price and a grey one with a padlock and the level, under the
// tutorial's veil so that only a highlighted one shows through it.
#include "content/Content.h"
#include "content/art/BuildSprites.h"
#include "content/art/HudSprites.h"
#include "content/art/MenuSprites.h"
#include "content/art/Palette.h"
#include "content/art/SideMenuSprites.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildCoinNotPanel.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/ButtonSound.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kBottomRowY = 330;  // above the banner ad along the bottom edge

engine::Image* Pill(engine::RectTransform* rect, engine::Color color, bool raycast = true) {
    engine::Image* image = AddImage(rect, color, raycast);
    image->sprite = PillSprite();
    image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Image* Picture(engine::RectTransform* rect, std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = AddImage(rect, engine::Color::White(), false);
    image->sprite = std::move(sprite);
    return image;
}

// The tutorial's arrow over a control, hidden until a step shows it; it bobs to draw the eye.
void AddPointer(engine::Transform* parent, float above) {
    engine::RectTransform* pointer = Rect("XSYD Image", parent, {0.5f, 1}, {0, above}, {120, 120});
    Picture(pointer, BuildPointerSprite());
    auto* bob = pointer->gameObject().AddComponent<UiDrift>();
    bob->amplitude = {0, 18};
    bob->period = 0.9f;
    pointer->gameObject().SetActive(false);
}

// A big rounded tile with a picture and a label, on the bottom row.
engine::Button* RowButton(const std::string& name, engine::Transform* parent, float anchorX, float x,
                          const std::string& label, engine::Color color, std::shared_ptr<engine::Sprite> picture) {
    engine::RectTransform* rect = Rect(name, parent, {anchorX, 0}, {x, kBottomRowY}, {250, 230});
    engine::Image* face = AddImage(rect, color);
    face->sprite = SideMenuTileSprite();
    face->type = engine::Image::Type::Sliced;
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = face;
    rect->gameObject().AddComponent<game::ButtonSound>();
    Picture(Rect("Icon", &rect->transform(), kCentre, {0, 26}, {130, 130}), std::move(picture));
    AddText(Rect("Text", &rect->transform(), {0.5f, 0}, {0, 44}, {240, 64}), label, 46, engine::Color::White());
    AddPointer(&rect->transform(), 70);
    return button;
}

// The coin button: the coin of the place, the price, and a hammer-less "建造" under it.
GameObject* BuildCoinButtonTemplate(engine::Transform* parent) {
    engine::RectTransform* rect = Rect("CoinBuildButton", parent, kCentre, {0, 0}, {270, 120});
    engine::Image* face = Pill(rect, art::kGold);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = face;
    rect->gameObject().AddComponent<engine::CanvasGroup>();
    rect->gameObject().AddComponent<game::ButtonSound>();
    rect->gameObject().AddComponent<game::BuildButtonItem>();
    Pill(Rect("Shine", &rect->transform(), {0.5f, 1}, {0, -26}, {210, 30}), engine::Color(1, 1, 1, 0.35f), false);
    Picture(Rect("Coin_A Image", &rect->transform(), {0, 0.5f}, {62, 0}, {92, 92}), CoinSprite(true));
    Picture(Rect("Coin_D Image", &rect->transform(), {0, 0.5f}, {62, 0}, {92, 92}), CoinSprite(false));
    engine::Text* price = AddText(Rect("Coin Count Text", &rect->transform(), kCentre, {42, 2}, {170, 90}), "0", 60,
                                  art::kInk);
    price->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    Pill(Rect("Label", &rect->transform(), {0.5f, 0}, {0, -14}, {150, 50}), art::Rgb(0x2A2438, 0.85f), false);
    AddText(Rect("LabelText", &rect->transform(), {0.5f, 0}, {0, -14}, {150, 50}), "建造", 34, engine::Color::White());
    AddPointer(&rect->transform(), 80);
    rect->gameObject().SetActive(false);
    return &rect->gameObject();
}

GameObject* BuildLockButtonTemplate(engine::Transform* parent) {
    engine::RectTransform* rect = Rect("LockBuildButton", parent, kCentre, {0, 0}, {330, 110});
    engine::Image* face = Pill(rect, art::Rgb(0x3A3550, 0.88f));
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = face;
    rect->gameObject().AddComponent<engine::CanvasGroup>();
    rect->gameObject().AddComponent<game::ButtonSound>();
    rect->gameObject().AddComponent<game::BuildButtonItem>();
    Picture(Rect("Lock Image", &rect->transform(), {0, 0.5f}, {58, 4}, {84, 84}), SideMenuLockSprite());
    engine::Text* text = AddText(Rect("Unlock Level Text", &rect->transform(), kCentre, {38, 0}, {240, 80}), "关卡 1 解锁",
                                 44, engine::Color::White());
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    rect->gameObject().SetActive(false);
    return &rect->gameObject();
}

GameObject* BuildBuildScenePanel() {
    engine::RectTransform* root = FullRect("BuildScenePanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::BuildScenePanel>();
    panel->panelType = game::PanelType::Normal;
    engine::Transform* r = &root->transform();

    // The floating buttons and the row first, so that the tutorial's veil lies over them.
    engine::RectTransform* buttons = FullRect("BuildButtons", r);
    panel->buttonParent = &buttons->transform();
    panel->homeButton = RowButton("HomeButton", r, 0, 170, "回家", art::Rgb(0x9B7BE0), BuildHomeSprite());
    panel->To_HELL_Button = RowButton("To_HELL_Button", r, 1, -170, "去地狱", kHellRed, SideMenuHellSprite());
    panel->To_HEAVEN_Button = RowButton("To_HEAVEN_Button", r, 1, -170, "去天堂", kHeavenBlue, SideMenuHeavenSprite());

    // The shortage note the panel keeps up to date; the pop-up says it out loud, so it stays hidden.
    engine::RectTransform* note = Rect("CoinNotEnough", r, {0.5f, 0}, {0, kBottomRowY}, {300, 60});
    panel->CoinNotEnough = AddText(note, "天使币不足", 36, engine::Color::White());
    note->gameObject().SetActive(false);
    panel->coinBuildButton = BuildCoinButtonTemplate(r);
    panel->lockBuildButton = BuildLockButtonTemplate(r);

    // The tutorial's veil: dims everything and takes every touch but the highlighted control's.
    engine::RectTransform* veil = FullRect("XSYD", r);
    AddImage(veil, engine::Color(0.05f, 0.04f, 0.1f, 0.55f));
    veil->gameObject().SetActive(false);
    panel->XSYD = &veil->gameObject();
    // The hint, on a dark plate that shows while the hint does.
    engine::RectTransform* plate = Rect("XSYD_TextPlate", r, {0.5f, 0.32f}, {0, 0}, {900, 130});
    Pill(plate, art::Rgb(0x2A2438, 0.9f), false)->SetEnabled(false);
    engine::Text* hint = AddText(Rect("XSYD_Text", r, {0.5f, 0.32f}, {0, 0}, {880, 120}), "", 50, art::kGold);
    hint->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    hint->gameObject().SetActive(false);
    plate->gameObject().AddComponent<UiShadowOf>()->target = hint;
    panel->XSYD_Text = hint;

    return &root->gameObject();
}

GameObject* BuildBuildCoinNotPanel() {
    engine::RectTransform* root = FullRect("BuildCoinNotPanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::BuildCoinNotPanel>();
    panel->panelType = game::PanelType::Pop;
    AddImage(root, kVeil);  // takes every touch behind the card

    engine::RectTransform* card = Rect("Card", &root->transform(), kCentre, {0, 40}, {880, 760});
    engine::Image* back = AddImage(card, engine::Color::White());
    back->sprite = CardBackSprite();
    back->type = engine::Image::Type::Sliced;
    engine::Transform* c = &card->transform();
    panel->A_Image = &Picture(Rect("A_Image", c, {0.5f, 1}, {0, -150}, {200, 200}), CoinSprite(true))->gameObject();
    panel->D_Image = &Picture(Rect("D_Image", c, {0.5f, 1}, {0, -150}, {200, 200}), CoinSprite(false))->gameObject();
    panel->title = AddText(Rect("Title", c, kCentre, {0, 90}, {780, 110}), "天使币不足", 76, art::kInk);
    panel->wenan = AddText(Rect("Wenan", c, kCentre, {0, -20}, {780, 120}), "", 44, art::Rgb(0x695C77));
    panel->wenan->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    engine::Button* go = MakeButton("GoGameSceneButton", c, {0.5f, 0}, {0, 140}, {560, 150}, "去闯关赚币", kHeavenBlue, 58);
    auto* goImage = go->GetComponent<engine::Image>();
    goImage->sprite = PillSprite();
    goImage->type = engine::Image::Type::Sliced;
    go->gameObject().AddComponent<game::ButtonSound>();
    panel->goGameSceneButton = go;
    engine::Button* close = MakeButton("CloseButton", c, {1, 1}, {-56, -56}, {96, 96}, "×", art::kInk, 64);
    auto* closeImage = close->GetComponent<engine::Image>();
    closeImage->sprite = PillSprite();
    closeImage->type = engine::Image::Type::Sliced;
    close->gameObject().AddComponent<game::ButtonSound>();
    panel->closeButton = close;
    return &root->gameObject();
}

}  // namespace

void RegisterBuildPanels(engine::Engine& engine) {
    RegisterBuildSprites(engine);
    auto& prefabs = engine.resources().prefabs;
    prefabs.Register("UI/Panel/BuildScenePanel",
                     std::make_shared<engine::Prefab>(engine::Prefab{"UI/Panel/BuildScenePanel", BuildBuildScenePanel}));
    prefabs.Register("UI/Panel/BuildCoinNotPanel",
                     std::make_shared<engine::Prefab>(engine::Prefab{"UI/Panel/BuildCoinNotPanel", BuildBuildCoinNotPanel}));
}

}  // namespace content
