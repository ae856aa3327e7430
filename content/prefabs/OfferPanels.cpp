// "UI/Panel/TriggerGodPanel", "UI/Panel/GiftBoxPanel", "UI/Panel/SlotMachinePanel" and
// "UI/Panel/GameOverPanel": the panels that stop a run, on the 1080×1920 portrait canvas.
// Each dims the level behind it (the veil also keeps taps off the road) and pops its card in.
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
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/resources/Resources.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/GiftBoxPanel.h"
#include "game/panels/SlotMachinePanel.h"
#include "game/panels/TriggerGodPanel.h"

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

// The veil goes in before the caller adds anything, so it is the root's first child and the card
// and buttons come after it. The root has no parent yet; a builder returns it as the finished
// panel.
GameObject* PanelRoot(const std::string& name) {
    engine::RectTransform* root = FullRect(name, nullptr);
    Veil(&root->transform());
    return &root->gameObject();
}

// ---- the god's question ------------------------------------------------------------------

GameObject* BuildTriggerGodPanel() {
    // The pop is made on the card's own object, not on the root, so the veil is not part of what
    // it moves. The picture and both buttons are children of the card and belong to it.
    GameObject* root = PanelRoot("TriggerGodPanel");
    auto* panel = root->AddComponent<game::TriggerGodPanel>();
    panel->panelType = game::PanelType::Normal;
    engine::RectTransform* card = CardRect("Base", &root->transform(), {0, -40}, {900, 1000});
    panel->ani = content::ui::MakePop(card->gameObject());
    engine::Transform* c = &card->transform();
    Card(card, kHeavenBlue);
    // Centred at 470 and 460 high, the figure spans 240 to 700 while the card's top edge is at
    // 500, so it stands 200 above the card. The title pill, 162 to 258, overlaps its foot.
    Picture(Rect("God", c, kCentre, {0, 470}, {460, 460}), GodSprite());
    Pill(Rect("Title", c, kCentre, {0, 210}, {300, 96}), kGold);
    Label(Rect("TitleText", c, kCentre, {0, 210}, {300, 96}), "上帝", 56, kInk);

    engine::RectTransform* plate = Rect("Question", c, kCentre, {0, 20}, {800, 250});
    AddImage(plate, kCloudWhite, false)->sprite = CardBackSprite();
    plate->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
    // The text starts empty and is handed to the panel, which supplies the question; the plate
    // behind it has a fixed size of 800 × 250, so a long question has to fit that.
    panel->showText = Label(FullRect("Text", &plate->transform()), "", 70, kInk);
    panel->showText->lineSpacing = 1.25f;

    engine::Button* accept = PillButton("AdButton", c, {0, -230}, {600, 170}, kGreenButton);
    // Both faces are built on the same button with the same word, one plain and one for a video.
    // The panel holds a handle to each, so it can show the one that applies.
    panel->noAdsBtnText = TextFace(&accept->transform(), "Free", "宽恕", 72);
    panel->btnText = VideoFace(&accept->transform(), "Video", "宽恕", 68);
    panel->adButton = accept;
    // This is the button's own background image, not another picture, so a change made through it
    // shows on the button itself.
    panel->adButtonImage = accept->GetComponent<engine::Image>();
    engine::Button* decline = PillButton("NoButton", c, {0, -410}, {380, 110}, kMutedButton);
    TextFace(&decline->transform(), "Text", "不用了", 50);
    panel->noButton = decline;
    return root;
}

// ---- the gift box ------------------------------------------------------------------------

// The dial's zones from ×2 (gold) down to ×1.2, and their labels.
constexpr std::array<engine::Color, 4> kGiftZones{art::Rgb(0xFFC233), art::Rgb(0x7ED957), art::Rgb(0x51BBFF),
                                                  art::Rgb(0xB38CF0)};
// Matched to the colours above by position: entry 0 is gold and ×2, entry 3 is violet and ×1.2.
// Reorder or resize both arrays together, or a zone will carry the wrong label.
constexpr std::array<const char*, 4> kGiftZoneLabels{"×2", "×1.8", "×1.5", "×1.2"};

