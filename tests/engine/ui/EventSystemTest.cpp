// Pointers against the UI: what is hit (top-most first, canvas sorting, groups), when a click
// counts, what each finger is over, drags, transitions, and failures kept to their listener.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/EventHandlers.h"

using namespace engine;

namespace {

// Feeds injected mouse and touch input to the UI and checks which object receives it. Tests build
// elements on the fixture's canvas, run a frame, inject input and run more frames, so each step is
// seen on its own. Results come back as names in `clicks`, as strings recorded by listener hooks,
// or from hover queries on `events`. Tests that loop over a table rebuild the UI and empty
// `clicks` for each case, or names from one case would count in the next.
class EventSystemTest : public ui_test::UiTest {
protected:
    // The middle of the 1080×1920 canvas. With kBoxSize, a button here covers x 440..640 and y
    // 860..1060, so boxes made by At overlap completely and only the order or a filter can decide
    // between them.
    const Vec2 kCentre{540, 960};
    const Vec2 kBoxSize{200, 200};
    // Names arrive in click order, so comparing the whole list shows who was clicked, how often
    // and in what sequence.
    std::vector<std::string> clicks;

    // The position is the same for any parent that fills the canvas, which is why Holder stretches
    // what it makes.
    Button* At(const std::string& name, GameObject* parent) {
        return CountingButton(name, parent, kCentre, kBoxSize, clicks);
    }
    // A stretched holder under `parent` (a nested canvas or a group), itself not hit.
    GameObject* Holder(const std::string& name, GameObject* parent) {
        auto* go = CreateUiObject(name, &parent->transform());
        // Gives the holder its parent's whole rect. Under the canvas, a button placed at kCentre
        // inside it then lands on the same point as one placed directly on the canvas. Under a
        // button, the holder covers that button entirely.
        go->GetComponent<RectTransform>()->Stretch();
        return go;
    }
};

TEST_F(EventSystemTest, TapGoesToTheTopMostElementThatTakesPointers) {
    // One stacking arrangement: `build` makes the elements and `clicked` is the full list one tap
    // at the centre must leave. An empty list means that nothing was clicked at all.
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> clicked;
    };
    // The lambdas only run inside the loop below. They reach `canvas` through the test object, so
    // they see the canvas as it stands after FreshUi rather than when the table was written.
    const std::vector<Case> cases = {
        {"later sibling is on top", [&] { At("A", canvas); At("B", canvas); }, {"B"}},
        {"a child is over its parent",
         [&] {
             auto* parent = At("P", canvas);
             // C fills P, so the tap is inside both. The single "C" also shows that a click taken
             // by the child is not repeated for the parent.
             auto* child = Holder("C", &parent->gameObject());
             child->AddComponent<Image>();
             child->AddComponent<Button>()->AddListener([&] { clicks.push_back("C"); });
         },
         {"C"}},
        {"a higher canvas wins over a later one",
         [&] {
             At("A", canvas);
             // B is created last but on a canvas of order -1, so canvas order has to count before
             // creation order.
             At("B", MakeCanvas("below", -1));
         },
         {"A"}},
        {"equal canvases: the later one is on top",
         [&] {
             At("A", canvas);
             At("B", MakeCanvas("same", 0));
         },
         {"B"}},
        {"an overriding nested canvas rises above later siblings",
         [&] {
             // The nested canvas comes before B among the siblings and would lie beneath it by
             // hierarchy alone. The override with order 10 is what lifts A, as the next case shows
             // by leaving it out.
             auto* nested = Holder("nested", canvas);
             auto* c = nested->AddComponent<Canvas>();
             c->overrideSorting = true;
             c->sortingOrder = 10;
             At("A", nested);
             At("B", canvas);
         },
         {"A"}},
        {"a nested canvas without override keeps hierarchy order",
         [&] {
             auto* nested = Holder("nested", canvas);
             // overrideSorting stays off, so the 100 has no effect and B wins as the later
             // sibling.
             nested->AddComponent<Canvas>()->sortingOrder = 100;
             At("A", nested);
             At("B", canvas);
         },
         {"B"}},
        {"an overriding nested canvas can also sink below",
         [&] {
             At("B", canvas);
             // Created after B, so hierarchy would put A on top; the override with -5 sends it
             // below.
             auto* nested = Holder("nested", canvas);
             auto* c = nested->AddComponent<Canvas>();
             c->overrideSorting = true;
             c->sortingOrder = -5;
             At("A", nested);
         },
         {"B"}},
        {"a group that does not block lets the tap through",
         [&] {
             At("A", canvas);
             // The group sits on the button's own object, so its flag has to reach graphics on the
             // same object and not just its children.
             At("B", canvas)->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         {"A"}},
        {"a graphic that is no raycast target lets it through",
         [&] {
             At("A", canvas);
             At("B", canvas)->GetComponent<Image>()->raycastTarget = false;
         },
         {"A"}},
        {"a button that is not interactable swallows the tap", [&] { At("A", canvas); At("B", canvas)->interactable = false; }, {}},
        {"a group that is not interactable swallows it too",
         [&] {
             // Being hit and being clickable are separate questions. B still catches the tap, so A
             // beneath it must not receive the click either, and the list stays empty.
             At("A", canvas);
             auto* group = Holder("group", canvas);
             group->AddComponent<CanvasGroup>()->interactable = false;
             At("B", group);
         },
         {}},
        {"fully faded still catches",
         [&] {
             At("A", canvas);
             // Alpha changes what is drawn, not what is hit: at 0 the button is invisible and
             // still gets the click.
             At("B", canvas)->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
         },
         {"B"}},
        {"inactive is not there",
         [&] {
             At("A", canvas);
             At("B", canvas)->gameObject().SetActive(false);
         },
         {"A"}},
        {"a switched-off nested canvas hides its part",
         [&] {
             At("A", canvas);
             auto* nested = Holder("nested", canvas);
             // Only the Canvas component is switched off; the object stays active. That alone must
             // take B out of reach.
             nested->AddComponent<Canvas>()->SetEnabled(false);
             At("B", nested);
         },
         {"A"}},
        {"a switched-off root canvas hides everything on it",
         [&] {
             At("A", canvas);
             // Order 10 would put this canvas above everything else in the case, so A can only win
             // if the disabled canvas is skipped.
             auto* top = MakeCanvas("top", 10);
             At("B", top);
             top->GetComponent<Canvas>()->SetEnabled(false);
         },
         {"A"}},
        {"a label on a button hands the tap to the button",
         [&] {
             At("A", canvas);
             auto* b = At("B", canvas);
             // The label fills B and lies over it but has no click handling of its own, so the
             // click has to end up with its parent.
             auto* label = Holder("label", &b->gameObject());
             label->AddComponent<Text>()->text = "开始";
         },
         {"B"}},
        {"a group ignoring its parents blocks again",
         [&] {
             At("A", canvas);
             auto* outer = Holder("outer", canvas);
             // This setting would let taps pass through everything below it. B's own group cuts
             // that inheritance with ignoreParentGroups and blocks again, so A stays unclicked.
             outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             At("B", outer)->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         {"B"}},
        {"a tap beside everything hits nothing", [&] { Box("wall", canvas, {100, 100}, {50, 50}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshUi();
        clicks.clear();
        c.build();
        Frames(1);
        Tap(kCentre.x, kCentre.y);
        // Comparing whole lists also catches extra clicks: {"B"} rejects {"A", "B"} as well as
        // {"B", "B"}.
        EXPECT_EQ(clicks, c.clicked);
    }
}

// A covers x 200..400 and B x 680..880, both y 860..1060. What counts is where the press began and
// where the release happens, not the path between: 300 → 780 → 310 is a click on A. The slide from
// (220, 960) to (380, 1040) goes far beyond the drag threshold and still clicks, because nothing
// here listens for drags; the drag test below shows the other outcome.
TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    using I = InputInjector;
    struct Case {
        const char* name;
        std::vector<std::function<void()>> frames;  // one injection per frame
        std::vector<std::string> clicked;
    };
    // A at the left, B at the right.
    const std::vector<Case> cases = {
        {"press and release on A", {[] { I::Press(300, 960); }, [] { I::Release(300, 960); }}, {"A"}},
        {"press on A, release on B", {[] { I::Press(300, 960); }, [] { I::MoveTo(780, 960); }, [] { I::Release(); }}, {}},
        {"slide off A and back before letting go",
         {[] { I::Press(300, 960); }, [] { I::MoveTo(780, 960); }, [] { I::MoveTo(310, 950); }, [] { I::Release(); }},
         {"A"}},
        {"press beside, release on A", {[] { I::Press(540, 300); }, [] { I::MoveTo(300, 960); }, [] { I::Release(); }}, {}},
        {"a long slide within A is still a click",
         {[] { I::Press(220, 960); }, [] { I::MoveTo(380, 1040); }, [] { I::Release(); }},
         {"A"}},
        {"cancelled by the system", {[] { I::Press(300, 960); }, [] { I::CancelAll(); }, [] {}}, {}},
        {"held without letting go", {[] { I::Press(300, 960); }, [] {}, [] {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshUi();
        clicks.clear();
        CountingButton("A", canvas, {300, 960}, {200, 200}, clicks);
        CountingButton("B", canvas, {780, 960}, {200, 200}, clicks);
        Frames(1);
        // Each injection gets its own frame, so the press, the moves and the release are processed
        // as separate steps. An empty lambda just lets a frame pass with the pointer as it is.
        for (auto& inject : c.frames) {
            inject();
            Frames(1);
        }
        // One more frame, so that a click arriving late would still be noticed by the cases that
        // expect none.
        Frames(1);
        EXPECT_EQ(clicks, c.clicked);
    }
}

TEST_F(EventSystemTest, EachFingerKnowsWhetherItIsOverTheUi) {
    auto* button = At("A", canvas);
    // Visible but no raycast target, so a finger resting on it must count as being beside the UI.
    Box("decoration", canvas, {100, 1800}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "no finger yet";

    // The 11 and 12 given to the injector are not the ids the queries use. The event system is
    // asked about fingers 0 and 1, numbered here in the order they went down.
    InputInjector::TouchDown(11, 540, 960);   // finger 0, on the button
    InputInjector::TouchDown(12, 100, 1800);  // finger 1, on a decoration that takes no pointers
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject(Input::GetTouch(0).fingerId));
    EXPECT_FALSE(events->IsPointerOverGameObject(Input::GetTouch(1).fingerId));
    EXPECT_TRUE(events->IsPointerOverGameObject(-1)) << "the first finger drives the mouse";
    EXPECT_EQ(events->PointerTarget(0), &button->gameObject());
    // An unknown finger simply answers false, so callers need not check first whether it exists.
    EXPECT_FALSE(events->IsPointerOverGameObject(7)) << "a finger never seen";

    // The fingers trade roles: 0 goes to an empty spot and 1 onto the button. Both answers must
    // flip, which would fail if the hover state were shared.
    InputInjector::TouchMove(11, 900, 300);
    InputInjector::TouchMove(12, 540, 960);
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject(1));

    // After lifting, a finger answers for where it last was, as the UI stands now.
    InputInjector::TouchUp(12, 540, 960);
    Frames(2);
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    // The lifted finger has not moved, yet its answer changes with the button. The target is
    // therefore worked out against the current UI and not remembered from the moment of lifting.
    button->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
}

// A pressed mouse can be asked about under two ids, -1 and that of touch 0, while a hovering one
// answers only to -1. The single entry in `clicks` at the end shows that the two views do not each
// deliver a click.
TEST_F(EventSystemTest, TheMouseIsFingerZeroInTheWindow) {
    At("A", canvas);
    Frames(1);
    InputInjector::MoveTo(540, 960);
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject(-1)) << "hovering counts for the mouse";
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "but no finger is down";
    InputInjector::Press(540, 960);
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject(Input::GetTouch(0).fingerId));
    InputInjector::Release();
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"}) << "one click, not one for the mouse and one for the finger";
}

// Both fingers are down together and lift in the opposite order to landing. Each release has to be
// matched with its own finger's press, giving "right" first and then "left".
TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
    CountingButton("left", canvas, {300, 960}, {200, 200}, clicks);
    CountingButton("right", canvas, {780, 960}, {200, 200}, clicks);
    Frames(1);
    InputInjector::TouchDown(1, 300, 960);
    InputInjector::TouchDown(2, 780, 960);
    Frames(1);
    InputInjector::TouchUp(2, 780, 960);
    Frames(1);
    InputInjector::TouchUp(1, 300, 960);
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
}

TEST_F(EventSystemTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    auto* b = At("Start", canvas);
    // The throwing listener sits between two that record: the one CountingButton added, which
    // writes "Start", and the one that writes "after". Seeing both, in that order, shows that the
    // exception stopped only its own listener.
    b->AddListener([] { throw std::runtime_error("listener broke"); });
    b->AddListener([&] { clicks.push_back("after"); });
    auto* pad = Box("pad", canvas, {200, 200}, {100, 100});
    auto* hooks = pad->AddComponent<PointerListener>();
    // Throws during the press, while the click comes with the release. "pad" in the list shows
    // that a failed down handler does not cost the object its click.
    hooks->onPointerDown = [](const PointerEventData&) { throw std::runtime_error("down broke"); };
    hooks->onClick = [&](const PointerEventData&) { clicks.push_back("pad"); };
    Frames(1);
    Tap(540, 960);
    Tap(200, 200);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Start", "after", "pad"}));
    EXPECT_TRUE(log_->Contains("listener broke"));
    EXPECT_TRUE(log_->Contains("down broke"));
    EXPECT_TRUE(log_->Contains("Start")) << "the log names the object";
}

// A drag belongs to the object that listens for it, which need not be the one that was pressed.
// The pad covers x 140..940 and y 560..1360 and its button x 440..640 and y 860..1060, so (300,
// 700) meets the pad alone and (540, 960) meets the button first.
TEST_F(EventSystemTest, DragsStartPastTheThresholdAndTakeOverFromAButton) {
    // A pad that can be dragged, with a button on it.
    auto* pad = Box("pad", canvas, {540, 960}, {800, 800});
    // Has a trailing underscore because `events` is already the fixture's event system.
    std::vector<std::string> events_;
    auto* hooks = pad->AddComponent<PointerListener>();
    hooks->onPointerDown = [&](const PointerEventData&) { events_.push_back("down"); };
    hooks->onPointerUp = [&](const PointerEventData&) { events_.push_back("up"); };
    hooks->onClick = [&](const PointerEventData&) { events_.push_back("click"); };
    // Records where the pointer is when the drag begins, while onDrag records how far it moved.
    // Together they show whether distances are counted from the press or from the previous frame.
    hooks->onBeginDrag = [&](const PointerEventData& e) { events_.push_back("begin@" + std::to_string(int(e.position.x))); };
    hooks->onDrag = [&](const PointerEventData& e) { events_.push_back("drag+" + std::to_string(int(e.delta.x))); };
    hooks->onEndDrag = [&](const PointerEventData&) { events_.push_back("end"); };
    CountingButton("button", pad, {400, 400}, {200, 200}, clicks);  // at the pad's centre
    Frames(1);

    // On the pad itself: small moves are no drag; past 10 px it is.
    InputInjector::Press(300, 700);
    Frames(1);
    // 5 px from the press, so nothing is reported yet, but the position is remembered and the next
    // delta starts from here.
    InputInjector::MoveTo(305, 700);
    Frames(1);
    InputInjector::MoveTo(330, 700);
    Frames(1);
    InputInjector::MoveTo(340, 700);
    Frames(1);
    InputInjector::Release();
    Frames(1);
    // At 330 the pointer is 30 px from the press, so the drag begins and its first step arrives in
    // the same frame. That step is 25, counted from 305, not 30 from the press. The pad owns both
    // the press and the drag, so it still gets its click, placed between "up" and "end".
    EXPECT_EQ(events_, (std::vector<std::string>{"down", "begin@330", "drag+25", "drag+10", "up", "click", "end"}));

    // From the button: a tiny wobble still clicks it; a real drag goes to the pad instead.
    events_.clear();
    InputInjector::Press(540, 960);
    Frames(1);
    // About 3.6 px from the press, below the threshold, so the button keeps the pointer.
    InputInjector::MoveTo(543, 962);
    Frames(1);
    InputInjector::Release();
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});
    EXPECT_TRUE(events_.empty());
    InputInjector::Press(540, 960);
    Frames(1);
    // 600 is still inside the button, so its click is lost to the drag and not to sliding off.
    // Going back to 540 before the release makes sure that returning does not restore the click.
    InputInjector::MoveTo(600, 960);
    Frames(1);
    InputInjector::MoveTo(540, 960);
    Frames(1);
    InputInjector::Release();
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"button"}) << "no second click after a drag";
    // "drag+-60" is the fixed prefix "drag+" followed by the negative delta of the way back. There
    // is no "down" or "up", because those went to the button.
    EXPECT_EQ(events_, (std::vector<std::string>{"begin@600", "drag+60", "drag+-60", "end"}))
        << "the pad hears of the drag only, the press was the button's";
}

