// "UI/Panel/RoleDescriptionPanel" and "UI/Panel/MainPanel": the role card that opens a level,
// with the end card it folds into, and the top bar with its level label, start hint and
// settings drawer. Laid out on the 1080×1920 portrait canvas.
//
// Only the buttons and the open drawer take pointers: the cards, the label and the hint let
// every tap through, since the first tap anywhere on the screen is what starts the run.
#include "content/Content.h"
#include "content/art/MenuSprites.h"
#include "content/art/UiSprites.h"
#include "content/ui/LevelScreenMotion.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/ButtonSound.h"
#include "game/panels/MainPanel.h"
#include "game/panels/RoleDescriptionPanel.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Color kMenuViolet{0x69 / 255.0f, 0x5C / 255.0f, 0x77 / 255.0f};

engine::Image* SpriteImage(engine::RectTransform* rect, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                           bool sliced, bool raycastTarget = false) {
    engine::Image* image = AddImage(rect, color, raycastTarget);
    image->sprite = std::move(sprite);
    image->type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    return image;
}

engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true) {
    engine::Text* t = AddText(rect, text, size, color, alignment);
    if (bold) t->fontStyle = engine::FontStyle::Bold;
    return t;
}

// A card: a gold edge around a back that the panel tints.
engine::Image* CardBack(engine::Transform* card, Vec2 size, float edge) {
    SpriteImage(Rect("Edge", card, kCentre, {0, 0}, size + Vec2(2 * edge)), CardBackSprite(), kGold, true);
    return SpriteImage(Rect("Base", card, kCentre, {0, 0}, size), CardBackSprite(), kHeavenBlue, true);
}

// ---- the role card ------------------------------------------------------------------------
// The card keeps to the upper part of the screen, under the gear, so the runner and the
// first stretch of road stay in sight below it; the end card stands where its top was.

constexpr Vec2 kRoleCardSize{860, 620};
constexpr float kRoleCardY = -730;  // its centre, from the top edge
constexpr Vec2 kEndCardSize{640, 210};  // clears the gear beside it
constexpr float kEndCardY = -360;

void BuildRoleCard(game::RoleDescriptionPanel& panel, engine::Transform* root) {
    engine::RectTransform* card = Rect("RoleDescriptionBase", root, {0.5f, 1}, {0, kRoleCardY}, kRoleCardSize);
    engine::Transform* c = &card->transform();
    panel.roleDescriptionBase = c;
    panel.baseImage = CardBack(c, kRoleCardSize, 12);

    // The badge sits on the card's upper left corner with the destiny in words below it; the
    // name and age take the rest of the top row.
    panel.bqImage = SpriteImage(Rect("Badge", c, kCentre, {-318, 250}, {176, 176}), HeavenBadgeSprite(), engine::Color::White(), false);
    engine::RectTransform* word = Rect("Destiny", c, kCentre, {-318, 140}, {156, 56});
    SpriteImage(word, PillSprite(), kGold, true);
    panel.bqText = Label(FullRect("Text", &word->transform()), "天堂", 38, kInk);

    panel.nameText = Label(Rect("Name", c, kCentre, {70, 230}, {580, 84}), "", 68, engine::Color::White());
    engine::RectTransform* age = Rect("Age", c, kCentre, {70, 156}, {300, 60});
    Label(Rect("Label", &age->transform(), kCentre, {-60, 0}, {110, 60}), "年龄", 40, kCloudWhite,
          engine::TextAnchor::MiddleRight, false);
    panel.ageText = Label(Rect("Value", &age->transform(), kCentre, {60, 0}, {120, 60}), "", 46, engine::Color::White(),
                          engine::TextAnchor::MiddleLeft);

    engine::RectTransform* story = Rect("Story", c, kCentre, {0, -62}, {790, 262});
    SpriteImage(story, CardBackSprite(), kCloudWhite, true);
    panel.refText = Label(Rect("Text", &story->transform(), kCentre, {0, -4}, {730, 226}), "", 40, kInk,
                          engine::TextAnchor::UpperLeft, false);
    panel.refText->lineSpacing = 1.15f;

    engine::RectTransform* flag = Rect("Flag", c, kCentre, {0, -256}, {660, 78});
    SpriteImage(flag, PillSprite(), kInk, true);
    panel.flagText = Label(FullRect("Text", &flag->transform()), "", 46, engine::Color::White());
}

void BuildEndCard(game::RoleDescriptionPanel& panel, engine::Transform* root) {
    // Where the top of the role card stood: above the road, below the top bar.
    engine::RectTransform* card = Rect("EndDescriptionBase", root, {0.5f, 1}, {0, kEndCardY}, kEndCardSize);
    engine::Transform* c = &card->transform();
    panel.endDescriptionBase = c;
    panel.endBaseImage = CardBack(c, kEndCardSize, 10);
    panel.endBadgeImage =
        SpriteImage(Rect("Badge", c, kCentre, {-232, 0}, {160, 160}), HeavenBadgeSprite(), engine::Color::White(), false);
    panel.endNameText = Label(Rect("Name", c, kCentre, {80, 38}, {440, 80}), "", 58, engine::Color::White(),
                              engine::TextAnchor::MiddleLeft);
    panel.endGoalText = Label(Rect("Goal", c, kCentre, {80, -42}, {440, 64}), "", 44, kCloudWhite,
                              engine::TextAnchor::MiddleLeft, false);
}

