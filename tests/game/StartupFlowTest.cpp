// From the first scene to the level scene: the start-up gate, the curtain, the loading
// screen and their timings.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/art/CloudCurtain.h"
#include "engine/core/Screen.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelBase.h"
#include "game/frame/AsyncLoadingScene.h"
#include "game/frame/LoadingAnimation.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/SceneLoadingPanel.h"
#include "game/frame/UIManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

class StartupFlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();  // the level scene builds the first level file
        content::RegisterContent(eng());
    }
    bool CurtainShown() {
        auto* holder = game::UIManager::Instance()._canvas->Find("SceneLoadingPanel");
        return holder && holder->gameObject().activeSelf();
    }
    // Runs frames until the active scene is `name`; returns the frames it took.
    int FramesUntilScene(const std::string& name, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kDt);
            if (eng().activeScene().name() == name) return i;
        }
        ADD_FAILURE() << "never reached " << name;
        return -1;
    }
};

TEST_F(StartupFlowTest, TheAppReachesTheLevelSceneThroughTheCurtainAndTheLoadingScreen) {
    eng().LoadScene(content::kFirstScene);
    Frames(1, kDt);  // the first scene is built
    Frames(1, kDt);  // its script starts and asks for the start-up scene
    EXPECT_EQ(eng().activeScene().name(), "Development");
    EXPECT_FALSE(game::UIManager::HasInstance());

    Frames(1, kDt);  // the start-up object starts: the level scene is requested in this frame
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");
    EXPECT_TRUE(CurtainShown());
    auto* gm = GameObject::Find("GameManager")->GetComponent<game::GameManager>();
    EXPECT_TRUE(gm->isLoadScene);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);

    // The curtain closes (its clip), then 0.25 s pass before the loading screen loads.
    int toLoading = FramesUntilScene("LoadingScene");
    double expected = (content::kCurtainCloseSeconds + 0.25) / kDt;
    EXPECT_NEAR(toLoading, expected, 2.0);
    EXPECT_TRUE(CurtainShown()) << "the curtain covers the loading screen";
    EXPECT_NE(GameObject::Find("GameManager"), nullptr) << "the start-up object survives";

    // The bar rises from 0 to 1 over at least 0.1 s before the level scene shows.
    auto* slider = GameObject::Find("LoadingSlider")->GetComponent<Slider>();
    std::vector<float> bar{slider->value()};
    slider->onValueChanged.push_back([&bar](float v) { bar.push_back(v); });
    int toLevel = 0;
    for (; toLevel < 120 && eng().activeScene().name() == "LoadingScene"; ++toLevel) Frames(1, kDt);
    ASSERT_EQ(eng().activeScene().name(), "Player Game Scene");
    EXPECT_GE(toLevel * kDt, 0.1 - 1e-9);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);

    // The curtain opens and hides itself when the clouds have parted.
    EXPECT_TRUE(CurtainShown());
    Frames(static_cast<int>(content::kCurtainOpenSeconds / kDt) + 2, kDt);
    EXPECT_FALSE(CurtainShown());
    EXPECT_EQ(eng().sceneHistory(), (std::vector<std::string>{content::kFirstScene, "Development", "LoadingScene",
                                                               "Player Game Scene"}));
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();

    // Coming back from the background does not request the level scene again.
    eng().SendApplicationPause(true);
    eng().SendApplicationPause(false);
    Frames(2, kDt);
    EXPECT_FALSE(CurtainShown());
}

TEST_F(StartupFlowTest, TheStartupGateOpensOnlyOnceAllWaitsAreCleared) {
    auto* go = GameObject::Create("gm");
    go->SetActive(false);
    auto* gm = go->AddComponent<game::GameManager>();
    gm->LoadScene();
    EXPECT_FALSE(gm->isLoadScene);
    gm->isWaitLoadScene = gm->isWaitSocialSdk = false;
    gm->LoadScene();
    EXPECT_FALSE(gm->isLoadScene) << "the attribution wait still blocks";
    gm->InitAttributionSdk();
    EXPECT_TRUE(gm->isLoadScene);
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");
}

TEST_F(StartupFlowTest, ABarHeldAtNinetyPercentActivatesOnlyWhenTheShownValueIsExactlyOne) {
    eng().RegisterScene("Slow", std::vector<SceneStage>(40, [] { GameObject::Create("piece"); }));
    game::SceneLevelManager::Loading("Slow", true);
    Frames(1, kDt);  // "LoadingScene" is in
    ASSERT_EQ(eng().activeScene().name(), "LoadingScene");
    auto* loader = GameObject::Find("LoadingCanvas")->GetComponent<game::AsyncLoadingScene>();
    auto* slider = GameObject::Find("LoadingSlider")->GetComponent<Slider>();
    Frames(1, kDt);  // started: the load is under way
    ASSERT_TRUE(loader->_operation);
    while (loader->_operation->progress() < 0.9f) {
        EXPECT_FALSE(loader->_operation->allowSceneActivation);
        EXPECT_LE(slider->value(), loader->_operation->progress() + 1e-6f) << "the bar trails the real progress";
        Frames(1, kDt);
    }
    // At 0.9 the target becomes 1; activation waits for the shown value to get there.
    Ref<Slider> bar(slider);
    float shownAtActivation = -1;
    slider->onValueChanged.push_back([&](float v) { shownAtActivation = v; });
    while (bar && eng().activeScene().name() == "LoadingScene") {
        EXPECT_EQ(loader->_operation->allowSceneActivation, bar->value() == 1.0f);
        Frames(1, kDt);
    }
    EXPECT_EQ(eng().activeScene().name(), "Slow");
    EXPECT_FLOAT_EQ(shownAtActivation, 1.0f);
}

TEST_F(StartupFlowTest, LoadingTextCyclesFourStatesEveryPointFourSeconds) {
    auto* go = GameObject::Create("text");
    auto* text = go->AddComponent<Text>();
    auto* anim = go->AddComponent<game::LoadingAnimation>();
    anim->LoadingText = text;
    Frames(1, kDt);
    std::vector<std::string> seen{text->text};
    for (int step = 0; step < 5; ++step) {
        Frames(24, kDt);  // 0.4 s
        seen.push_back(text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"加载中", "加载中.", "加载中..", "加载中...", "加载中", "加载中."}));
}

struct Controller : game::LevelBase {
    COMPONENT_CLONE(Controller)
    int left = 0;
    void OnLeave() override { ++left; }
};

TEST_F(StartupFlowTest, LeavingASceneTellsItsControllerOnce) {
    auto* c = GameObject::Create("level")->AddComponent<Controller>();
    EXPECT_EQ(game::SceneLevelManager::CurrentController(), c);
    game::SceneLevelManager::CleanSceneData();
    game::SceneLevelManager::CleanSceneData();
    EXPECT_EQ(c->left, 1);
    game::SceneLevelManager::ToLoadingScene();  // no controller now: no error
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(StartupFlowTest, ASecondLoadingCallWhileTheCurtainClosesWins) {
    game::SceneLevelManager::Loading("Player Game Scene");
    game::SceneLevelManager::Loading("Hell Game Scene");
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Hell Game Scene");
}

}  // namespace
