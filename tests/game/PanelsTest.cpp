// The panel manager, the exit dialog and the safe area.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "content/ui/UiBuild.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/ExitView.h"
#include "game/frame/ExitDetector.h"
#include "game/frame/MySafeArea.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct CountingPanel : game::UIBase {
    COMPONENT_CLONE(CountingPanel)
    static inline int inits = 0;
    void Init() override { ++inits; }
};

// Gives each test a small set of known panels, two Normal and two Pop, plus one model that lacks a
// panel script. Comparing builds with inits tells a reused panel from one that was built again.
class PanelsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines after it already use eng().
        EngineTest::SetUp();
        content::RegisterContent(eng());
        CountingPanel::inits = 0;
        builds = 0;
        Register(game::PanelName::MainPanel, game::PanelType::Normal);
        Register(game::PanelName::GameWinsPanel, game::PanelType::Normal);
        Register(game::PanelName::GiftBoxPanel, game::PanelType::Pop);
        Register(game::PanelName::SlotMachinePanel, game::PanelType::Pop);
        auto& res = eng().resources();
        // This path matches what OpenUI looks up for BuildCoinNotPanel, so the model is found and
        // the failure comes later, when the built object turns out to have no UIBase.
        res.prefabs.Register("UI/Panel/BuildCoinNotPanel", std::make_shared<Prefab>(Prefab{"", [] {
                                 return GameObject::Create("BuildCoinNotPanel");  // a model without a panel script
                             }}));
    }
    // Registers a model under "UI/Panel/" plus the text of the panel name. The factory runs on
    // each build, not at registration, so builds counts real constructions. It captures this, so
    // it must not be called once the fixture is gone.
    void Register(game::PanelName name, game::PanelType type) {
        std::string n(game::PanelNameText(name));
        eng().resources().prefabs.Register("UI/Panel/" + n, std::make_shared<Prefab>(Prefab{n, [this, n, type] {
            ++builds;
            auto* go = GameObject::Create(n);
            go->AddComponent<CountingPanel>()->panelType = type;
            return go;
        }}));
    }
    game::UIManager& ui() { return game::UIManager::Instance(); }
    int builds = 0;
};

TEST_F(PanelsTest, OpeningTwiceShowsTheSameObjectAndInitsOnce) {
    ui().OpenUI(game::PanelName::MainPanel);
    // The raw pointer is kept across the close and the second open. That works because closing
    // only deactivates the object, which the next check confirms.
    auto* first = ui().dicUI[game::PanelName::MainPanel].get();
    ui().CloseUI(game::PanelName::MainPanel);
    EXPECT_FALSE(first->gameObject().activeSelf());
    ui().OpenUI(game::PanelName::MainPanel);
    EXPECT_EQ(ui().dicUI[game::PanelName::MainPanel].get(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), ui()._normal.get());
    EXPECT_EQ(CountingPanel::inits, 1);
    EXPECT_EQ(builds, 1);
    ui().CloseUI(game::PanelName::GameWinsPanel);  // never opened: nothing happens
    EXPECT_TRUE(log_->Errors().empty());
}

// With two pop-ups open, the stack goes from 2 to 1 on the first close and stays at 1 on the
// second. A stack size of 1 therefore does not mean that a pop-up is visible.
TEST_F(PanelsTest, PopUpsStackAndTheLastEntryStays) {
    ui().OpenUI(game::PanelName::GiftBoxPanel);
    ui().OpenUI(game::PanelName::SlotMachinePanel);
    auto* gift = ui().dicUI[game::PanelName::GiftBoxPanel].get();
    EXPECT_EQ(gift->transform().parent(), ui()._pop.get());
    ASSERT_EQ(ui().stackUI.size(), 2u);
    ui().CloseUI(game::PanelName::SlotMachinePanel);
    EXPECT_EQ(ui().stackUI.size(), 1u);
    ui().CloseUI(game::PanelName::GiftBoxPanel);
    EXPECT_EQ(ui().stackUI.size(), 1u) << "the only entry is not popped";
    EXPECT_FALSE(gift->gameObject().activeSelf()) << "but the panel is hidden";
}

