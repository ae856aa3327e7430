// "UI/Panel/HeadStatePanel" and "UI/Panel/PlayerCoinPanel": the heart meter that hangs over the
// runner, and the two coin balances at the top of the screen. Neither takes a touch: the meter
// floats over the runner, right where the player's finger lands to start and steer the run.
#include "content/Content.h"
#include "content/art/HudSprites.h"
#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/panels/HearSlider.h"
#include "game/panels/PlayerCoinPanel.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

// The point the meter follows is this high over the runner's feet, about the top of his head,
// so it tracks him sideways in perspective wherever he runs. The same figure lifts the meter's
// foot over its anchor line, which puts the meter just over the runner's head as the level
// camera frames him.
constexpr float kMeterHigh = 2.5f;
constexpr float kMeterAnchorY = 0.28f;
// How fast the title's colour walks to a new band's colour (colour distance per second): a
// step to the next band takes about a quarter of a second.
constexpr float kTitleColourSpeed = 1.2f;

engine::Image* AddPill(engine::RectTransform* rect, engine::Color color) {
    engine::Image* image = AddImage(rect, color, false);
    image->sprite = PillSprite();
    image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Image* AddBar(engine::RectTransform* bar, const std::string& name, engine::Color color, int fillOrigin) {
    engine::Image* image = AddImage(FullRect(name, &bar->transform()), color, false);
    // The slider moves the halves' inner edges; each keeps its round outer end.
    image->sprite = MeterFillSprite(fillOrigin == 0);
    image->type = engine::Image::Type::Sliced;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    image->fillOrigin = fillOrigin;
    return image;
}

GameObject* BuildBadge(engine::Transform* parent, const std::string& name, bool forgiveness, const std::string& word) {
    engine::RectTransform* rect = FullRect(name, parent);
    AddImage(rect, engine::Color::White(), false)->sprite = BadgeSprite(forgiveness);
    engine::Text* text = AddText(FullRect("Text", &rect->transform()), word, 60, engine::Color::White());
    text->fontStyle = engine::FontStyle::Bold;
    rect->gameObject().SetActive(false);
    return &rect->gameObject();
}

GameObject* BuildHeadStatePanel() {
    engine::RectTransform* root = FullRect("HeadStatePanel", nullptr);
    auto* meter = root->gameObject().AddComponent<game::HearSlider>();
    meter->panelType = game::PanelType::Normal;
    meter->_high = kMeterHigh;
    meter->_speed = kTitleColourSpeed;
    for (int face : {kFaceGood, kFaceNeutral, kFaceBad}) meter->sprites.push_back(FaceSprite(face));

    engine::RectTransform* head = Rect("HeadImage", &root->transform(), {0.5f, kMeterAnchorY}, {0, 0}, {460, 300});
    head->SetPivot({0.5f, 0});
    head->SetAnchoredPosition({0, kMeterHigh * 100});
    meter->headImage = head;
    meter->canvasGroup = head->gameObject().AddComponent<engine::CanvasGroup>();
    meter->canvasGroup->alpha = 0;
    meter->canvasGroup->interactable = false;
    meter->canvasGroup->blocksRaycasts = false;
    engine::Transform* h = &head->transform();

    // The split bar on a dark track; the face sits over its left end.
    constexpr float kBarX = 55, kBarY = 60, kBarHeight = 34;
    AddPill(Rect("Track", h, {0.5f, 0}, {kBarX - 10, kBarY}, {game::HearSlider::kBarWidth + 60, kBarHeight + 22}),
            art::Rgb(0x2A2438, 0.72f));
    engine::RectTransform* bar = Rect("Slider", h, {0.5f, 0}, {kBarX, kBarY}, {game::HearSlider::kBarWidth, kBarHeight});
    // Mirrored so that the angel part reads on the left, as the angel balance does at the top.
    bar->transform().SetLocalScale({-1, 1, 1});
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->interactable = false;  // a gauge, not a control
    slider->transition = engine::Transition::None;
    // Each bar drains toward its outer end while the stairs run out.
    meter->devilImage = AddBar(bar, "DevilImage", kHellRed, 0);
    meter->angelImage = AddBar(bar, "AngelImage", kHeavenBlue, 1);
    meter->slider = slider;
    engine::Image* face = AddImage(Rect("FaceImage", h, {0.5f, 0}, {-150, kBarY}, {116, 116}), engine::Color::White(), false);
    face->sprite = FaceSprite(kFaceNeutral);
    meter->spritesImage = face;

    // The band's title on its own opaque plate above the bar, dark or light as the title's
    // colour reads best.
    engine::Image* plate = AddPill(Rect("TitlePlate", h, {0.5f, 0}, {0, 140}, {260, 74}), art::Rgb(0x000000));
    engine::Text* title = AddText(Rect("StateText", h, {0.5f, 0}, {0, 140}, {360, 72}), "HUMAN", 48, art::Rgb(0xFF7800));
    title->fontStyle = engine::FontStyle::Bold;
    title->outlineWidth = 2;
    plate->gameObject().AddComponent<TitleBacking>()->title = title;
    title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    meter->showStateText = title;

    // The verdict badges over the title; their animator pops the one shown in and out again.
    engine::RectTransform* badge =
        Rect("Badge", h, {0.5f, 0}, {0, 240}, {static_cast<float>(kBadgeWidth), static_cast<float>(kBadgeHeight)});
    auto* animator = badge->gameObject().AddComponent<engine::Animator>();
    animator->controller = BadgeController();
    auto* view = badge->gameObject().AddComponent<HudBadgeView>();
    view->animator = animator;
    view->group = badge->gameObject().AddComponent<engine::CanvasGroup>();
    view->group->alpha = 0;
    meter->animator = animator;
    meter->FORGIVENESS = BuildBadge(&badge->transform(), "FORGIVENESS", true, "宽恕");
    meter->PUNISHMENT = BuildBadge(&badge->transform(), "PUNISHMENT", false, "惩罚");

    // The level's destination, under the role's card: clear until the runner passes the
    // destiny gate, which colours it and names the way (the gate finds both parts by name).
    engine::RectTransform* banner = Rect("LevelBanner", &root->transform(), {0.5f, 1}, {0, -545}, {300, 84});
    engine::Image* destination = AddPill(FullRect("LEVELIMAGE", &banner->transform()), engine::Color::Clear());
    destination->raycastTarget = false;
    engine::Text* way = AddText(FullRect("LEVELTEXT", &destination->transform()), "", 48, engine::Color::White());
    way->fontStyle = engine::FontStyle::Bold;
    return &root->gameObject();
}

// The balances' line below the top edge, low enough for the label to rise above it on screen.
constexpr float kBalanceY = -150;

// One balance: a plate with its coin, the number, and the burst of coins over the coin.
struct Balance {
    engine::Text* text;
    GameObject* fx;
};

Balance BuildBalance(engine::Transform* root, const std::string& name, float anchorX, float x, bool angel) {
    engine::RectTransform* plate = Rect(name, root, {anchorX, 1}, {x, kBalanceY}, {310, 96});
    AddPill(plate, art::Rgb(0x2A2438, 0.62f));
    engine::Transform* p = &plate->transform();
    engine::Image* icon = AddImage(Rect("Icon", p, {0, 0.5f}, {46, 0}, {104, 104}), engine::Color::White(), false);
    icon->sprite = CoinSprite(angel);
    engine::Text* text = AddText(Rect("Text", p, {0, 0.5f}, {204, 0}, {190, 80}), "0", 54, engine::Color::White(),
                                 engine::TextAnchor::MiddleLeft);
    text->fontStyle = engine::FontStyle::Bold;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // The burst comes last, so it is drawn over the plate's own coin and number.
    engine::RectTransform* fx = Rect(angel ? "AngelCoinFX" : "DevilCoinFX", p, {0, 0.5f}, {46, 0}, {1, 1});
    auto* burst = fx->gameObject().AddComponent<CoinBurst>();
    for (int i = 0; i < 7; ++i) {
        engine::Image* coin = AddImage(Rect("Coin_" + std::to_string(i), &fx->transform(), {0.5f, 0.5f}, {0, 0}, {58, 58}),
                                       engine::Color::White(), false);
        coin->sprite = CoinSprite(angel);
        burst->coins.emplace_back(coin);
    }
    fx->gameObject().SetActive(false);
    return {text, &fx->gameObject()};
}

GameObject* BuildPlayerCoinPanel() {
    engine::RectTransform* root = FullRect("PlayerCoinPanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::PlayerCoinPanel>();
    panel->panelType = game::PanelType::Normal;
    Balance angel = BuildBalance(&root->transform(), "AngelCoin", 0, 196, true);
    Balance devil = BuildBalance(&root->transform(), "DevilCoin", 1, -196, false);
    panel->txText = angel.text;
    panel->emText = devil.text;
    panel->angelCoinFX = angel.fx;
    panel->devilCoinFX = devil.fx;
    // A dark haze behind the white label keeps it readable against the light heavenly sky.
    engine::RectTransform* haze = Rect("UpTextHaze", &root->transform(), {0, 1}, {196, kBalanceY}, {300, 130});
    engine::Image* hazeImage = AddImage(haze, art::Rgb(0x2A2438, 0.55f), false);
    hazeImage->sprite = GlowSprite();
    hazeImage->SetEnabled(false);
    engine::Text* up = AddText(Rect("UpText", &root->transform(), {0, 1}, {196, kBalanceY}, {360, 90}), "", 60, kGold);
    up->fontStyle = engine::FontStyle::Bold;
    up->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    up->gameObject().SetActive(false);
    panel->upText = up;
    haze->gameObject().AddComponent<UiShadowOf>()->target = up;
    return &root->gameObject();
}

void RegisterPanel(engine::Engine& engine, const std::string& path, GameObject* (*build)()) {
    engine.resources().prefabs.Register(path, std::make_shared<engine::Prefab>(engine::Prefab{path, build}));
}

}  // namespace

void RegisterHudPanels(engine::Engine& engine) {
    RegisterHudSprites(engine);
    RegisterPanel(engine, "UI/Panel/HeadStatePanel", BuildHeadStatePanel);
    RegisterPanel(engine, "UI/Panel/PlayerCoinPanel", BuildPlayerCoinPanel);
}

}  // namespace content
