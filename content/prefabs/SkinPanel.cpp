// "UI/Panel/AngelAndDevilPanel": a sheet that slides up from the bottom of the screen with the
// four wing skins in a two-by-two grid. Each skin is one card: the angel look on Heaven blue
// beside the devil look on Hell red, a frame that turns green with a tick for the skin in use,
// and a padlock over both looks until the skin is won.
#include "content/Content.h"
#include "content/art/SkinSprites.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/panels/AngelAndDevilItem.h"
#include "game/panels/AngelAndDevilPanel.h"

namespace content {
namespace {

using namespace content::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The body is as tall as the distance between its open and closed places, so that closed it
// sits just below the screen and open it stands on the bottom edge.
constexpr float kBodyHeight = game::AngelAndDevilPanel::kOpenY - game::AngelAndDevilPanel::kClosedY;
// Two rows of cards between the title and the banner's strip at the bottom of the screen.
constexpr Vec2 kItemSize{470, 360};
constexpr float kItemGap = 24;
constexpr float kListTop = 222;  // below the title
constexpr Color kSheet{0.93f, 0.94f, 0.99f};
constexpr Color kSubtle{0.34f, 0.34f, 0.45f};  // reads on the sheet at a contrast above 4.5
constexpr Color kHandle{0.78f, 0.80f, 0.88f};

engine::Image* Sliced(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    image->sprite = std::move(sprite);
    image->type = engine::Image::Type::Sliced;
    return image;
}

// A rectangle that covers its parent less `inset` on every side.
engine::RectTransform* Inset(const std::string& name, engine::Transform* parent, float inset) {
    engine::RectTransform* rect = FullRect(name, parent);
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
    return rect;
}

// One half of a card: the side's colour, a soft glow and the wing picture over a caption.
engine::Image* BuildSide(engine::Transform* card, const char* name, float x, Color colour, Color glow,
                         const char* caption, const char* pictureName) {
    const float width = (kItemSize.x - 2 * kSkinFrameRim - 8) / 2;
    const float height = kItemSize.y - 2 * kSkinFrameRim;
    engine::RectTransform* side = Rect(name, card, {0.5f, 0.5f}, {x, 0}, {width, height});
    Sliced(AddImage(side, colour), SkinCardSprite());
    engine::Image* halo = AddImage(Rect("Glow", &side->transform(), {0.5f, 0.5f}, {0, 30}, {220, 220}), glow, false);
    halo->sprite = GlowSprite();
    constexpr float kPictureY = 30;
    engine::Image* picture = AddImage(Rect(pictureName, &side->transform(), {0.5f, 0.5f}, {0, kPictureY}, {176, 176}),
                                      Color::White(), false);
    picture->preserveAspect = true;
    // Under the picture and shown with it: a locked skin's card says only that it is locked.
    // White on the bright sides, so a dark rim keeps it readable.
    engine::Text* words = AddText(Rect("Caption", &picture->transform(), {0.5f, 0.5f}, {0, 44 - height / 2 - kPictureY},
                                       {width, 64}),
                                  caption, 42, Color::White());
    words->fontStyle = engine::FontStyle::Bold;
    words->outlineWidth = 3;
    return picture;
}

GameObject* BuildItem(engine::Transform* content) {
    engine::RectTransform* rect = Rect("AngelAndDevilItem", content, {0.5f, 1}, {-250, -kItemSize.y / 2}, kItemSize);
    GameObject& go = rect->gameObject();
    auto* item = go.AddComponent<game::AngelAndDevilItem>();

    item->selectImage = Sliced(AddImage(FullRect("SelectImage", &rect->transform()), Color::White()), SkinFrameSprite());
    engine::RectTransform* inner = Inset("Inner", &rect->transform(), kSkinFrameRim);
    const float half = (kItemSize.x - 2 * kSkinFrameRim + 8) / 4;
    item->angelImage = BuildSide(&inner->transform(), "AngelSide", -half, kHeavenBlue, {1, 1, 1, 0.75f}, "天使", "AngelImage");
    item->devilImage = BuildSide(&inner->transform(), "DevilSide", half, kHellRed, {0.16f, 0.04f, 0.22f, 0.7f}, "恶魔",
                                 "DevilImage");

    // Over both halves while the skin is locked: the colours show through, the looks do not.
    engine::RectTransform* lock = FullRect("LockText", &inner->transform());
    Sliced(AddImage(lock, {kInk.r, kInk.g, kInk.b, 0.6f}), SkinCardSprite());
    AddImage(Rect("Lock", &lock->transform(), {0.5f, 0.5f}, {0, 64}, {104, 104}), Color::White(), false)->sprite = LockSprite();
    AddText(Rect("Text", &lock->transform(), {0.5f, 0.5f}, {0, -22}, {400, 64}), "未解锁", 48, Color::White());
    AddText(Rect("Hint", &lock->transform(), {0.5f, 0.5f}, {0, -74}, {420, 46}), "通关积满进度解锁", 32,
            {1, 1, 1, 0.85f});
    item->lockTextObjhect = &lock->gameObject();

    engine::RectTransform* mark = Rect("SelectMark", &rect->transform(), {1, 1}, {-18, -18}, {96, 96});
    AddImage(mark, Color::White(), false)->sprite = TickSprite();
    mark->gameObject().SetActive(false);
    item->selectMark = &mark->gameObject();

    auto* button = go.AddComponent<engine::Button>();
    button->targetGraphic = item->selectImage.get();
    item->selectItemButton = button;
    return &go;
}

GameObject* BuildSkinPanel() {
    GameObject* root = GameObject::Create("AngelAndDevilPanel");
    root->AddComponent<engine::RectTransform>()->Stretch();
    auto* panel = root->AddComponent<game::AngelAndDevilPanel>();
    panel->panelType = game::PanelType::Normal;
    panel->_canvasGroup = root->AddComponent<engine::CanvasGroup>();

    AddImage(FullRect("Veil", &root->transform()), kVeil);  // dims the level and keeps taps off it

    engine::RectTransform* body = Rect("BaseImage", &root->transform(), {0.5f, 0},
                                       {0, game::AngelAndDevilPanel::kClosedY}, {1080, kBodyHeight});
    panel->baseImage = body;
    // The sheet runs on below the body, so its rounded lower corners never show on screen.
    engine::RectTransform* sheet = FullRect("Sheet", &body->transform());
    sheet->SetOffsetMin({0, -120});
    Sliced(AddImage(sheet, kSheet), SkinCardSprite());
    AddImage(Rect("Handle", &body->transform(), {0.5f, 1}, {0, -34}, {150, 14}), kHandle, false)->sprite = PillSprite();
    AddText(Rect("Title", &body->transform(), {0.5f, 1}, {0, -100}, {700, 96}), "翅膀皮肤", 70, kInk);
    AddText(Rect("Subtitle", &body->transform(), {0.5f, 1}, {0, -168}, {800, 52}), "选一双翅膀，路上收集的都会换上它", 36,
            kSubtle);

    engine::Button* close = MakeButton("CloseButton", &body->transform(), {1, 1}, {-96, -100}, {120, 120}, "×", kInk, 84);
    close->GetComponent<engine::Image>()->sprite = PillSprite();
    panel->closeButton = close;

    const Vec2 listSize{1000, 2 * kItemSize.y + kItemGap};
    engine::RectTransform* list = Rect("ItemList", &body->transform(), {0.5f, 1}, {0, -kListTop - listSize.y / 2}, listSize);
    engine::RectTransform* content = Rect("Content", &list->transform(), {0.5f, 1}, {0, 0}, listSize);
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    panel->itemParent = content;
    panel->itemObject = BuildItem(&content->transform());
    panel->itemColumns = 2;
    panel->itemSpacing = {500, kItemSize.y + kItemGap};
    return root;
}

}  // namespace

void RegisterSkinPanel(engine::Engine& engine) {
    RegisterSkinSprites(engine);
    engine.resources().RegisterPrefab("UI/Panel/AngelAndDevilPanel", BuildSkinPanel);
}

}  // namespace content
