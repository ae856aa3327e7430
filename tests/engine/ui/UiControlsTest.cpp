// Toggle, Slider, Dropdown and InputField driven by pointers and keys: their change events fire
// on real changes only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Works the controls with injected taps, drags and keys, and checks their value, what they show
// and exactly which events they send. Each fixture builds one kind of control from plain boxes,
// connects its visible parts and adds a listener that appends to a list. Whole lists are compared,
// so a missing, extra or repeated event fails alike. The listeners hold these lists by reference,
// so a list has to stay alive as long as its control can still report.
class UiControlsTest : public ui_test::UiTest {
protected:
    Toggle* MakeToggle(const std::string& name, Vec2 at, std::vector<std::string>& heard) {
        auto* go = Box(name, canvas, at, {120, 120});
        auto* t = go->AddComponent<Toggle>();
        auto* check = CreateUiObject(name + "/check", &go->transform());
        check->GetComponent<RectTransform>()->Stretch();
        t->graphic = check->AddComponent<Image>();
        // `name` is captured by value because the parameter is gone once this returns, while
        // `heard` must be the caller's own list.
        t->onValueChanged.push_back([&heard, name](bool on) { heard.push_back(name + (on ? " on" : " off")); });
        return t;
    }
};

TEST_F(UiControlsTest, ToggleFlipsOnClickAndSpeaksOnlyOfRealChanges) {
    std::vector<std::string> heard;
    Toggle* t = MakeToggle("sound", {540, 960}, heard);
    Frames(1);
    EXPECT_FALSE(t->graphic->enabled()) << "the check mark shows the state from the start";
    Tap(540, 960);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->graphic->enabled());
    // Already on, so nothing is reported. The next call does change the state, silently, and must
    // still update the check mark.
    t->SetIsOn(true);
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->graphic->enabled());
    Tap(540, 960);
    // Two "on" in a row and no "off": the first tap switched it on, the silent call switched it
    // off unheard, and the second tap switched it on again.
    EXPECT_EQ(heard, (std::vector<std::string>{"sound on", "sound on"}));
    t->interactable = false;
    Tap(540, 960);
    EXPECT_TRUE(t->isOn());
}

TEST_F(UiControlsTest, ToggleGroupKeepsOneOn) {
    std::vector<std::string> heard;
    auto* group = GameObject::Create("group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {300, 960}, heard);
    Toggle* b = MakeToggle("b", {540, 960}, heard);
    Toggle* c = MakeToggle("c", {780, 960}, heard);
    for (Toggle* t : {a, b, c}) t->group = group;
    // Done without notice so that `heard` is empty when the first tap comes.
    a->SetIsOnWithoutNotify(true);
    Frames(1);

    Tap(540, 960);
    // One tap changes two toggles: the old one reports going off before the new one reports coming
    // on.
    EXPECT_EQ(heard, (std::vector<std::string>{"a off", "b on"}));
    heard.clear();
    Tap(540, 960);  // the one that is on, in a group that does not allow switching off
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(heard.empty());
    b->SetIsOn(false);
    EXPECT_TRUE(b->isOn()) << "not even from code";
    // Despite its name this is not the number that are on: only b is on, yet all three toggles of
    // the group are returned.
    EXPECT_EQ(group->ActiveToggles().size(), 3u);

    group->allowSwitchOff = true;
    Tap(540, 960);
    EXPECT_FALSE(group->AnyTogglesOn());
    c->SetIsOn(true);
    // With `false` the toggles go off without a word: c ends up off, but no "c off" appears in the
    // list.
    group->SetAllTogglesOff(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"b off", "c on"}));
    EXPECT_FALSE(c->isOn());
}