// One box kind's look on the card: its gift, and its name under it.
GameObject* BuildGiftLook(engine::Transform* card, const char* name, bool angel) {
    // The look fills the card, so its children use the card's own coordinates. Gift and title hang
    // from this one object, so switching it on or off changes the whole look at once.
    engine::RectTransform* look = FullRect(name, card);
    Picture(Rect("Gift", &look->transform(), kCentre, {0, 440}, {400, 400}), GiftSprite(angel));
    Pill(Rect("Title", &look->transform(), kCentre, {0, 230}, {420, 100}), art::Rgb(0x2A2438, 0.55f));
    Label(Rect("TitleText", &look->transform(), kCentre, {0, 230}, {420, 100}), angel ? "天使的礼物" : "恶魔的礼物", 60,
          engine::Color::White());
    return &look->gameObject();
}

// Both looks are built into the same card, one over the other, and the panel gets the object of
// each along with the card's image and the two tints, heaven's first and hell's second. Choosing
// between them is the panel's part; nothing here hides either.
GameObject* BuildGiftBoxPanel() {
    GameObject* root = PanelRoot("GiftBoxPanel");
    auto* panel = root->AddComponent<game::GiftBoxPanel>();
    panel->panelType = game::PanelType::Normal;
    panel->colors = {kHeavenBlue, kHellRed};
    engine::RectTransform* card = CardRect("Base", &root->transform(), {0, -30}, {920, 1120});
    panel->ani = content::ui::MakePop(card->gameObject());
    engine::Transform* c = &card->transform();
    panel->baseImage = Card(card, kHeavenBlue);
    panel->AngelImage = BuildGiftLook(c, "AngelImage", true);
    panel->DevilImage = BuildGiftLook(c, "DevilImage", false);
    Label(Rect("Hint", c, kCentre, {0, 140}, {800, 60}), "指针停在哪里，金币就翻几倍", 40, kCloudWhite, false);
    panel->pointerImage = Dial(c, "GiftDial", {0, -60}, 1.3f, kGiftZones, kGiftZoneLabels);

    engine::RectTransform* offer = Rect("Offer", c, kCentre, {0, -300}, {520, 130});
    Pill(offer, art::Rgb(0x2A2438, 0.6f));
    // The count sits 50 right of the strip's middle, which leaves the left end free for the coin:
    // its box runs from −140 to 240 and the coin is centred at −190.
    panel->showCoinCountText = Label(Rect("Count", &offer->transform(), kCentre, {50, 0}, {380, 120}), "0", 84, kGold);
    // Angel coins for an angel box, devil coins for a devil one: each look carries its coin.
    for (bool angel : {true, false}) {
        engine::Transform* look = angel ? &panel->AngelImage->transform() : &panel->DevilImage->transform();
        // The coin is placed in card coordinates, since its parent is the look and not the strip.
        // Its −300 repeats the strip's own height, so moving the strip means moving this too.
        Picture(Rect("Coin", look, kCentre, {-190, -300}, {110, 110}), CoinSprite(angel));
    }

    engine::Button* get = PillButton("GetADButton", c, {0, -470}, {600, 160}, kGreenButton);
    // The panel is given the button but neither face, so anything that swaps them has to find them
    // beneath it. Keep their names and order in step with the panel.
    TextFace(&get->transform(), "Get Text", "领取", 72);
    VideoFace(&get->transform(), "AD Base", "领取", 68);
    panel->getADButton = get;
    // Below the card and clear of the banner ad at the foot of the screen.
    engine::Button* noThanks = PillButton("NoThanksButton", &root->transform(), {0, -690}, {420, 100}, kMutedButton);
    TextFace(&noThanks->transform(), "Text", "不用了，谢谢", 44);
    panel->noThanksButton = noThanks;
    return root;
}

// ---- the slot machine --------------------------------------------------------------------