TEST_F(PanelsTest, APanelDestroyedFromOutsideIsRebuiltWithANewInit) {
    ui().OpenUI(game::PanelName::MainPanel);
    Destroy(&ui().dicUI[game::PanelName::MainPanel]->gameObject());
    // The frame lets the destruction take effect before the panel is asked for again.
    Frames(1);
    ui().OpenUI(game::PanelName::MainPanel);
    EXPECT_TRUE(ui().dicUI[game::PanelName::MainPanel]);
    // One Init came from the first open and one from the rebuild, since the new object carries a
    // fresh component.
    EXPECT_EQ(CountingPanel::inits, 2);
    EXPECT_THROW(ui().OpenUI(game::PanelName::BuildCoinNotPanel), std::runtime_error);
    // A failed open must leave no entry behind. The check uses count because the index operator
    // would insert the key it is looking for.
    EXPECT_EQ(ui().dicUI.count(game::PanelName::BuildCoinNotPanel), 0u);
    EXPECT_THROW(ui().OpenUI(static_cast<game::PanelName>(99)), std::runtime_error) << "no model at all";
}

TEST_F(PanelsTest, DebugHideAllTouchesOnlyPanelsThatExistAndTakePart) {
    ui().OpenUI(game::PanelName::MainPanel);
    ui().OpenUI(game::PanelName::GameWinsPanel);
    // Opts this panel out, so ShowAndHide must pass over it and not even give it a CanvasGroup.
    ui().dicUI[game::PanelName::GameWinsPanel]->isDebugHide = false;
    ui().ShowAndHide(0);
    auto* main = ui().dicUI[game::PanelName::MainPanel].get();
    // The factory adds no CanvasGroup, so the group found here was attached on demand by
    // ShowAndHide.
    ASSERT_TRUE(main->AH_Group);
    EXPECT_EQ(main->AH_Group->alpha, 0);
    EXPECT_TRUE(main->gameObject().activeSelf()) << "hidden by opacity only";
    EXPECT_EQ(ui().dicUI[game::PanelName::GameWinsPanel]->GetComponent<CanvasGroup>(), nullptr);
    ui().OpenUI(game::PanelName::GiftBoxPanel);
    EXPECT_EQ(ui().dicUI[game::PanelName::GiftBoxPanel]->GetComponent<CanvasGroup>(), nullptr)
        << "a panel created afterwards waits for the next use of the switch";
}

TEST_F(PanelsTest, TheCacheLoadsAPathOnceAndRemembersMisses) {
    int loads = 0;
    eng().resources().prefabs.Register("ElseFolder/Door", std::make_shared<Prefab>(Prefab{"", [&] {
        ++loads;
        return GameObject::Create("Door");
    }}));
    auto a = game::ResourcesManager::Load<Prefab>(game::ResourcesType::ElseFolder, "Door");
    auto b = game::ResourcesManager::Load<Prefab>(game::ResourcesType::ElseFolder, "Door");
    EXPECT_EQ(a, b);
    EXPECT_EQ(game::ResourcesManager::Load<Prefab>(game::ResourcesType::ElseFolder, "Nothing"), nullptr);
    // The model now exists under the path that missed before, yet the next load still gives null,
    // because the miss itself is cached. Models therefore have to be registered before their first
    // load.
    eng().resources().prefabs.Register("ElseFolder/Nothing", std::make_shared<Prefab>(Prefab{"", [] { return GameObject::Create("x"); }}));
    EXPECT_EQ(game::ResourcesManager::Load<Prefab>(game::ResourcesType::ElseFolder, "Nothing"), nullptr)
        << "a failed load is not tried again";
    EXPECT_EQ(game::ResourcesManager::Load<Prefab>(game::ResourcesType::ElseFolder, "../UI/UI_Canvas"), nullptr);
}

class ExitDialogTest : public PanelsTest {
protected:
    // Builds the dialog by hand and wires its fields before any frame runs. Callers step one frame
    // afterwards, and only then is the dialog expected to be hidden.
    game::ExitView* MakeDialog() {
        auto* go = GameObject::Create("ExitPanel");
        auto* view = go->AddComponent<game::ExitView>();
        view->canvasGroup = go->AddComponent<CanvasGroup>();
        view->exitBtn = GameObject::Create("exit", &go->transform())->AddComponent<Button>();
        view->cancelBtn = GameObject::Create("cancel", &go->transform())->AddComponent<Button>();
        return view;
    }
};