class UiSliderTest : public ui_test::UiTest {
protected:
    // A 600×60 slider centred on the screen (x 240..840, y 930..990) with a fill and a handle.
    Slider* MakeSlider(Slider::Direction direction, std::vector<float>& heard) {
        // Upright sliders swap the sides of the box, so the bar covers y 660..1260 instead of x
        // 240..840. Its length is 600 either way.
        bool vertical = direction == Slider::Direction::BottomToTop || direction == Slider::Direction::TopToBottom;
        auto* go = Box("slider", canvas, {540, 960}, vertical ? Vec2{60, 600} : Vec2{600, 60});
        auto* s = go->AddComponent<Slider>();
        s->direction = direction;
        auto* fill = CreateUiObject("fill", &go->transform());
        fill->GetComponent<RectTransform>()->Stretch();
        fill->AddComponent<Image>();
        auto* handle = CreateUiObject("handle", &go->transform());
        handle->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
        handle->AddComponent<Image>();
        s->fillRect = fill->GetComponent<RectTransform>();
        s->handleRect = handle->GetComponent<RectTransform>();
        s->onValueChanged.push_back([&heard](float v) { heard.push_back(v); });
        // The listener is already connected, so the starting value is set silently to keep `heard`
        // empty.
        s->SetValueWithoutNotify(0);
        return s;
    }
};

// The value is the pointer's distance along the bar: (390 - 240) / 600 = 0.25, or (810 - 660) /
// 600 upright. The reversed directions count from the other end and give 0.75 for the same point.
// Their fill grows from that end too, so it is the lower anchor that moves, to 0.25, while the
// upper one stays at 1.
TEST_F(UiSliderTest, PressingPutsTheValueUnderThePointerInEveryDirection) {
    struct Case {
        Slider::Direction direction;
        Vec2 press;
        float value;
        Vec2 fillMin, fillMax;  // the fill's anchors
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {390, 960}, 0.25f, {0, 0}, {0.25f, 1}},
        {Slider::Direction::RightToLeft, {390, 960}, 0.75f, {0.25f, 0}, {1, 1}},
        {Slider::Direction::BottomToTop, {540, 810}, 0.25f, {0, 0}, {1, 0.25f}},
        {Slider::Direction::TopToBottom, {540, 810}, 0.75f, {0, 0.25f}, {1, 1}},
        {Slider::Direction::LeftToRight, {100, 960}, 0, {0, 0}, {0, 1}},  // beyond the end: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        FreshUi();
        std::vector<float> heard;
        Slider* s = MakeSlider(c.direction, heard);
        // The press lands on the edge of the bar when beyond it; aim inside, then slide out.
        bool beyond = c.press.x < 240;
        Frames(1);
        // For the case beyond the end, pressing at 300 first gives 0.1. The slide to 100 then
        // brings the value down to 0, a real change. Without that detour the slider would stay at
        // its starting 0 and report nothing.
        InputInjector::Press(beyond ? 300 : c.press.x, c.press.y);
        Frames(1);
        if (beyond) {
            InputInjector::MoveTo(c.press.x, c.press.y);
            Frames(1);
        }
        InputInjector::Release();
        Frames(1);
        EXPECT_NEAR(s->value(), c.value, 1e-4f);
        EXPECT_NEAR(s->fillRect->anchorMin().x, c.fillMin.x, 1e-4f);
        EXPECT_NEAR(s->fillRect->anchorMin().y, c.fillMin.y, 1e-4f);
        EXPECT_NEAR(s->fillRect->anchorMax().x, c.fillMax.x, 1e-4f);
        EXPECT_NEAR(s->fillRect->anchorMax().y, c.fillMax.y, 1e-4f);
        ASSERT_FALSE(heard.empty());
        // Only the last report is compared, because the case that slides out reports an
        // intermediate value first.
        EXPECT_NEAR(heard.back(), c.value, 1e-4f);
    }
}