constexpr int kReels = 3;
// Three reels of 190 with gaps of 20 take 610 of the 660 wide window, leaving 25 at either side;
// 420 of its 460 height leaves 20 above and below.
constexpr engine::Vec2 kReelSize{190, 420};
// Distance between the centres of neighbouring windows. Pictures are 128 high, so 8 stays between
// them, and the outer ones reach 64 + 136 = 200 from the middle, inside the reel's half height of
// 210.
constexpr float kWindowStep = 136;

// The reward table: which picture pays what, and how often it comes up.
struct RewardRow {
    ReelSymbol symbol;
    game::RewardCoinType coin;
    // Rarer rows pay more: 1 goes with 150, 2 with 80 and 3 with 40, the same for both coins.
    int chance;
    int value;
};
// Angel rows and devil rows alternate, so the table's two columns read angel | devil.
constexpr RewardRow kRewardRows[] = {
    {ReelSymbol::Halo, game::RewardCoinType::AngelCoin, 1, 150}, {ReelSymbol::Gem, game::RewardCoinType::DevilCoin, 1, 150},
    {ReelSymbol::Star, game::RewardCoinType::AngelCoin, 2, 80},  {ReelSymbol::Flame, game::RewardCoinType::DevilCoin, 2, 80},
    {ReelSymbol::Heart, game::RewardCoinType::AngelCoin, 3, 40}, {ReelSymbol::Horns, game::RewardCoinType::DevilCoin, 3, 40},
};

// Bulbs around the machine: the panel's pull flips its animator's bool, and the bulbs blink
// in turn (one pattern) or chase round (the other).
class SlotLights : public engine::Component {
public:
    static constexpr engine::Color kLit{1, 0.96f, 0.7f, 1}, kUnlit{0.55f, 0.4f, 0.25f, 0.55f};
    COMPONENT_CLONE(SlotLights)
    engine::Ref<engine::Animator> animator;
    // In order round the frame. Both patterns work from a bulb's index, so the order in which
    // BuildLights adds them is what makes the light travel round.
    std::vector<engine::Ref<engine::Image>> bulbs;

protected:
    // Blinking flips even and odd bulbs four times a second. Chasing lights three neighbours and
    // moves on one bulb every 0.1 s: at 0.5 s the head is 5, so bulbs 5, 4 and 3 are lit. Adding n
    // before subtracting i keeps the remainder from going negative, so with 28 bulbs and head 0
    // the tail wraps to 27 and 26. With no animator the lights chase, and with no bulbs the loop
    // never reaches the remainder by n.
    void LateUpdate() override {
        time_ += engine::Time::deltaTime();
        const bool alternate = animator && animator->GetBool(game::SlotMachinePanel::kLightBool);
        const int n = static_cast<int>(bulbs.size());
        for (int i = 0; i < n; ++i) {
            bool lit = alternate ? (static_cast<int>(time_ * 4) + i) % 2 == 0 : (static_cast<int>(time_ * 10) % n + n - i) % n < 3;
            if (engine::Image* bulb = bulbs[static_cast<size_t>(i)].get()) bulb->color = lit ? kLit : kUnlit;
        }
    }

private:
    // Runs on through a change of pattern; the bool only selects how the time is read.
    float time_ = 0;
};

