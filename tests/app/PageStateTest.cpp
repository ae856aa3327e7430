// The web page's view of the game (what its browser test reads and presses): the buttons a
// player can press now, each once, at its centre measured from the top left of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PageState.h"
#include "app/Report.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class PageStateTest : public ui_test::UiTest {
protected:
    std::vector<std::string> clicks;

    // The default centre is also the centre of the 600 by 600 panel in the cases below, so a 200
    // by 100 button made without a centre lies wholly under that panel.
    Button* At(const std::string& name, GameObject* parent, Vec2 centre = {540, 1500}) {
        return CountingButton(name, parent, centre, {200, 100}, clicks);
    }
    // Sharing comes before the frames and reading after them, so the text describes the objects
    // the test has just made.
    nlohmann::json State() {
        app::SharePageState(report, eng());
        Frames(2);  // laid out and drawn
        return nlohmann::json::parse(app::PageStateJson());
    }
    std::vector<std::string> Pressable() {
        std::vector<std::string> names;
        const nlohmann::json state = State();
        for (const auto& b : state["buttons"]) names.push_back(b["name"]);
        return names;
    }
    app::RunReport report;
};

TEST_F(PageStateTest, OnlyTheButtonsAPlayerCanPressNowAreListed) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> pressable;
    };
    // The builders run later, after FreshUi, and reach the canvas through the fixture, so they use
    // the canvas of that moment and not the one there was when this table was made.
    const std::vector<Case> cases = {
        {"a button on the screen", [&] { At("A", canvas); }, {"A"}},
        {"a panel over it hides it", [&] { At("A", canvas); Box("Panel", canvas, {540, 1500}, {600, 600}); }, {}},
        {"the panel's own button is pressed instead",
         [&] {
             At("A", canvas);
             auto* panel = Box("Panel", canvas, {540, 1500}, {600, 600});
             // This is the middle of the 600 by 600 panel, so the button lies right over A and the
             // two compete for the same point.
             At("OnPanel", panel, {300, 300});
         },
         {"OnPanel"}},
        {"a group that lets pointers through passes its button by",
         [&] {
             At("Below", canvas);
             auto* group = CreateUiObject("Group", &canvas->transform());
             group->GetComponent<RectTransform>()->Stretch();
             group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             // Ghost shares its centre with Below and comes later in the tree, so it would be the
             // one listed if its group stopped pointers.
             At("Ghost", group);
         },
         {"Below"}},
        {"a label on the button still presses it",
         [&] {
             auto* b = At("A", canvas);
             auto* label = CreateUiObject("Label", &b->transform());
             label->GetComponent<RectTransform>()->Stretch();
             // The image fills the button and lies on top of it, so a pointer meets the label
             // first and the press has to be credited to the button above it in the tree.
             label->AddComponent<Image>();
         },
         {"A"}},
        {"inactive, not interactable or shrunk away",
         [&] {
             At("Off", canvas, {200, 300})->gameObject().SetActive(false);
             At("Locked", canvas, {540, 300})->interactable = false;
             // A zero scale leaves the button active and interactable but with no area to press,
             // so it needs a case of its own.
             At("Shrunk", canvas, {880, 300})->transform().SetLocalScale(Vec3(0));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the last case's objects, which would otherwise cover or join the buttons of
        // this one.
        FreshUi();
        c.build();
        EXPECT_EQ(Pressable(), c.pressable);
    }
}

TEST_F(PageStateTest, AButtonsCentreIsGivenFromTheTopLeftAndATapThereClicksIt) {
    At("A", canvas, {300, 1500});  // 420 from the top of the 1920 screen
    nlohmann::json state = State();
    ASSERT_EQ(state["buttons"].size(), 1u);
    const auto& b = state["buttons"][0];
    EXPECT_FLOAT_EQ(b["x"].get<float>(), 300);
    EXPECT_FLOAT_EQ(b["y"].get<float>(), 420);
    EXPECT_EQ(state["screen"], nlohmann::json::array({1080, 1920}));
    EXPECT_FALSE(state.contains("steer")) << "no runner on the road";
    // The browser test taps there in page coordinates, from the top; the game's input has y up.
    Tap(b["x"].get<float>(), 1920 - b["y"].get<float>());
    // The tap lands at 1920 - 420 = 1500, the height the button was given, so the reported centre
    // and the clicked one are the same point.
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

}  // namespace