TEST_F(ExitDialogTest, TwoShowsThenCloseRestoreTheSpeedFromBeforeTheFirst) {
    auto fakes = game::InstallFakeServices();
    auto* view = MakeDialog();
    Frames(1);
    EXPECT_EQ(view->canvasGroup->alpha, 0) << "starts hidden";
    Time::SetTimeScale(0.5f);
    view->Show();
    EXPECT_EQ(Time::timeScale(), 0);
    // Time already stands at 0 here. If this second Show stored the current speed again, it would
    // overwrite 0.5 with 0 and the game would stay frozen after cancel.
    view->Show();
    view->cancelBtn->Click();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(game::ExitView::IsShowing);
    view->Show();
    view->exitBtn->Click();
    EXPECT_EQ(fakes.sdk->quits, 1);
    // Leaving through the exit button also restores the speed, just as cancel does.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(ExitDialogTest, BackKeySavesAndOpensTheGamesDialogOrTheStoresOwn) {
    auto fakes = game::InstallFakeServices();
    auto* view = MakeDialog();
    auto* detector = GameObject::Create("detector")->AddComponent<game::ExitDetector>();
    // The detector is given its dialog before the first frame, so the key press finds it in place.
    detector->exitPopup = view;
    Frames(1);
    InputInjector::KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(view->isShowing);
    ASSERT_EQ(fakes.sdk->shownAds.size(), 1u);
    EXPECT_EQ(fakes.sdk->shownAds[0].position, "exit_game");
    view->Close();
    // From here on the fake store reports a dialog of its own, so the same key must go to the
    // store and leave the game's dialog closed.
    fakes.sdk->hasExitDialog = true;
    // The key is released and a frame passes, so the next KeyDown counts as a new press and not as
    // the same one still held.
    InputInjector::KeyUp(KeyCode::Escape);
    Frames(1);
    InputInjector::KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(fakes.sdk->exitDialogs, 1);
    EXPECT_FALSE(view->isShowing);
}

TEST_F(PanelsTest, AFullScreenSafeAreaGivesZeroOffsetsAndANotchMovesTheTop) {
    Screen::SetResolution(1080, 1920);
    auto* canvas = GameObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    auto* panel = GameObject::Create("panel", &canvas->transform());
    auto* rect = panel->AddComponent<RectTransform>();
    rect->Stretch();
    auto* safe = panel->AddComponent<game::MySafeArea>();
    safe->canvasScaler = scaler;
    safe->ApplyVerticalSafeArea();
    EXPECT_FLOAT_EQ(safe->bottomUnits, 0);
    EXPECT_FLOAT_EQ(safe->topUnits, 0);
    Screen::SetResolution(540, 960);
    // The area starts at 10 and is 900 high, so it ends at 910 and leaves 50 of the 960 pixels at
    // the top. Scaled from 960 to 1920 units, the bottom becomes 20 and the top 100.
    Screen::SetSafeArea({0, 10, 540, 900});
    safe->ApplyVerticalSafeArea();
    EXPECT_FLOAT_EQ(safe->bottomUnits, 10.0f / 960 * 1920);
    EXPECT_FLOAT_EQ(safe->topUnits, 50.0f / 960 * 1920);
    // The top inset is applied as a negative offset: 100 units of notch move the upper edge to
    // -100.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -safe->topUnits);
    Screen::SetSafeArea({0, 0, 540, 960});
    Screen::SetResolution(1080, 1920);
}

}  // namespace

namespace {

// Derives straight from the engine fixture, as the pointer check needs none of the panels
// registered above.
class PointerTest : public testing_support::EngineTest {};

TEST_F(PointerTest, OnlyARealTouchOutsideTheUiCountsAsNotOverIt) {
    engine::EventSystem::Install(eng());
    engine::Screen::SetResolution(1080, 1920);
    auto* canvas = engine::GameObject::Create("canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::RectTransform>();
    content::ui::AddImage(content::ui::Rect("button", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200}),
                          engine::Color::White());
    Frames(1);
    // Without a touch the answer is true, so a caller cannot read true as proof that some UI
    // element was hit.
    EXPECT_TRUE(game::ManagementTool::IsPointerOverGameObject()) << "no touch at all";
    engine::InputInjector::Press(540, 960);  // the middle of the screen, on the image
    Frames(1);
    EXPECT_TRUE(game::ManagementTool::IsPointerOverGameObject());
    // Ending the first touch and stepping a frame makes the next press a separate touch at its own
    // position.
    engine::InputInjector::Release();
    Frames(1);
    // This point lies near a corner, well away from the centred 400 by 200 image, so nothing in
    // the UI is under it.
    engine::InputInjector::Press(100, 100);
    Frames(1);
    EXPECT_FALSE(game::ManagementTool::IsPointerOverGameObject());
}

}  // namespace