// The animator is here to carry the bool that SlotLights reads; its controller has a single state.
// The size must be that of the base the lights are laid on: for 880 × 700 the bulb centres lie 414
// and 324 from the middle, 26 inside the edges.
void BuildLights(engine::Transform* base, engine::Vec2 size) {
    engine::RectTransform* lights = FullRect("lighting Base", base);
    auto* animator = lights->gameObject().AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "SlotLights";
    controller->states = {{"Idle", 1.0f, true, 1.0f, {}}};
    animator->controller = controller;
    auto* view = lights->gameObject().AddComponent<SlotLights>();
    view->animator = animator;
    // Bulbs along the four sides, clockwise from the top left.
    const engine::Vec2 half = size / 2.0f - engine::Vec2(26);
    constexpr int kAcross = 9, kDown = 7;
    // Name and list position come from the same running index, so Bulb_5 is also bulbs[5].
    auto bulb = [&](engine::Vec2 at, int index) {
        engine::Image* image = AddImage(Rect("Bulb_" + std::to_string(index), &lights->transform(), kCentre, at, {48, 48}), kGold, false);
        image->sprite = GlowSprite();
        view->bulbs.emplace_back(image);
    };
    // Each side leaves out the corner the side before it has placed, and the last also leaves out
    // the first bulb. That gives 9 + 6 + 8 + 5 = 28 bulbs with no corner doubled; the even total
    // lets the blinking alternate across the join too.
    int index = 0;
    for (int i = 0; i < kAcross; ++i) bulb({-half.x + 2 * half.x * static_cast<float>(i) / (kAcross - 1), half.y}, index++);
    for (int i = 1; i < kDown; ++i) bulb({half.x, half.y - 2 * half.y * static_cast<float>(i) / (kDown - 1)}, index++);
    for (int i = kAcross - 2; i >= 0; --i) bulb({-half.x + 2 * half.x * static_cast<float>(i) / (kAcross - 1), -half.y}, index++);
    for (int i = kDown - 2; i >= 1; --i) bulb({-half.x, half.y - 2 * half.y * static_cast<float>(i) / (kDown - 1)}, index++);
}

// Index 0, 1 and 2 give x of −210, 0 and 210. Subtracting 1 centres the row for three reels only,
// so another reel count needs a new offset here. The pictures start without a sprite.
GameObject* BuildReel(engine::Transform* window, int index) {
    engine::RectTransform* reel =
        Rect("Roller_" + std::to_string(index), window, kCentre, {(static_cast<float>(index) - 1) * (kReelSize.x + 20), 0}, kReelSize);
    reel->gameObject().AddComponent<game::RollerItem>();
    engine::Image* back = AddImage(reel, kCloudWhite, false);
    back->sprite = CardBackSprite();
    back->type = engine::Image::Type::Sliced;
    // The reel's children are its three windows: 0 above, 1 on the line, 2 below.
    for (int w = 0; w < 3; ++w)
        Picture(Rect("Item_" + std::to_string(w), &reel->transform(), kCentre, {0, kWindowStep * static_cast<float>(1 - w)}, {128, 128}),
                nullptr);
    return &reel->gameObject();
}

