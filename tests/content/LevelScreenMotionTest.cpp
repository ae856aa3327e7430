// The level screen's motions before the run, on the shipped screen: the start hint's hand
// swings both ways over the runner, and a place that is still closed says when it opens and
// wiggles when tapped, while a button that works does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Content.h"
#include "content/ui/LevelScreenMotion.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EngineModules.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MainScenePanel.h"
#include "game/player/GameDataModel.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

namespace {

using engine::InputInjector;
using engine::Vec2;

// Runs the shipped level screen frame by frame and measures what moves on it. SetUp loads the
// scene with fake services and gives it 60 frames to settle, so a test starts with its panels in
// place. Panel fetches a panel by its type, Tap sends a press and a release through the input
// layer, and Turn reads how far a control is tilted. Frames have to run between an action and its
// check, since the motions advance with the engine.
class LevelScreenMotionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        engine::Screen::SetResolution(1080, 1920);
        game::InstallEngineModules(eng());
        content::RegisterContent(eng());
        fakes_ = game::InstallFakeServices();
        game::AllGameSceneData::Clear();
        // The level index has to be set before the scene loads; at index 0 the Heaven place is
        // still closed, which the tap test relies on.
        game::GameDataModel::SetSceneIndex(0);
        eng().LoadScene("Player Game Scene");
        Frames(60);
    }
    void TearDown() override {
        engine::InputBackend::Get().Clear();
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }
    // A missing panel and one of another type both come out of the cast as null; the exception
    // then fails the test with the panel's name.
    template <class T> T& Panel(game::PanelName name) {
        auto* panel = dynamic_cast<T*>(game::UIManager::Instance().dicUI[name].get());
        if (!panel) throw std::runtime_error("the level screen has no " + std::string(game::PanelNameText(name)));
        return *panel;
    }
    // Press and release fall in separate frames, so the button is seen held before it is let go.
    // Two frames have passed by the time this returns.
    void Tap(const engine::Component& c) {
        engine::ScreenRect r = c.GetComponent<engine::RectTransform>()->screenRect();
        InputInjector::Press(r.x + r.width / 2, r.y + r.height / 2);
        Frames(1);
        InputInjector::Release();
        Frames(1);
    }
    // The size of the tilt in degrees, whichever way it goes: an angle of 357 becomes -3 and is
    // returned as 3.
    static float Turn(const engine::Component& c) {
        float z = c.transform().localEulerAngles().z;
        return std::abs(z > 180 ? z - 360 : z);
    }
    game::InstalledFakes fakes_{};
};

TEST_F(LevelScreenMotionTest, TheHintsHandSwingsToBothSidesOfTheRunnerAndNoFurther) {
    auto& bar = Panel<game::MainPanel>(game::PanelName::MainPanel);
    engine::Transform* hand = bar.flagImage->transform().Find("Hand");
    ASSERT_NE(hand, nullptr);
    auto* swing = hand->gameObject().GetComponent<content::ui::HintHandSwing>();
    ASSERT_NE(swing, nullptr);
    auto* rect = hand->gameObject().GetComponent<engine::RectTransform>();
    float least = 1e9f, most = -1e9f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        least = std::min(least, rect->anchoredPosition().x);
        most = std::max(most, rect->anchoredPosition().x);
    }
    // Positions are sampled once a frame, so the very ends of the swing may be missed and 80%
    // counts as reached. With an amplitude of 100, x must pass -80 and 80, and the whole span may
    // be at most 200.01.
    EXPECT_LT(least, -0.8f * swing->amplitude) << "it reaches the left";
    EXPECT_GT(most, 0.8f * swing->amplitude) << "and the right";
    EXPECT_LE(most - least, 2 * swing->amplitude + 0.01f) << "and drifts nowhere";
}

TEST_F(LevelScreenMotionTest, AClosedPlaceSaysWhenItOpensAndWigglesWhenTappedAndAWorkingButtonDoesNot) {
    auto& menu = Panel<game::MainScenePanel>(game::PanelName::MainScenePanel);
    ASSERT_FALSE(menu.goAngelSceneButton->interactable) << "Heaven is closed on the first level";
    engine::Transform* opens = menu.goAngelSceneButton->transform().Find("Lock Image/OpensText");
    ASSERT_NE(opens, nullptr);
    EXPECT_TRUE(opens->gameObject().activeInHierarchy());
    EXPECT_EQ(opens->gameObject().GetComponent<engine::Text>()->text,
              "第" + std::to_string(game::MainScenePanel::kLockedUpToLevel + 1) + "关开放");

    Tap(*menu.goAngelSceneButton);
    Frames(3);
    EXPECT_GT(Turn(*menu.goAngelSceneButton), 0.5f) << "a tap on a closed place wiggles it";
    Frames(60);
    EXPECT_LT(Turn(*menu.goAngelSceneButton), 0.01f) << "and it comes to rest straight";
    EXPECT_TRUE(fakes_.sdk->levelStarts.empty()) << "the tap was the button's, not the road's";

    // The closed place has come to rest by now, and the wait is the same as for its wiggle, so a
    // wiggle here would show.
    Tap(*menu.selectA_DButton);
    Frames(3);
    EXPECT_LT(Turn(*menu.selectA_DButton), 0.01f) << "a button that works just works";
}

}  // namespace