GameObject* BuildRoleDescriptionPanel() {
    engine::RectTransform* root = FullRect("RoleDescriptionPanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::RoleDescriptionPanel>();
    panel->panelType = game::PanelType::Normal;
    panel->bp = {HeavenBadgeSprite(), HellBadgeSprite()};
    BuildRoleCard(*panel, &root->transform());
    BuildEndCard(*panel, &root->transform());
    return &root->gameObject();
}

// ---- the top bar --------------------------------------------------------------------------

engine::Button* IconButton(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, float size,
                           std::shared_ptr<engine::Sprite> icon) {
    engine::RectTransform* rect = Rect(name, parent, anchor, position, {size, size});
    SpriteImage(rect, std::move(icon), engine::Color::White(), false, true);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    rect->gameObject().AddComponent<game::ButtonSound>();
    return button;
}

engine::Button* PillButton(const std::string& name, engine::Transform* parent, Vec2 position, const std::string& label) {
    engine::Button* button = MakeButton(name, parent, kCentre, position, {188, 80}, label, kMenuViolet, 36);
    auto* image = button->GetComponent<engine::Image>();
    image->sprite = PillSprite();
    image->type = engine::Image::Type::Sliced;
    button->gameObject().AddComponent<game::ButtonSound>();
    return button;
}

// The gear and its drawer, on a row of their own under the devil balance and far enough from
// the right edge for the drawer to fit.
constexpr float kGearX = -116;
constexpr float kGearY = -290;

void BuildDrawer(game::MainPanel& panel, engine::Transform* root) {
    // Hangs under the gear and unrolls downwards.
    constexpr float kTop = kGearY - 64 - 16;
    engine::RectTransform* drawer = Rect("SetupImage", root, {1, 1}, {kGearX, kTop - kDrawerHeight / 2.0f},
                                         {static_cast<float>(kDrawerWidth), static_cast<float>(kDrawerHeight)});
    engine::Image* image = SpriteImage(drawer, DrawerSprite(), engine::Color::White(), false, true);
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Vertical;
    image->fillOrigin = 1;  // from the top
    image->fillAmount = 0;
    panel.setupImage = image;

    engine::RectTransform* content = FullRect("Content", &drawer->transform());
    panel.setupContent = content->gameObject().AddComponent<engine::CanvasGroup>();
    engine::Transform* c = &content->transform();
    panel.audioButton = IconButton("AudioButton", c, kCentre, {0, 200}, 136, SoundIconSprite(true));
    panel.vibroonButton = IconButton("VibroonButton", c, kCentre, {0, 45}, 136, VibrateIconSprite(true));
    panel.privacyButton = PillButton("PrivacyButton", c, {0, -100}, "隐私政策");
    panel.userButton = PillButton("UserButton", c, {0, -205}, "用户协议");
    drawer->gameObject().SetActive(false);
}

// Over the runner's back: a hand swinging left and right over its caption, as the finger
// that holds and steers the run will.
void BuildStartHint(game::MainPanel& panel, engine::Transform* root) {
    engine::RectTransform* hint = Rect("FlagImage", root, {0.5f, 0}, {0, 330}, {480, 300});
    engine::RectTransform* hand = Rect("Hand", &hint->transform(), kCentre, {0, 70}, {170, 170});
    SpriteImage(hand, DragHandSprite(), engine::Color::White(), false);
    hand->gameObject().AddComponent<content::ui::HintHandSwing>()->amplitude = 150;
    engine::RectTransform* line = Rect("Line", &hint->transform(), kCentre, {0, -92}, {480, 92});
    SpriteImage(line, PillSprite(), kVeil, true);
    engine::Text* words = Label(FullRect("Text", &line->transform()), "按住左右拖动", 50, engine::Color::White());
    words->fontStyle = engine::FontStyle::Bold;
    words->outlineWidth = 2;
    panel.flagImage = &hint->gameObject();
}

GameObject* BuildMainPanel() {
    engine::RectTransform* root = FullRect("MainPanel", nullptr);
    auto* panel = root->gameObject().AddComponent<game::MainPanel>();
    panel->panelType = game::PanelType::Normal;
    panel->audioSprite = {SoundIconSprite(false), SoundIconSprite(true)};
    panel->vibroonSprite = {VibrateIconSprite(false), VibrateIconSprite(true)};
    engine::Transform* r = &root->transform();

    engine::RectTransform* level = Rect("LevelImage", r, {0.5f, 1}, {0, -150}, {360, 112});
    panel->levelImage = SpriteImage(level, PillSprite(), kMenuViolet, true);
    panel->levelText = Label(FullRect("LevelText", &level->transform()), "关卡 1", 60, engine::Color::White());

    BuildStartHint(*panel, r);
    panel->setupButton = IconButton("SetupButton", r, {1, 1}, {kGearX, kGearY}, 128, SettingsIconSprite());
    BuildDrawer(*panel, r);
    return &root->gameObject();
}

void Register(engine::Engine& engine, const std::string& path, GameObject* (*build)()) {
    engine.resources().prefabs.Register(path, std::make_shared<engine::Prefab>(engine::Prefab{path, build}));
}

}  // namespace

void RegisterMenuPanels(engine::Engine& engine) {
    RegisterMenuSprites(engine);
    Register(engine, "UI/Panel/RoleDescriptionPanel", BuildRoleDescriptionPanel);
    Register(engine, "UI/Panel/MainPanel", BuildMainPanel);
}

}  // namespace content