TEST_F(UiSliderTest, DraggingFollowsTheFingerAndReportsRealChangesOnly) {
    std::vector<float> heard;
    Slider* s = MakeSlider(Slider::Direction::LeftToRight, heard);
    s->minValue = 0;
    s->maxValue = 10;
    // Ten whole steps over 600 px make 60 px per step. 246 is 0.1 of a step and rounds to 0, and
    // 302 is 1.03 and rounds to the 1 already reported at 300, so both stay silent.
    s->wholeNumbers = true;
    Frames(1);
    InputInjector::Press(240, 960);  // at 0: no change
    Frames(1);
    for (float x : {242.0f, 246.0f, 300.0f, 302.0f, 540.0f, 840.0f, 900.0f}) {
        InputInjector::MoveTo(x, 960);
        Frames(1);
    }
    InputInjector::Release();
    Frames(1);
    // 1 px steps below a whole step change nothing; 300 → 1, 540 → 5, 840 and beyond → 10.
    EXPECT_EQ(heard, (std::vector<float>{1, 5, 10}));
    // The handle is placed by its anchor, as a fraction of the bar: 10 of 10 is 1, the right end
    // at x 840. The drag on to 900 did not carry it further.
    EXPECT_NEAR(s->handleRect->anchorMin().x, 1, 1e-6f);
    EXPECT_NEAR(s->handleRect->transform().position().x, 840, 1e-3f);

    // A Filled image as the fill shows the value as its fill amount instead.
    s->fillRect->GetComponent<Image>()->type = Image::Type::Filled;
    // 3 of 10 is an amount of 0.3. The anchors go back to the full bar, since the image itself now
    // cuts the fill and shrinking both would shorten it twice.
    s->SetValue(3);
    EXPECT_NEAR(s->fillRect->GetComponent<Image>()->fillAmount, 0.3f, 1e-6f);
    EXPECT_EQ(s->fillRect->anchorMax(), Vec2(1, 1));

    heard.clear();
    s->interactable = false;
    // On a working slider this point would give 8, so an unchanged 3 shows that the tap was
    // ignored.
    InputInjector::Tap(700, 960);
    Frames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(s->value(), 3);
}

class UiDropdownTest : public ui_test::UiTest {
protected:
    // The box covers y 1450..1550, and RowY counts down from its lower edge. The listener is added
    // last and hears only the picks and SetValue calls of the test.
    Dropdown* MakeDropdown(std::vector<int>& heard) {
        auto* go = Box("quality", canvas, {540, 1500}, {400, 100});
        auto* d = go->AddComponent<Dropdown>();
        auto* caption = CreateUiObject("caption", &go->transform());
        caption->GetComponent<RectTransform>()->Stretch();
        d->captionText = caption->AddComponent<Text>();
        d->AddOptions({"低", "中", "高"});
        d->onValueChanged.push_back([&heard](int v) { heard.push_back(v); });
        return d;
    }
    // Rows hang below the dropdown, 100 tall each: row i is centred at y = 1450 - 50 - 100 i.
    static float RowY(int i) { return 1400.0f - 100.0f * static_cast<float>(i); }
};

TEST_F(UiDropdownTest, TheListOpensOnTopAndPickingAnOptionClosesIt) {
    std::vector<int> heard;
    std::vector<std::string> clicks;
    Dropdown* d = MakeDropdown(heard);
    // Something created later right where the list will open.
    CountingButton("under", canvas, {540, RowY(2)}, {400, 100}, clicks);
    Frames(1);
    EXPECT_EQ(d->captionText->text, "低");

    Tap(540, 1500);
    ASSERT_TRUE(d->IsExpanded());
    // The list's children are exactly the option rows, one for each option.
    ASSERT_EQ(d->list()->transform().childCount(), 3);
    Tap(540, RowY(2));
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText->text, "高");
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_TRUE(clicks.empty()) << "the list was over the button";

    Tap(540, 1500);
    // Picking the current option closes the list but reports nothing; the final list of events has
    // no second 2.
    Tap(540, RowY(2));  // the same option again
    Tap(540, 1500);
    Tap(100, 100);      // outside: closes, changes nothing
    EXPECT_FALSE(d->IsExpanded());
    Frames(1);
    EXPECT_EQ(d->transform().childCount(), 1) << "the list is gone, only the caption is left";
    // The counterpart to the empty `clicks` above: the same tap does reach the button, so it was
    // the list that kept it away before.
    Tap(540, RowY(2));
    EXPECT_EQ(clicks, std::vector<std::string>{"under"}) << "with the list closed the button is reachable";

    d->SetValue(7);
    EXPECT_EQ(d->value(), 2) << "clamped to the options";
    d->SetValue(0);
    // 2 comes from the first pick and 0 from the last call. SetValue(7) was clamped to the 2
    // already set, so it was no change.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

