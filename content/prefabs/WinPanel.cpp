// "UI/Panel/GameWinsPanel": the end of a run, on the 1080×1920 portrait canvas. The verdict
// stands over two screens that take turns on one card: the skin progress screen (the next
// wings revealed as the bar fills, and the offer when it is full) and the reward screen (the
// coins of the run, the swinging multiplier and the two ways to take them).
#include <array>
#include <string>

#include "content/Content.h"
#include "content/art/HudSprites.h"
#include "content/art/MenuSprites.h"
#include "content/art/OfferSprites.h"
#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "content/prefabs/PanelLayout.h"
#include "content/ui/PanelPop.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "game/panels/GameWinsPanel.h"

namespace content {
namespace {

using namespace content::layout;
using content::ui::AddImage;
using content::ui::FullRect;
using content::ui::Rect;
using engine::GameObject;
using ui::kCloudWhite;
using ui::kGold;
using ui::kHeavenBlue;
using ui::kHellRed;
using ui::kInk;

constexpr std::array<engine::Color, 4> kRewardZones{art::Rgb(0xFF5157), art::Rgb(0xFFC233), art::Rgb(0x7ED957),
                                                    art::Rgb(0x51BBFF)};
constexpr std::array<const char*, 4> kRewardZoneLabels{"×5", "×4", "×3", "×2"};

// Both coins at one place; the panel shows the one of the run's side.
void CoinPair(game::GameWinsPanel& panel, engine::Transform* parent, engine::Vec2 at, float size) {
    for (bool angel : {true, false}) {
        engine::Image* coin = Picture(Rect(angel ? "AngelCoin" : "DevilCoin", parent, kCentre, at, {size, size}), CoinSprite(angel));
        (angel ? panel.angeCoinImage : panel.devilCoinImage).emplace_back(&coin->gameObject());
    }
}

// The card's lower edge stays above the native ad frame that the panel shows under it.
constexpr float kCardY = 80, kCardHeight = 920;

void BuildSkinScreen(game::GameWinsPanel& panel, engine::Transform* card) {
    engine::RectTransform* screen = FullRect("GetFillBase", card);
    engine::Transform* s = &screen->transform();
    panel.getFillBase = &screen->gameObject();
    Label(Rect("Title", s, kCentre, {0, 370}, {800, 100}), "新翅膀解锁进度", 64, kInk);

    // The two looks of the skin being won.
    for (bool angel : {true, false}) {
        const float x = angel ? -190.0f : 190.0f;
        engine::RectTransform* side = Rect(angel ? "AngelSide" : "DevilSide", s, kCentre, {x, 150}, {340, 320});
        AddImage(side, angel ? kHeavenBlue : kHellRed, false)->sprite = CardBackSprite();
        side->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
        engine::Image* look = Picture(Rect(angel ? "AngelImage" : "DevilImage", &side->transform(), kCentre, {0, 0}, {280, 280}), nullptr);
        (angel ? panel.angelImage : panel.devilImage) = look;
    }
    // The bar: gold under a dark cover that draws back to the right as the progress grows.
    engine::RectTransform* bar = Rect("Bar", s, kCentre, {0, -55}, {kBarWidth, kBarHeight});
    Picture(bar, BarSprite(), false)->color = kGold;
    engine::Image* cover = Picture(FullRect("FillImage", &bar->transform()), BarSprite(), false);
    cover->color = art::Rgb(0x2A2438, 0.9f);
    cover->type = engine::Image::Type::Filled;
    cover->fillMethod = engine::Image::FillMethod::Horizontal;
    cover->fillOrigin = 1;  // from the right
    panel.fillImage = cover;
    panel.fillNumberText = Label(Rect("Percent", s, kCentre, {0, -135}, {340, 90}), "0.0%", 64, kInk);

    engine::Button* next = PillButton("NextButton", s, {0, -270}, {520, 150}, kHeavenBlue);
    TextFace(&next->transform(), "Text", "继续", 68);
    panel.nextButton = next;
    engine::Button* free = PillButton("GetFillNoADButton", s, {0, -270}, {560, 150}, kGreenButton);
    TextFace(&free->transform(), "Text", "免费领取", 68);
    panel.getFillNoADButton = free;
    engine::Button* video = PillButton("GetFillADButton", s, {0, -270}, {560, 150}, kGreenButton);
    VideoFace(&video->transform(), "Text", "领取翅膀", 64);
    panel.getFillADButton = video;
    engine::Button* decline = PillButton("NoShanksButton", s, {0, -395}, {320, 90}, kMutedButton);
    TextFace(&decline->transform(), "Text", "放弃", 46);
    panel.noShanksButton = decline;
}

void BuildRewardScreen(game::GameWinsPanel& panel, engine::Transform* card) {
    engine::RectTransform* screen = FullRect("GetCoinBase", card);
    engine::Transform* s = &screen->transform();
    panel.getCoinBase = &screen->gameObject();
    Label(Rect("Title", s, kCentre, {0, 380}, {800, 90}), "本关奖励", 60, kInk);
    engine::RectTransform* earned = Rect("Earned", s, kCentre, {0, 280}, {500, 120});
    Pill(earned, kInk);
    CoinPair(panel, &earned->transform(), {-170, 0}, 100);
    panel.coinCountText = Label(Rect("Count", &earned->transform(), kCentre, {50, 0}, {340, 110}), "0", 84, kGold);

    panel.pointerImage = Dial(s, "RewardDial", {0, 40}, 1.15f, kRewardZones, kRewardZoneLabels);
    engine::RectTransform* offer = Rect("Offer", s, kCentre, {0, -185}, {500, 90});
    CoinPair(panel, &offer->transform(), {-140, 0}, 80);
    panel.rewardCoinCountText = Label(Rect("Reward", &offer->transform(), kCentre, {40, 0}, {300, 90}), "0", 72, kInk);

    engine::RectTransform* group = Rect("X3Button", s, kCentre, {0, -300}, {620, 150});
    engine::Button* video = PillButton("NextADSceneButton", &group->transform(), {0, 0}, {620, 150}, kGreenButton);
    panel.get_X_NumberText = VideoFace(&video->transform(), "Text", "领取 X5", 66);
    panel.nextADSceneButton = video;
    panel.x3Button = &group->gameObject();
    engine::Button* plain = PillButton("NextSceneButton", s, {0, -410}, {340, 84}, kMutedButton);
    TextFace(&plain->transform(), "Text", "直接领取", 44);
    panel.nextSceneButton = plain;
}

GameObject* BuildGameWinsPanel() {
    engine::RectTransform* root = FullRect("GameWinsPanel", nullptr);
    Veil(&root->transform());
    auto* panel = root->gameObject().AddComponent<game::GameWinsPanel>();
    panel->panelType = game::PanelType::Normal;

    engine::RectTransform* card = CardRect("Base", &root->transform(), {0, kCardY}, {920, kCardHeight});
    panel->ani = content::ui::MakePop(card->gameObject());
    Card(card, kCloudWhite);
    BuildSkinScreen(*panel, &card->transform());
    BuildRewardScreen(*panel, &card->transform());

    // The verdict on its own plate above the card.
    engine::RectTransform* verdict = Rect("Verdict", &root->transform(), kCentre, {0, 660}, {860, 140});
    Pill(verdict, art::Rgb(0x2A2438, 0.85f));
    panel->youWinText = Label(FullRect("YouWinText", &verdict->transform()), "", 84, engine::Color::White());
    return &root->gameObject();
}

}  // namespace

void RegisterWinPanel(engine::Engine& engine) {
    engine.resources().RegisterPrefab("UI/Panel/GameWinsPanel", BuildGameWinsPanel);
}

}  // namespace content