GameObject* BuildSlotMachinePanel() {
    GameObject* root = PanelRoot("SlotMachinePanel");
    auto* panel = root->AddComponent<game::SlotMachinePanel>();
    panel->panelType = game::PanelType::Normal;
    engine::Transform* r = &root->transform();
    // The rows keep their order in the panel's list, which the two-column table depends on to put
    // angel rows on the left.
    for (const RewardRow& row : kRewardRows)
        panel->rewardItemDatas.push_back({row.coin, row.chance, row.value, ReelSymbolSprite(row.symbol)});
    panel->pullDownSprite = LeverSprite(true);

    // Only the machine carries this pop. The lever, spin button, table and win display hang from
    // the root beside it.
    engine::RectTransform* machine = Rect("SlotMachineBase", r, kCentre, {-30, 250}, {880, 700});
    panel->showAni = content::ui::MakePop(machine->gameObject());
    engine::Transform* m = &machine->transform();
    engine::RectTransform* base = Rect("Base", m, kCentre, {0, 0}, {880, 700});
    Card(base, art::kViolet, 16);
    // Repeats the size of the base made just above; change the two together or the bulbs leave the
    // frame.
    BuildLights(&base->transform(), {880, 700});
    Pill(Rect("Sign", m, kCentre, {0, 380}, {560, 120}), kHellRed);
    Label(Rect("SignText", m, kCentre, {0, 380}, {560, 120}), "幸运老虎机", 64, engine::Color::White());

    engine::RectTransform* window = Rect("Window", m, kCentre, {0, 50}, {660, 460});
    AddImage(window, art::kVioletDeep, false)->sprite = CardBackSprite();
    window->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
    // Added from left to right, so a reel's place in the list is its place in the window.
    for (int i = 0; i < kReels; ++i) panel->rollerItems.emplace_back(BuildReel(&window->transform(), i)->GetComponent<game::RollerItem>());
    // The result line across the middle windows.
    Pill(Rect("Line", &window->transform(), kCentre, {0, 0}, {640, 150}), {1, 0.82f, 0.3f, 0.28f});

    // The win strip under the reels: the coin of the row, its amount, and the burst.
    engine::RectTransform* strip = Rect("WinStrip", m, kCentre, {0, -255}, {560, 110});
    Pill(strip, art::Rgb(0x1E0A2E, 0.9f));
    // Index 0 is the angel coin and 1 the devil coin, in both coinImages and coinFX. The two coins
    // share one spot on the strip, so they are meant to be seen one at a time.
    for (size_t k = 0; k < 2; ++k) {
        const bool angel = k == 0;
        engine::Image* coin = Picture(Rect(angel ? "AngelCoin" : "DevilCoin", &strip->transform(), kCentre, {-150, 0}, {96, 96}), CoinSprite(angel));
        panel->coinImages[k] = &coin->gameObject();
        // A 1 × 1 rect serves as the point the burst starts from: its seven coins all begin at its
        // centre, over the strip's coin.
        engine::RectTransform* fx = Rect(angel ? "AngelCoinFX" : "DevilCoinFX", &strip->transform(), kCentre, {-150, 0}, {1, 1});
        auto* burst = fx->gameObject().AddComponent<CoinBurst>();
        for (int i = 0; i < 7; ++i)
            burst->coins.emplace_back(
                Picture(Rect("Coin_" + std::to_string(i), &fx->transform(), kCentre, {0, 0}, {64, 64}), CoinSprite(angel)));
        panel->coinFX[k] = &fx->gameObject();
    }
    // Until the first win the strip says how to win.
    panel->showCoinCountText =
        Label(Rect("Count", &strip->transform(), kCentre, {0, 0}, {520, 100}), "三个相同即中奖", 52, engine::Color::White());

    // The machine's right edge is at −30 + 440 = 410, and the lever, 120 wide about 470, begins
    // exactly there. Moving or widening the machine means moving the lever.
    engine::Button* lever = PillButton("PullRodButton", r, {470, 280}, {120, 360}, engine::Color::White());
    // The lever is its own picture, not a pill.
    auto* leverImage = lever->GetComponent<engine::Image>();
    leverImage->sprite = LeverSprite(false);
    // Simple draws the lever as one whole picture, without the fixed corners of a sliced image.
    leverImage->type = engine::Image::Type::Simple;
    panel->pullRodButton = lever;

    engine::Button* spin = PillButton("SpinButton", r, {0, -185}, {500, 140}, kHellRed);
    // Two faces for one button, at rest and turning. The panel receives only the button, so these
    // names and their order are what it has to tell them apart.
    TextFace(&spin->transform(), "Idle", "开始旋转", 64);
    TextFace(&spin->transform(), "Spinning", "旋转中…", 64);
    panel->spinButton = spin;

    // The reward table: three of a kind and what it pays, in two columns.
    engine::RectTransform* table = Rect("RewardTable", r, kCentre, {0, -420}, {960, 330});
    Pill(Rect("Back", &table->transform(), kCentre, {0, 0}, {960, 330}), art::Rgb(0x2A2438, 0.72f));
    engine::RectTransform* row = Rect("ShowRewardItem", &table->transform(), kCentre, {-240, 100}, {440, 90});
    for (int k = 0; k < 3; ++k) Picture(Rect("Item_" + std::to_string(k), &row->transform(), kCentre, {-170 + 74 * static_cast<float>(k), 0}, {70, 70}), nullptr);
    engine::Text* amount = Label(Rect("Value", &row->transform(), kCentre, {75, 0}, {160, 80}), "= 0", 48, engine::Color::White());
    // Right-aligned so that amounts of two or three digits end at the same place, next to the
    // coin.
    amount->alignment = engine::TextAnchor::MiddleRight;
    Picture(Rect("Coin", &row->transform(), kCentre, {195, 0}, {64, 64}), nullptr);
    panel->ShowRewardItem = &row->gameObject();
    panel->ShowRewardItemBase = &table->transform();
    // Step from column to column and from row to row. From the pattern's {-240, 100}, six rewards
    // in two columns fall at x −240 and 240 and at y 100, 0 and −100, which fits the 960 × 330
    // backing.
    panel->rewardRowSpacing = {480, -100};
    panel->rewardColumns = 2;

    // The win display over the table: what was won and the get button.
    engine::RectTransform* win = CardRect("ShowRewardBase", r, {0, -430}, {900, 380});
    Card(win, kCloudWhite, 12);
    Label(Rect("Title", &win->transform(), kCentre, {0, 110}, {700, 90}), "恭喜中奖！", 68, kInk);
    engine::Button* get = PillButton("AdGetButton", &win->transform(), {0, -60}, {560, 160}, kGreenButton);
    TextFace(&get->transform(), "Get Text", "领取", 72);
    VideoFace(&get->transform(), "AD Base", "领取", 68);
    panel->adGetButton = get;
    panel->showRewardBase = &win->gameObject();

    engine::Button* noThanks = PillButton("NoThanksButton", r, {0, -700}, {420, 104}, kMutedButton);
    TextFace(&noThanks->transform(), "Text", "不用了，谢谢", 44);
    panel->noThanksButton = noThanks;
    return root;
}

