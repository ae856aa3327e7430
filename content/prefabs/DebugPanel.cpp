// "UI/DEBUG_PANEL": the development build's debug panel, on a canvas of its own above the game's.
// Two small buttons at the lower left (hide every game panel; open the control panel) and the
// control panel: level file and role lists, the role's record, the banner switch, the four
// speed fields with their apply button, the go and close buttons.
#include "content/Content.h"
#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "content/ui/UiBuild.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/frame/ButtonSound.h"
#include "game/frame/DEBUG_PANEL.h"

namespace content {
namespace {

using namespace content::ui;
using engine::GameObject;
using engine::Vec2;

// Builds the debug panel's object tree in code and registers the builder as a prefab.
// BuildDebugPanel creates the root with its canvas and DEBUG_PANEL component, then hands that
// component to BuildControlPanel, which fills in the remaining references. The small helpers each
// make one styled control and return its component, so the builders can store it straight into a
// panel field. The code here only lays out and connects objects; what the controls do is left to
// DEBUG_PANEL.
constexpr engine::Color kPlate{0.12f, 0.11f, 0.18f, 0.92f};
constexpr engine::Color kField{0.96f, 0.96f, 1.0f, 1};
constexpr engine::Color kButton{0.28f, 0.26f, 0.40f, 0.85f};
constexpr int kLabelSize = 36;
constexpr int kFieldSize = 36;

// Sliced drawing keeps the sprite's round ends in shape when the rect is stretched, so one sprite
// serves plates, fields and buttons of any size. Pass false for `raycast` on decoration that
// should let touches through.
engine::Image* Rounded(engine::RectTransform* rect, engine::Color color, bool raycast = true) {
    engine::Image* image = AddImage(rect, color, raycast);
    image->sprite = PillSprite();
    image->type = engine::Image::Type::Sliced;
    return image;
}

engine::Button* DebugButton(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 at, Vec2 size,
                            const std::string& label, engine::Color color) {
    engine::Button* button = MakeButton(name, parent, anchor, at, size, label, color, kLabelSize);
    // Relies on MakeButton putting the Image on the button's own object; if it moved to a child,
    // this lookup would no longer find it.
    button->gameObject().GetComponent<engine::Image>()->sprite = PillSprite();
    button->gameObject().GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
    button->gameObject().AddComponent<game::ButtonSound>();
    return button;
}

// Anchored to the parent's top centre, so `at.y` is negative and grows downward. All these objects
// share the name "Label", so they can't be told apart by name.
engine::Text* Label(engine::Transform* parent, Vec2 at, Vec2 size, const std::string& text) {
    return AddText(Rect("Label", parent, {0.5f, 1}, at, size), text, kLabelSize, engine::Color::White(),
                   engine::TextAnchor::MiddleLeft);
}

engine::Dropdown* List(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size) {
    engine::RectTransform* rect = Rect(name, parent, {0.5f, 1}, at, size);
    Rounded(rect, kField);
    auto* dropdown = rect->gameObject().AddComponent<engine::Dropdown>();
    engine::RectTransform* caption = FullRect("Label", &rect->transform());
    // Insets the caption 24 units from each side, clear of the rounded ends: a 680 wide list
    // leaves 632 for text.
    caption->SetOffsetMin({24, 0});
    caption->SetOffsetMax({-24, 0});
    dropdown->captionText = AddText(caption, "", kFieldSize, kInk, engine::TextAnchor::MiddleLeft);
    dropdown->itemHeight = 76;
    dropdown->itemFontSize = 32;
    dropdown->listColor = kField;
    return dropdown;
}

engine::InputField* Field(const std::string& name, engine::Transform* parent, Vec2 at) {
    engine::RectTransform* rect = Rect(name, parent, {0.5f, 1}, at, {400, 80});
    Rounded(rect, kField);
    auto* field = rect->gameObject().AddComponent<engine::InputField>();
    engine::RectTransform* text = FullRect("Text", &rect->transform());
    text->SetOffsetMin({24, 0});
    text->SetOffsetMax({-24, 0});
    field->textComponent = AddText(text, "", kFieldSize, kInk, engine::TextAnchor::MiddleLeft);
    // Caps what can be typed at 12 characters, enough for a speed figure.
    field->characterLimit = 12;
    return field;
}

// Fills `panel`'s fields as it goes, so the component must exist before the call. The returned
// object is the veil, with the box and all its controls beneath it: switching it on or off shows
// or hides the whole control panel.
GameObject* BuildControlPanel(engine::Transform* root, game::DEBUG_PANEL* panel) {
    engine::RectTransform* veil = FullRect("控制面板", root);
    AddImage(veil, kVeil);  // takes every tap while the panel is open
    engine::RectTransform* box = Rect("Box", &veil->transform(), {0.5f, 0.5f}, {0, 40}, {1000, 1500});
    Rounded(box, kPlate);
    engine::Transform* b = &box->transform();

    AddText(Rect("Title", b, {0.5f, 1}, {0, -70}, {900, 80}), "控制面板", 52, engine::Color::White())->fontStyle =
        engine::FontStyle::Bold;
    Label(b, {-340, -170}, {220, 90}, "关卡文件");
    panel->dropdown_Select_Scene = List("dropdown_Select_Scene", b, {110, -170}, {680, 90});
    Label(b, {-340, -290}, {220, 90}, "角色");
    panel->dropdown_Select_Player = List("dropdown_Select_Player", b, {110, -290}, {680, 90});

    engine::RectTransform* record = Rect("Record", b, {0.5f, 1}, {0, -590}, {900, 480});
    Rounded(record, art::Rgb(0x2A2438, 0.95f), false);
    engine::RectTransform* recordText = FullRect("Select_Player_Text", &record->transform());
    recordText->SetOffsetMin({28, 20});
    recordText->SetOffsetMax({-28, -20});
    panel->Select_Player_Text = AddText(recordText, "", 26, art::Rgb(0xCDEBFF), engine::TextAnchor::UpperLeft);

    // The banner switch: a box with its check mark, and its name.
    engine::RectTransform* toggleRect = Rect("是否开启广告", b, {0.5f, 1}, {-380, -900}, {80, 80});
    Rounded(toggleRect, kField);
    auto* toggle = toggleRect->gameObject().AddComponent<engine::Toggle>();
    engine::RectTransform* check = Rect("Checkmark", &toggleRect->transform(), {0.5f, 0.5f}, {0, 0}, {48, 48});
    // The check mark takes no touches itself, so a tap on it reaches the box underneath that
    // carries the toggle.
    toggle->graphic = Rounded(check, kHeavenBlue, false);
    panel->是否开启广告 = toggle;
    Label(b, {70, -900}, {760, 80}, "横幅广告");

    // The four speed fields form two columns centred on x -220 and 220: 440 apart and 400 wide,
    // they leave a gap of 40.
    Label(b, {-220, -990}, {400, 60}, "移动速度");
    panel->角色移动速度 = Field("角色移动速度", b, {-220, -1060});
    Label(b, {220, -990}, {400, 60}, "拖拽速度");
    panel->角色拖拽速度 = Field("角色拖拽速度", b, {220, -1060});
    Label(b, {-220, -1130}, {400, 60}, "拖拽范围");
    panel->角色拖拽范围 = Field("角色拖拽范围", b, {-220, -1200});
    Label(b, {220, -1130}, {400, 60}, "拖拽延迟");
    panel->角色拖拽延迟 = Field("角色拖拽延迟", b, {220, -1200});

    panel->角色速度按钮 = DebugButton("角色速度按钮", b, {0.5f, 1}, {-220, -1320}, {400, 96}, "应用速度", kButton);
    panel->goSceneButton = DebugButton("goSceneButton", b, {0.5f, 1}, {220, -1320}, {400, 96}, "开始关卡", kHeavenBlue);
    panel->关闭控制面板 = DebugButton("关闭控制面板", b, {0.5f, 1}, {0, -1440}, {840, 80}, "关闭", kButton);
    // Starts closed. Only the veil is switched off, so its children appear with it once it is
    // activated.
    veil->gameObject().SetActive(false);
    return &veil->gameObject();
}

GameObject* BuildDebugPanel() {
    GameObject* root = GameObject::Create("DEBUG_PANEL");
    // Above the game's own canvas and its curtain (920): a developer's tool stays in reach;
    // below the exit dialog (950).
    root->AddComponent<engine::Canvas>()->sortingOrder = 930;
    root->AddComponent<engine::CanvasScaler>()->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    root->AddComponent<engine::RectTransform>();
    auto* panel = root->AddComponent<game::DEBUG_PANEL>();
    engine::Transform* r = &root->transform();
    // Both buttons hang from the lower left corner; 110 apart and 90 high, they leave a gap of 20.
    panel->显示或隐藏UI = DebugButton("显示或隐藏UI", r, {0, 0}, {100, 430}, {160, 90}, "UI", kButton);
    panel->打开控制面板 = DebugButton("打开控制面板", r, {0, 0}, {100, 320}, {160, 90}, "调试", kButton);
    // Built after the two buttons, so the open veil lies over them and takes their taps; the close
    // button inside the box remains reachable.
    panel->控制面板 = BuildControlPanel(r, panel);
    return root;
}

}  // namespace

void RegisterDebugPanel(engine::Engine& engine) {
    // The builder is passed as a function, not called here. The path appears twice, as the
    // registry key and as the prefab's own name, so change both together.
    engine.resources().prefabs.Register(
        "UI/DEBUG_PANEL", std::make_shared<engine::Prefab>(engine::Prefab{"UI/DEBUG_PANEL", BuildDebugPanel}));
}

}  // namespace content
