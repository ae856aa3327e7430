// The shipped level screen and its first touch: every part that reacts to it (the top bar's
// level start and hint, the heart meter, the side menu, the role card, the runner, the
// destiny gate's figure) takes the same press,
// so a press that began on a button and is dragged onto the road leaves the whole screen
// untouched, and the next touch of the road starts it all at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/EngineModules.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/objects/BigDoorScript.h"
#include "game/panels/HearSlider.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MainScenePanel.h"
#include "game/panels/RoleDescriptionPanel.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

namespace {

using engine::InputInjector;
using engine::Vec2;

// Below the role card and the side menu, above the start hint: the road.
constexpr Vec2 kOnTheRoad{540, 440};

// Drives the loaded level screen with injected presses and reads the parts' own state to tell
// which of them have reacted. The helpers throw when a panel, the runner or the gate is absent, so
// a broken scene fails the test instead of passing as "nothing reacted".
class LevelScreenFirstTouchTest : public testing_support::EngineTest {
protected:
    // Everything the scene uses is in place before LoadScene: the resources, the screen size, the
    // modules, the content, the fake services and the chosen level index.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        engine::Screen::SetResolution(1080, 1920);
        game::InstallEngineModules(eng());
        content::RegisterContent(eng());
        fakes_ = game::InstallFakeServices();
        game::AllGameSceneData::Clear();
        game::GameDataModel::SetSceneIndex(0);
        eng().LoadScene("Player Game Scene");
        Frames(40);  // the panels have opened and the side menu has slid in
    }
    void TearDown() override {
        // Input state outlives a single test, so it is cleared here in case a failed assertion
        // ended the test with a press still held.
        engine::InputBackend::Get().Clear();
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }
    // A missing panel and one of another type both give a null cast, and both throw. A gtest
    // ASSERT can't be used here because the function returns a value.
    template <class T> T& Panel(game::PanelName name) {
        auto* panel = dynamic_cast<T*>(game::UIManager::Instance().dicUI[name].get());
        if (!panel) throw std::runtime_error("the level screen has no " + std::string(game::PanelNameText(name)));
        return *panel;
    }
    // Which of the screen's first-touch reactions have happened.
    std::vector<std::string> Reacted() {
        // The names are added in a fixed order, which the test's expected list must match.
        std::vector<std::string> out;
        auto& bar = Panel<game::MainPanel>(game::PanelName::MainPanel);
        // Any one sign is enough, so a part that reacted only halfway is still reported. The
        // recorded level starts are not cleared between calls.
        if (bar.isMouseDown || !bar.flagImage->activeSelf() || !fakes_.sdk->levelStarts.empty())
            out.push_back("top bar: level start");
        auto& meter = Panel<game::HearSlider>(game::PanelName::HeadStatePanel);
        if (meter.isKeyDown || meter.canvasGroup->alpha > 0) out.push_back("heart meter shown");
        auto& menu = Panel<game::MainScenePanel>(game::PanelName::MainScenePanel);
        if (menu.isKeyDown || !menu.gameObject().activeInHierarchy()) out.push_back("side menu away");
        if (Panel<game::RoleDescriptionPanel>(game::PanelName::RoleDescriptionPanel).isMouseDown)
            out.push_back("role card folded");
        engine::GameObject* player = engine::GameObject::Find("Player");
        auto* runner = player ? player->GetComponent<game::PlayerController>() : nullptr;
        if (!runner) throw std::runtime_error("the level screen has no runner");
        if (runner->isPlayGame) out.push_back("runner running");
        game::BigDoorScript* gate = nullptr;
        for (const auto& object : eng().objects())
            if (auto* found = object->alive() ? object->GetComponent<game::BigDoorScript>() : nullptr) gate = found;
        if (!gate) throw std::runtime_error("the level screen has no destiny gate");
        // This flag runs the other way from the panels' flags: it is true while the gate waits and
        // false once the figure has reacted.
        if (!gate->isKeyDown) out.push_back("gate figure nodded");
        return out;
    }
    // The component's object must have a RectTransform. A rect at x 100 with width 80 gives a
    // centre x of 140.
    static Vec2 CentreOf(const engine::Component& c) {
        engine::ScreenRect r = c.GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Frames run between the steps so that the press, the halfway point, the arrival and the
    // release are each seen separately. From (100, 1800) the halfway point is (320, 1120).
    void DragOntoTheRoad(Vec2 from) {
        InputInjector::Press(from.x, from.y);
        Frames(3);
        InputInjector::MoveTo((from.x + kOnTheRoad.x) / 2, (from.y + kOnTheRoad.y) / 2);
        Frames(2);
        InputInjector::MoveTo(kOnTheRoad.x, kOnTheRoad.y);
        Frames(4);
        InputInjector::Release();
        Frames(3);
    }

    // Kept from SetUp because its sdk records the level starts that the checks read.
    game::InstalledFakes fakes_{};
};

TEST_F(LevelScreenFirstTouchTest, APressDraggedOffAButtonLeavesTheScreenUntouchedAndTheNextTouchStartsItAll) {
    std::vector<engine::RaycastResult> hits;
    // The road point must hit no UI at all, or the final press would land on a widget. The message
    // reads hits.front() only on failure, when the list is not empty.
    engine::EventSystem::current()->RaycastAll(kOnTheRoad, hits);
    ASSERT_TRUE(hits.empty()) << "the road point is under " << hits.front().gameObject->name();
    ASSERT_TRUE(Reacted().empty());

    auto& bar = Panel<game::MainPanel>(game::PanelName::MainPanel);
    auto& menu = Panel<game::MainScenePanel>(game::PanelName::MainScenePanel);
    // The centres are worked out once, before the first drag. They stay valid as long as the drags
    // leave the menu in place.
    const struct {
        const char* what;
        Vec2 from;
    } presses[] = {
        {"the gear", CentreOf(*bar.setupButton)},
        {"the skin button", CentreOf(*menu.selectA_DButton)},
        {"the locked Heaven button", CentreOf(*menu.goAngelSceneButton)},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        DragOntoTheRoad(p.from);
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the parts that reacted.
        EXPECT_EQ(Reacted(), std::vector<std::string>{});
        EXPECT_FALSE(bar.isOpenSetupImage) << "a press let go off the gear is no click";
    }

    InputInjector::Press(kOnTheRoad.x, kOnTheRoad.y);
    // A single frame, with the press still held: a part that waited for the release or for a later
    // frame would be absent from the list.
    Frames(1);
    EXPECT_EQ(Reacted(), (std::vector<std::string>{"top bar: level start", "heart meter shown", "side menu away",
                                                   "role card folded", "runner running", "gate figure nodded"}))
        << "one touch of the road starts every part in the same frame";
    InputInjector::Release();
    Frames(10);
    // The count covers the whole test, so it also shows that the three drags reported no start and
    // that the release and the frames after it added no second one.
    EXPECT_EQ(fakes_.sdk->levelStarts.size(), 1u);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

}  // namespace