// The tint is read after a frame for each state: normal, pressed, slid off while still held, and
// disabled. Sliding off brings back the normal colour even though the pointer has not been
// released.
TEST_F(EventSystemTest, ButtonTintFollowsPressAndInteractable) {
    auto* b = At("A", canvas);
    auto* image = b->GetComponent<Image>();
    Frames(1);
    EXPECT_EQ(image->tint, b->colors.normalColor);
    InputInjector::Press(540, 960);
    Frames(1);
    EXPECT_EQ(image->tint, b->colors.pressedColor);
    InputInjector::MoveTo(100, 100);
    Frames(1);
    EXPECT_EQ(image->tint, b->colors.normalColor) << "slid off";
    // The release and the switch to not interactable fall into the same frame; the disabled colour
    // must be what remains.
    InputInjector::Release();
    b->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, b->colors.disabledColor);
    // The renderer's colour has the tint and the groups' alpha in it.
    b->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Green is halved here and alpha left at 1, so the two checks separate the factors: g is 0.5
    // times the tint's green, and a is the group's 0.5 times the tint's alpha. The group must not
    // darken g. The colour is read without running a frame after the change.
    image->color = Color(1, 0.5f, 1, 1);
    Color c = image->finalColor();
    EXPECT_NEAR(c.g, 0.5f * b->colors.disabledColor.g, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f * b->colors.disabledColor.a, 1e-6f);
}

}  // namespace