// ---- game over ---------------------------------------------------------------------------

GameObject* BuildGameOverPanel() {
    GameObject* root = PanelRoot("GameOverPanel");
    auto* panel = root->AddComponent<game::GameOverPanel>();
    panel->panelType = game::PanelType::Normal;
    engine::RectTransform* card = CardRect("Base", &root->transform(), {0, -20}, {860, 840});
    panel->ani = content::ui::MakePop(card->gameObject());
    engine::Transform* c = &card->transform();
    Card(card, art::Mix(art::kViolet, kHellRed, 0.35f));
    // Rises 160 above the card, whose top is at 420, and ends at 200, just where the title's box
    // begins.
    Picture(Rect("Fallen", c, kCentre, {0, 390}, {380, 380}), FallenSprite());
    Label(Rect("Title", c, kCentre, {0, 140}, {760, 120}), "挑战失败", 96, engine::Color::White());
    panel->levelText = Label(Rect("Level", c, kCentre, {0, 30}, {500, 70}), "关卡 1", 52, kGold);
    Label(Rect("Hint", c, kCentre, {0, -60}, {760, 70}), "掉下去了！再来一次吧", 46, kCloudWhite, false);
    engine::Button* restart = PillButton("ResetSceneButton", c, {0, -250}, {600, 170}, kGold);
    engine::Text* label = TextFace(&restart->transform(), "Text", "重新开始", 72);
    // Dark lettering for the gold button, set after TextFace has made the label.
    label->color = kInk;
    panel->resetSceneButton = restart;
    return root;
}

}  // namespace

// The sprites are registered before the prefabs whose builders draw on them. The builders are
// passed as functions, not called here, and each path is the key under which its panel is looked
// up.
void RegisterOfferPanels(engine::Engine& engine) {
    RegisterOfferSprites(engine);
    auto& res = engine.resources();
    res.RegisterPrefab("UI/Panel/TriggerGodPanel", BuildTriggerGodPanel);
    res.RegisterPrefab("UI/Panel/GiftBoxPanel", BuildGiftBoxPanel);
    res.RegisterPrefab("UI/Panel/SlotMachinePanel", BuildSlotMachinePanel);
    res.RegisterPrefab("UI/Panel/GameOverPanel", BuildGameOverPanel);
}

}  // namespace content
