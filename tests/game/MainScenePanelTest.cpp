// The level screen's Heaven-or-Hell side menu: the level gate, the red dots, the slide in and
// out, what runs at the end of the slide, and which touches close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputBackend.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/panels/MainScenePanel.h"
#include "game/player/GameDataModel.h"
#include "support/FakeServices.h"
#include "game/services/QZPushItem.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using game::MainScenePanel;
using game::PanelName;

// Stands in for the skin panel, whose own model is not part of these tests.
struct SkinPanelStandIn : game::UIBase {
    COMPONENT_CLONE(SkinPanelStandIn)
    static inline int shows = 0;
    // Counts in a static because the tests hold no pointer to the instance made from the prefab.
    // The count outlives a test, so SetUp puts it back to 0. The base Show still runs, so the
    // panel opens like a normal one.
    void Show() override {
        UIBase::Show();
        ++shows;
    }
};

// Sets up the menu with its services but without a level scene. The tests open it at a chosen
// level, drive it with touches and frames, and read the outcome from the panel's public fields,
// the scene manager, the fake SDK and the haptics recorder.
class MainScenePanelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        content::RegisterContent(eng());
        engine::EventSystem::Install(eng());
        engine::Screen::SetResolution(1080, 1920);
        sdk = game::InstallFakeServices().sdk;
        haptics = &engine::Haptics::Install(std::make_unique<engine::RecordingHaptics>());

        // No scene is loaded that would bring the ads object, so it is built here, with its push
        // item and the references between them wired by hand.
        auto* ads = GameObject::Create("QZAdsManager")->AddComponent<game::QZAdsManager>();
        auto* holder = engine::CreateUiObject("QZPushItem", &ads->transform());
        auto* push = holder->AddComponent<game::QZPushItem>();
        push->content = holder->GetComponent<engine::RectTransform>();
        ads->qzPushItem = push;
        GameObject* services = GameObject::Create("AudioMrg");
        // A place button loads another scene in the middle of a test, and the vibration component
        // has to outlive that.
        engine::DontDestroyOnLoad(services);
        services->AddComponent<game::VibrateClassScript>();

        SkinPanelStandIn::shows = 0;
        eng().resources().prefabs.Register("UI/Panel/AngelAndDevilPanel",
                                           std::make_shared<engine::Prefab>(engine::Prefab{"", [] {
                                               auto* go = engine::CreateUiObject("AngelAndDevilPanel");
                                               go->AddComponent<SkinPanelStandIn>();
                                               return go;
                                           }}));
        Frames(10);  // the haptics' start-up quiet time
    }

    // The level is set first because the gate is decided as the menu is shown. The UI manager
    // keeps the panel after it closes, so the returned reference is still good after a later Open,
    // which the skin and Hell test relies on.
    MainScenePanel& Open(int level) {
        game::GameDataModel::SetLevelNnmber(level);
        game::UIManager::Instance().OpenUI(PanelName::MainScenePanel);
        auto* panel = dynamic_cast<MainScenePanel*>(game::UIManager::Instance().dicUI[PanelName::MainScenePanel].get());
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    bool IsOpen() {
        auto& ui = game::UIManager::Instance().dicUI;
        // The count comes first because indexing the map would add an empty entry for a panel that
        // was never opened, and the arrow would then go through it.
        return ui.count(PanelName::MainScenePanel) && ui[PanelName::MainScenePanel]->gameObject().activeSelf();
    }
    // Measured from the button's own side of the screen. Inward is positive on the left and
    // negative on the right, which is why the two place buttons and the skin button stand at
    // opposite signs throughout.
    static float X(const engine::Ref<engine::RectTransform>& rect) { return rect->anchoredPosition().x; }
    static engine::Vec2 Centre(engine::Button& button) {
        auto r = button.GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The touch is acted on in the frames that follow, so callers run some before they look at the
    // result.
    static void TapAt(engine::Vec2 p) { InputInjector::Tap(p.x, p.y); }
    static GameObject& Child(engine::Button& button, const char* name) {
        engine::Transform* t = button.transform().Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t->gameObject();
    }
    // Picks out the interstitial by its position name, so an ad shown for some other reason does
    // not upset the counts.
    int Interstitials() const {
        return static_cast<int>(std::count_if(sdk->shownAds.begin(), sdk->shownAds.end(),
                                              [](const auto& ad) { return ad.position == "game_in"; }));
    }
    int Selections() const {
        return static_cast<int>(std::count(haptics->played.begin(), haptics->played.end(), engine::HapticType::Selection));
    }

    game::FakePublisherSdk* sdk = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

TEST_F(MainScenePanelTest, HeavenAndHellOpenFromLevelFourAndAClosedOneIgnoresTheTap) {
    // The two sides of the gate: level 3 is the last closed one and level 4 the first open one.
    for (int level : {3, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const bool open = level == 4;
        MainScenePanel& panel = Open(level);
        // The slide in takes four frames, so by now the buttons stand still and the centre
        // computed below is where they really are.
        Frames(10);
        for (engine::Button* button : {panel.goAngelSceneButton.get(), panel.goDevilSceneButton.get()}) {
            EXPECT_EQ(button->interactable, open);
            EXPECT_FLOAT_EQ(Child(*button, "Base Image").GetComponent<engine::CanvasGroup>()->alpha, open ? 1.0f : 0.8f);
            EXPECT_EQ(Child(*button, "Unlock Image").activeSelf(), open);
            EXPECT_EQ(Child(*button, "Lock Image").activeSelf(), !open);
        }
        EXPECT_TRUE(panel.selectA_DButton->IsInteractable()) << "the skin button is never closed";

        // A closed button still takes the touch: the menu stays, nothing is loaded.
        TapAt(Centre(*panel.goAngelSceneButton));
        Frames(10);
        // Ten frames also cover the slide out, so at level 4 the menu has closed itself, while at
        // level 3 the same tap leaves it standing.
        EXPECT_EQ(IsOpen(), !open);
        // False at both levels: the tap landed on a button, closed or not, and so does not count
        // as a touch outside the UI.
        EXPECT_EQ(panel.isKeyDown, false);
        if (!open) {
            EXPECT_FALSE(panel.occlusionRayImage->activeSelf());
            EXPECT_EQ(Selections(), 0);
        }
        game::UIManager::Instance().CloseUI(PanelName::MainScenePanel);
    }
}

TEST_F(MainScenePanelTest, EachShowingAsksTheBuildDataForItsRedDots) {
    auto& coins = *game::ModelManager::GetModel<game::GameDataModel>();
    // Each side's coins light its own dot: 500 angel coins light the angel's and leave the devil's
    // dark. The last case follows lit ones, so it also shows that a dot goes out again.
    const struct {
        int angel, devil;
        bool angelDot, devilDot;
    } cases[] = {{500, 0, true, false}, {0, 500, false, true}, {0, 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.angel) + "/" + std::to_string(c.devil));
        // The coins have to be in place before Open, as the dots are worked out while the menu is
        // being shown.
        coins.SetAngelCoin(c.angel);
        coins.SetDevilCoin(c.devil);
        MainScenePanel& panel = Open(4);
        EXPECT_EQ(panel.AngelRedDot->activeSelf(), c.angelDot);
        EXPECT_EQ(panel.DevilRedDot->activeSelf(), c.devilDot);
        game::UIManager::Instance().CloseUI(PanelName::MainScenePanel);
    }
}

TEST_F(MainScenePanelTest, TheMenuSlidesInAndAPlaceButtonLoadsItsSceneAtTheEndOfTheSlideOut) {
    // An empty scene is enough, because just its name and the moment of its loading are checked.
    eng().RegisterScene(MainScenePanel::kHeavenScene, [] {});
    MainScenePanel& panel = Open(4);
    EXPECT_FLOAT_EQ(X(panel.selectA_DButtonTrans), 98.15f);
    EXPECT_FLOAT_EQ(X(panel.goAngelSceneButtonTrans), -98.15f);
    EXPECT_FLOAT_EQ(X(panel.goDevilSceneButtonTrans), -98.15f);
    ASSERT_FALSE(sdk->nativeAds.empty());
    EXPECT_EQ(sdk->nativeAds.back(), "mini_video") << "the mini video shows with the menu";

    // Out, every button stands just outside its edge; in, just inside it.
    auto edges = [&](engine::Button& b) {
        auto* rect = b.GetComponent<engine::RectTransform>();
        // The position may have changed since the rectangles were last worked out; this brings
        // them up to date so that screenRect measures the button where it is now.
        rect->ForceUpdateRectTransforms();
        return rect->screenRect();
    };
    // The buttons are 196.3 units wide, so with its centre 98.15 outside the left edge a button
    // ends exactly at 0, and with its centre 98.15 inside it begins there. The skin button mirrors
    // this at 1080.
    EXPECT_NEAR(edges(*panel.goAngelSceneButton).x + edges(*panel.goAngelSceneButton).width, 0, 0.01);
    EXPECT_NEAR(edges(*panel.selectA_DButton).x, 1080, 0.01);

    // 3000 units a second: 50 a frame at 60 frames a second.
    Frames(1);
    // One step from the start: -98.15 + 50 = -48.15, and the mirror image on the right.
    EXPECT_NEAR(X(panel.goAngelSceneButtonTrans), -48.15f, 1e-3);
    EXPECT_NEAR(X(panel.selectA_DButtonTrans), 48.15f, 1e-3);
    Frames(3);
    // Four steps would make 200 units, but the way is 196.3 long. The last step stops at the
    // target instead of passing it, hence the exact comparison.
    EXPECT_FLOAT_EQ(X(panel.goAngelSceneButtonTrans), 98.15f);
    EXPECT_FLOAT_EQ(X(panel.goDevilSceneButtonTrans), 98.15f);
    EXPECT_FLOAT_EQ(X(panel.selectA_DButtonTrans), -98.15f);
    EXPECT_FALSE(panel.isImageMove);
    EXPECT_NEAR(edges(*panel.goAngelSceneButton).x, 0, 0.01);
    EXPECT_NEAR(edges(*panel.selectA_DButton).x + edges(*panel.selectA_DButton).width, 1080, 0.01);

    // The press on the button is not a touch outside the UI; the release clicks it.
    InputInjector::Press(Centre(*panel.goAngelSceneButton).x, Centre(*panel.goAngelSceneButton).y);
    // The finger stays down for three frames. A menu that closed on the press would already be
    // most of the way out by the end of them.
    Frames(3);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(panel.isKeyDown);
    EXPECT_FLOAT_EQ(X(panel.goAngelSceneButtonTrans), 98.15f) << "held on a button, the menu stays";
    InputInjector::Release();
    Frames(1);  // clicked, and the slide-out's first 50 units
    EXPECT_TRUE(panel.occlusionRayImage->activeSelf());
    // From the click on, the group's buttons take no more input, so a second tap during the slide
    // cannot choose something else or run the choice twice.
    EXPECT_FALSE(panel._canvasGroup->interactable);
    EXPECT_NEAR(X(panel.goAngelSceneButtonTrans), 48.15f, 1e-3);
    EXPECT_EQ(Selections(), 1);
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "") << "not before the slide ends";

    // 196.3 units back: the fourth frame arrives and loads.
    Frames(2);
    // Three steps of 50 have been made: 98.15 - 150 = -51.85, short of -98.15, so the menu is
    // still up and nothing has been loaded.
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "");
    Frames(1);
    EXPECT_FLOAT_EQ(X(panel.goAngelSceneButtonTrans), -98.15f);
    EXPECT_FLOAT_EQ(X(panel.selectA_DButtonTrans), 98.15f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), MainScenePanel::kHeavenScene);
    EXPECT_EQ(sdk->closedAds.back(), "mini_video") << "the mini video goes with the menu";

    // The interstitial is asked for two seconds after the press, in whatever scene is up then.
    EXPECT_EQ(Interstitials(), 0);
    // With the four frames of the slide these make 109 since the click, about 1.82 s. The 20 after
    // them bring it to 129, or 2.15 s, past the two seconds.
    Frames(105);  // 1.8 s after the press
    EXPECT_EQ(Interstitials(), 0);
    Frames(20);
    EXPECT_EQ(Interstitials(), 1);
    // The part after the arrows is evaluated only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(MainScenePanelTest, ATouchOutsideTheUiClosesTheMenuWithNothingToDo) {
    MainScenePanel& panel = Open(4);
    // Two steps in: -98.15 + 100 = 1.85, close to the middle of the way.
    Frames(2);  // on the way in
    const float halfWay = X(panel.goAngelSceneButtonTrans);
    EXPECT_GT(halfWay, -98.15f);
    EXPECT_LT(halfWay, 98.15f);

    InputInjector::Press(540, 300);  // the road, far from every button
    // The finger is still down here. Outside the UI the press alone closes the menu, whereas a
    // button waits for the release.
    Frames(1);
    EXPECT_TRUE(panel.isKeyDown);
    EXPECT_TRUE(panel.occlusionRayImage->activeSelf());
    // Taken after the frame that handled the press. Comparing with halfWay instead would also fix
    // which way the menu moves in that one frame, which is not the point here.
    const float turned = X(panel.goAngelSceneButtonTrans);
    Frames(1);
    EXPECT_LT(X(panel.goAngelSceneButtonTrans), turned) << "the slide turns back";
    InputInjector::Release();
    Frames(10);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "");
    EXPECT_EQ(SkinPanelStandIn::shows, 0);
    // Over 3 s, so an interstitial put off by two seconds, as after a place button, would have
    // appeared by now.
    Frames(200);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(Selections(), 0);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(MainScenePanelTest, TheSkinButtonOpensTheSkinPanelAndTheHellButtonReachesHell) {
    MainScenePanel& panel = Open(4);
    Frames(5);
    TapAt(Centre(*panel.selectA_DButton));
    Frames(2);
    // The skin button does not put its ad off as the place buttons do, but its panel still waits
    // for the slide to end, as the next lines show.
    EXPECT_EQ(Interstitials(), 1) << "at once";
    EXPECT_EQ(SkinPanelStandIn::shows, 0);
    // With the two frames before, enough for the four steps of the slide out.
    Frames(4);
    EXPECT_EQ(SkinPanelStandIn::shows, 1);
    EXPECT_FALSE(IsOpen());

    // Hell's button reaches the Hell build scene.
    Open(4);
    Frames(5);
    TapAt(Centre(*panel.goDevilSceneButton));
    // Room for the click and the four-step slide, at whose end the scene is loaded.
    Frames(8);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), MainScenePanel::kHellScene);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
    // One for the skin button and one for Hell's; the panel's opening and sliding play nothing of
    // this type.
    EXPECT_EQ(Selections(), 2);
}

}  // namespace