class UiInputFieldTest : public ui_test::UiTest {
protected:
    // The typed text and the hint are separate labels, both filling the box; the field shows the
    // hint only while it is empty.
    InputField* MakeField() {
        auto* go = Box("name", canvas, {540, 960}, {600, 100});
        auto* f = go->AddComponent<InputField>();
        auto* label = CreateUiObject("label", &go->transform());
        label->GetComponent<RectTransform>()->Stretch();
        f->textComponent = label->AddComponent<Text>();
        auto* hint = CreateUiObject("hint", &go->transform());
        hint->GetComponent<RectTransform>()->Stretch();
        auto* hintText = hint->AddComponent<Text>();
        hintText->text = "请输入名字";
        f->placeholder = hintText;
        f->onValueChanged.push_back([this](const std::string& s) { changed.push_back(s); });
        f->onEndEdit.push_back([this](const std::string& s) { ended.push_back(s); });
        return f;
    }
    // `changed` gets the text after each real change and `ended` gets it when an edit finishes, so
    // a test can tell the two events apart. They belong to the fixture because the listeners reach
    // them through `this`.
    std::vector<std::string> changed, ended;
};

TEST_F(UiInputFieldTest, TypingEditsTheFocusedFieldWithinItsLimit) {
    InputField* f = MakeField();
    // The limit counts characters, not bytes: each of the Chinese characters typed below takes
    // three bytes in UTF-8, and four of them still fit.
    f->characterLimit = 4;
    Frames(1);
    // Text typed without focus is dropped and not saved up, otherwise it would appear ahead of the
    // first characters after the tap.
    InputInjector::Type("ignored");  // not focused yet
    Frames(1);
    EXPECT_EQ(f->text(), "");
    EXPECT_FALSE(InputBackend::Get().textInputWanted());

    Tap(540, 960);
    EXPECT_TRUE(f->isFocused());
    EXPECT_TRUE(InputBackend::Get().textInputWanted()) << "the app should show the keyboard";
    InputInjector::Type("天使");
    Frames(1);
    // Two characters are in and three more arrive. The part that fits is kept and only the X is
    // lost; the input is not refused as a whole.
    InputInjector::Type("恶魔X");  // one character too many
    Frames(1);
    EXPECT_EQ(f->text(), "天使恶魔");
    EXPECT_EQ(f->textComponent->text, "天使恶魔");
    EXPECT_FALSE(f->placeholder->enabled());
    // Backspace removes a whole character with all its bytes, leaving three.
    InputInjector::KeyPress(KeyCode::Backspace);
    Frames(2);
    EXPECT_EQ(f->text(), "天使恶");
    InputInjector::Type("a");
    // Typing is applied before the Backspace, which removes the "a" again. The text ends the frame
    // as it began, so `changed` gets no fourth entry. In the other order, a character would be
    // lost and the "a" would stay.
    InputInjector::KeyDown(KeyCode::Backspace);  // typed and taken back in one frame
    Frames(1);
    EXPECT_EQ(changed, (std::vector<std::string>{"天使", "天使恶魔", "天使恶"}));

    InputInjector::KeyUp(KeyCode::Backspace);
    Frames(1);
    // Return ends the edit: focus goes, the keyboard is no longer wanted and the final text is
    // reported.
    InputInjector::KeyPress(KeyCode::Return);
    Frames(1);
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(InputBackend::Get().textInputWanted());
    EXPECT_EQ(ended, std::vector<std::string>{"天使恶"});
    Frames(1);
    EXPECT_EQ(ended.size(), 1u) << "the end is heard once";
}

TEST_F(UiInputFieldTest, PressingElsewhereEndsTheEditAndSetTextRespectsTheLimit) {
    std::vector<std::string> clicks;
    InputField* f = MakeField();
    CountingButton("ok", canvas, {540, 400}, {200, 100}, clicks);
    Frames(1);
    Tap(540, 960);
    InputInjector::Type("猫");
    Frames(1);
    // One press does two jobs: it ends the edit in the field and still counts as a click on the
    // button, so the user need not tap twice.
    Tap(540, 400);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"猫"});
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

    f->SetText("猫");
    EXPECT_EQ(changed, std::vector<std::string>{"猫"}) << "setting the same text is no change";
    f->characterLimit = 2;
    // The limit holds for text set from code too: three characters are cut to the first two.
    f->SetText("一二三");
    EXPECT_EQ(f->text(), "一二");
    // Clearing the field brings the hint back at once, without a frame.
    f->SetText("");
    EXPECT_TRUE(f->placeholder->enabled());

    // A field that is not interactable must not take the focus, even though the tap lands on it.
    f->interactable = false;
    Tap(540, 960);
    EXPECT_FALSE(f->isFocused());
}

}  // namespace
