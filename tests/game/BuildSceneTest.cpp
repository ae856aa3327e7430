// The Heaven and Hell build scenes with their panel: which parts show for the build data, what a
// press of a build button pays, records and drops in, which buttons are offered in each state,
// the first-time tutorial across both places, the camera's drag on its track, the intro of a
// first visit, and a build data file that is damaged while the player is in the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/BuildPlaces.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCart.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildCoinNotPanel.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildSceneCameraScript.h"
#include "game/build/BuildSceneMianScript.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/player/GameDataModel.h"
#include "support/FakeServices.h"
#include "support/probe/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::InputInjector;
using game::BuildButtonItem;
using game::BuildDataModel;
using game::BuildScenePanel;
using game::PanelName;

constexpr const char* kHeaven = "Heaven Game Scene";
constexpr const char* kHell = "Hell Game Scene";

class BuildSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        engine::Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        engine::EventSystem::Install(eng());
        sdk = game::InstallFakeServices().sdk;
        haptics = &engine::Haptics::Install(std::make_unique<engine::RecordingHaptics>());
        build = game::ModelManager::GetModel<BuildDataModel>();
        data = game::ModelManager::GetModel<game::GameDataModel>();
        engine::PlayerPrefs::SetInt(BuildScenePanel::kXSYDIndexKey, 5);  // past the tutorial unless a test wants it
        Seen(true);
    }

    static void Seen(bool seen) {
        BuildDataModel::SetIsA_Look(seen);
        BuildDataModel::SetIsD_Look(seen);
    }
    game::BuildUpgradeGroups& Groups(const char* scene) {
        return scene == std::string(kHeaven) ? build->buildSceneData.heavenUpgrades : build->buildSceneData.hellUpgrades;
    }
    game::BuildSceneUpgradeData& Item(const char* scene, int key, int index) {
        return Groups(scene).find(key)->second[static_cast<size_t>(index)];
    }
    void BuildAll(const char* scene) {
        for (auto& [key, items] : Groups(scene))
            for (auto& item : items) item.isUnlock = true;
    }

    void Enter(const char* scene, int level, int coins) {
        game::GameDataModel::SetLevelNnmber(level);
        data->SetAngelCoin(coins);
        data->SetDevilCoin(coins);
        eng().LoadScene(scene);
        Frames(3);
    }
    // Steps frames until `scene` is up (through the curtain and the loading screen).
    void Reach(const std::string& scene) {
        for (int i = 0; i < 600 && eng().activeScene().name() != scene; ++i) Frames(1);
        ASSERT_EQ(eng().activeScene().name(), scene);
        // The curtain covers every button, the tutorial's highlighted one too, until it is open.
        for (int i = 0; i < 600 && GameObject::Find("SceneLoadingPanel"); ++i) Frames(1);
        Frames(3);
    }

    GameObject* Root() {
        for (const char* name : {"Heaven", "Hell"})
            if (GameObject* go = GameObject::Find(name); go && go->GetComponent<game::BuildSceneMianScript>()) return go;
        return nullptr;
    }
    engine::Transform* PartOf(int key, const std::string& name) { return Root()->transform().GetChild(key)->Find(name); }
    BuildScenePanel* Panel() {
        auto& ui = game::UIManager::Instance().dicUI;
        auto it = ui.find(PanelName::BuildScenePanel);
        return it == ui.end() ? nullptr : dynamic_cast<BuildScenePanel*>(it->second.get());
    }
    bool IsOpen(PanelName name) {
        auto& ui = game::UIManager::Instance().dicUI;
        return ui.count(name) && ui[name] && ui[name]->gameObject().activeInHierarchy();
    }
    std::vector<BuildButtonItem*> Buttons() {
        std::vector<BuildButtonItem*> out;
        if (BuildScenePanel* panel = Panel())
            for (auto& item : panel->buildButtonItems)
                if (item && !item->gameObject().destroyPending()) out.push_back(item.get());
        return out;
    }
    engine::CameraCart& Cart() { return *GameObject::Find("CameraCart")->GetComponent<engine::CameraCart>(); }

    static engine::Vec2 Centre(engine::GameObject& go) {
        auto* rect = go.GetComponent<engine::RectTransform>();
        rect->ForceUpdateRectTransforms();
        auto r = rect->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Press(engine::GameObject& go) {
        const engine::Vec2 at = Centre(go);
        InputInjector::Press(at.x, at.y);
        Frames(1);
        InputInjector::Release();
        Frames(1);
    }
    static std::string TextOf(engine::GameObject& go, const char* child) {
        return go.transform().Find(child)->gameObject().GetComponent<engine::Text>()->text;
    }
    static bool Highlighted(engine::GameObject& go) {
        auto* canvas = go.GetComponent<engine::Canvas>();
        return canvas && canvas->overrideSorting;
    }
    // The player's copy as the next start reads it.
    static game::BuildSceneData Stored() {
        BuildDataModel next;
        next.Load();
        return next.buildSceneData;
    }
    int Selections() const {
        return static_cast<int>(std::count(haptics->played.begin(), haptics->played.end(), engine::HapticType::Selection));
    }
    int BuildReports(const std::string& name) const {
        return static_cast<int>(std::count_if(sdk->events.begin(), sdk->events.end(), [&](auto& e) { return e.name == name; }));
    }

    game::FakePublisherSdk* sdk = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
    BuildDataModel* build = nullptr;
    game::GameDataModel* data = nullptr;
};

TEST_F(BuildSceneTest, ThePlaceShowsExactlyThePartsTheBuildDataMarksBuilt) {
    struct Built {
        int key, index;
    };
    const struct {
        const char* scene;
        std::vector<Built> built;  // every other item stays unbuilt, so groups 1 and 3 show nothing
    } cases[] = {
        {kHeaven, {{0, 0}, {0, 1}, {2, 0}, {4, 3}}},
        {kHell, {{0, 3}, {2, 3}, {4, 0}}},
        {kHeaven, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        for (auto& [key, items] : Groups(c.scene))
            for (auto& item : items) item.isUnlock = false;
        for (const Built& b : c.built) Item(c.scene, b.key, b.index).isUnlock = true;
        Enter(c.scene, 20, 0);
        int shown = 0;
        for (const auto& [key, items] : Groups(c.scene))
            for (const auto& item : items)
                for (const std::string& name : item.upgradeName) {
                    engine::Transform* part = PartOf(key, name);
                    ASSERT_NE(part, nullptr) << name;
                    EXPECT_EQ(part->gameObject().activeSelf(), item.isUnlock) << "group " << key << " " << name;
                    shown += part->gameObject().activeSelf();
                }
        EXPECT_EQ(shown > 0, !c.built.empty());
        EXPECT_TRUE(IsOpen(PanelName::BuildScenePanel)) << "a later visit has no intro";
        EXPECT_TRUE(IsOpen(PanelName::MainPanel));
        EXPECT_TRUE(IsOpen(PanelName::PlayerCoinPanel));
    }
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, APlayersCopyNamingWhatTheSceneLacksLosesOnlyThat) {
    // A copy can keep a group or a name the shipped data has since dropped.
    BuildAll(kHeaven);
    Item(kHeaven, 4, 3).isUnlock = false;
    Item(kHeaven, 0, 1).upgradeName.push_back("旧的部件");
    game::BuildSceneUpgradeData extra;
    extra.upgradeName = {"旧的云"};
    extra.upgradeLevel = 1;
    extra.upgradeCost = 10;
    Groups(kHeaven).insert_or_assign(7, std::vector<game::BuildSceneUpgradeData>{extra});
    Enter(kHeaven, 20, 1000);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
    EXPECT_TRUE(PartOf(0, "左天柱")->gameObject().activeSelf()) << "the rest of that item shows";
    EXPECT_FALSE(PartOf(4, "金色圣果")->gameObject().activeSelf());
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u) << "the group without a place gets no button";
    EXPECT_EQ(buttons[0]->buildIndex.key, 4);
    Cart().position = 3 + 4 * content::kGroupSpacing;  // over to the tree
    Frames(1);
    Press(buttons[0]->gameObject());
    EXPECT_TRUE(PartOf(4, "金色圣果")->gameObject().activeSelf());
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, ACoinButtonPaysRecordsAtOnceAndDropsThePartInWithItsSound) {
    const struct {
        const char* scene;
        int coins, price;
        const char* report;
        int left;
    } cases[] = {
        {kHeaven, 500, 40, "self_heaven", 460},
        {kHell, 40, 40, "self_hell", 0},  // the price is all there is
        {kHeaven, 7, 0, nullptr, 7},      // a free item is built without payment or report
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.coins));
        Item(c.scene, 0, 0).isUnlock = false;
        Item(c.scene, 0, 0).upgradeCost = c.price;
        const int reports = c.report ? BuildReports(c.report) : 0;
        Enter(c.scene, 20, c.coins);
        auto buttons = Buttons();
        ASSERT_GE(buttons.size(), 1u);
        BuildButtonItem& first = *buttons[0];
        ASSERT_EQ(first.buildIndex.key, 0);
        ASSERT_EQ(first.buildIndex.index, 0);
        EXPECT_EQ(TextOf(first.gameObject(), "Coin Count Text"), std::to_string(c.price));
        EXPECT_TRUE(first.isPulsing()) << "affordable";
        const std::string& partName = Item(c.scene, 0, 0).upgradeName[0];
        engine::Transform* part = PartOf(0, partName);
        const engine::Vec3 rest = part->position();
        ASSERT_FALSE(part->gameObject().activeSelf());

        Frames(10);  // the haptics' quiet time after a press
        const int selections = Selections();
        Press(first.gameObject());
        EXPECT_EQ(c.scene == std::string(kHeaven) ? data->AngelCoin() : data->DevilCoin(), c.left);
        EXPECT_TRUE(Item(c.scene, 0, 0).isUnlock);
        EXPECT_EQ(Selections(), selections + 1);
        if (c.report) {
            EXPECT_EQ(BuildReports(c.report), reports + 1);
        }
        // On disk at once: the build data and the balance.
        const game::BuildSceneData stored = Stored();
        const auto& places = c.scene == std::string(kHeaven) ? stored.heavenUpgrades : stored.hellUpgrades;
        EXPECT_TRUE(places.find(0)->second[0].isUnlock);
        {
            engine::Prefs stored(dataDir_);
            EXPECT_EQ(stored.GetInt(c.scene == std::string(kHeaven) ? "AngelCoin" : "DevilCoin", -1), c.left);
        }
        // The part shows a unit up and comes down half a second later, with the build sound.
        EXPECT_TRUE(part->gameObject().activeSelf());
        EXPECT_NEAR(part->position().y, rest.y + 1, 1e-4);
        Frames(27);
        EXPECT_NEAR(part->position().y, rest.y + 1, 1e-4) << "still waiting";
        Frames(22);
        EXPECT_NEAR(part->position().y, rest.y, 1e-4);
        EXPECT_TRUE(game::AudioMrg::instance->IsPlaying(game::AudioClipPath::build_btn));
        // The buttons are made again: the group's next item is offered now.
        ASSERT_GE(Buttons().size(), 1u);
        EXPECT_EQ(Buttons()[0]->buildIndex.key, 0);
        EXPECT_EQ(Buttons()[0]->buildIndex.index, 1);
    }
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, CoinsThatFallShortOpenThePopUpAndChangeNothing) {
    for (const char* scene : {kHeaven, kHell}) {
        SCOPED_TRACE(scene);
        Enter(scene, 20, 39);  // the first item costs 40
        const std::string before = [&] {
            std::ifstream in(BuildDataModel::FilePath());
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        BuildButtonItem& first = *Buttons().at(0);
        EXPECT_FALSE(first.isPulsing());
        const int step = BuildScenePanel::XSYD_Index();
        Press(first.gameObject());
        EXPECT_EQ(data->AngelCoin(), 39);
        EXPECT_EQ(data->DevilCoin(), 39);
        EXPECT_FALSE(Item(scene, 0, 0).isUnlock);
        std::ifstream in(BuildDataModel::FilePath());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
        // The tutorial moves on anyway, and a build counts past the last step (the fixture starts at 5).
        EXPECT_EQ(engine::PlayerPrefs::GetInt(BuildScenePanel::kXSYDIndexKey), step + 1);
        EXPECT_GT(step, BuildScenePanel::kLastTutorialStep - 1);

        ASSERT_TRUE(IsOpen(PanelName::BuildCoinNotPanel));
        auto* pop = dynamic_cast<game::BuildCoinNotPanel*>(game::UIManager::Instance().dicUI[PanelName::BuildCoinNotPanel].get());
        const bool heaven = scene == std::string(kHeaven);
        EXPECT_EQ(pop->title->text, heaven ? "天使币不足" : "恶魔币不足");
        EXPECT_EQ(pop->wenan->text, heaven ? "帮助更多好人上天堂可以获得天使币" : "惩罚更多坏人下地狱可以获得恶魔币");
        EXPECT_EQ(pop->A_Image->activeSelf(), heaven);
        EXPECT_EQ(pop->D_Image->activeSelf(), !heaven);
        Press(pop->closeButton->gameObject());
        EXPECT_FALSE(IsOpen(PanelName::BuildCoinNotPanel));
        EXPECT_EQ(eng().activeScene().name(), scene) << "closing only closes";
    }
    // An item priced -1 is offered (the second button) but is not for sale: a press changes nothing.
    Item(kHeaven, 1, 0).upgradeCost = -1;
    Enter(kHeaven, 20, 500);
    game::UIManager::Instance().CloseUI(PanelName::BuildCoinNotPanel);
    BuildButtonItem* notForSale = nullptr;
    for (BuildButtonItem* b : Buttons())
        if (b->buildIndex.key == 1) notForSale = b;
    ASSERT_NE(notForSale, nullptr);
    Cart().position = 3 + content::kGroupSpacing;  // over to the garden
    Frames(1);
    Press(notForSale->gameObject());
    EXPECT_EQ(data->AngelCoin(), 500);
    EXPECT_FALSE(Item(kHeaven, 1, 0).isUnlock);
    EXPECT_FALSE(IsOpen(PanelName::BuildCoinNotPanel));
    Cart().position = 3;
    Frames(1);

    // The pop-up's main button goes back to the levels.
    data->SetAngelCoin(39);
    BuildButtonItem& first = *Buttons().at(0);
    Press(first.gameObject());
    auto* pop = dynamic_cast<game::BuildCoinNotPanel*>(game::UIManager::Instance().dicUI[PanelName::BuildCoinNotPanel].get());
    Press(pop->goGameSceneButton->gameObject());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, TheButtonsOfferedFollowTheLevelAndWhatIsBuilt) {
    const struct {
        int level;
        bool allBuilt;
        std::vector<int> coinGroups;
        int lockGroup;  // -1 none
        const char* lockText;
    } cases[] = {
        {4, false, {0, 1}, 2, "关卡 6 解锁"},   // two groups open, the next one named by its level
        {1, false, {}, 0, "关卡 4 解锁"},       // nothing open yet
        {20, false, {0, 1}, -1, ""},            // everything open: no lock
        {20, true, {}, -1, ""},                 // everything built: no button at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.allBuilt ? " all built" : ""));
        for (auto& [key, items] : Groups(kHeaven))
            for (auto& item : items) item.isUnlock = c.allBuilt;
        Enter(kHeaven, c.level, 1000);
        std::vector<int> coins;
        int lock = -1;
        std::string lockText;
        for (BuildButtonItem* b : Buttons()) {
            if (b->buttonType == BuildButtonItem::kLockButton) {
                lock = b->buildIndex.key;
                lockText = TextOf(b->gameObject(), "Unlock Level Text");
            } else {
                coins.push_back(b->buildIndex.key);
                EXPECT_TRUE(b->gameObject().transform().Find("Coin_A Image")->gameObject().activeSelf());
                EXPECT_FALSE(b->gameObject().transform().Find("Coin_D Image")->gameObject().activeSelf());
            }
        }
        EXPECT_EQ(coins, c.coinGroups);
        EXPECT_EQ(lock, c.lockGroup);
        EXPECT_EQ(lockText, c.lockText);
    }
    // The panel's own controls: the switch to the other place only, and home.
    BuildScenePanel& panel = *Panel();
    EXPECT_TRUE(panel.To_HELL_Button->gameObject().activeSelf());
    EXPECT_FALSE(panel.To_HEAVEN_Button->gameObject().activeSelf());
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, AButtonKeepsToItsAnchorAndHidesOffScreenOrBehindTheCamera) {
    const struct {
        engine::Vec3 viewport;
        bool shown;
    } points[] = {{{0.5f, 0.5f, 10}, true},  {{0.5f, 0.5f, -10}, false}, {{1.2f, 0.5f, 10}, false},
                  {{-0.2f, 0.5f, 10}, false}, {{0.5f, 1.3f, 10}, false}, {{1.0f, 0.0f, 0.5f}, true}};
    for (const auto& p : points) EXPECT_EQ(BuildButtonItem::OnScreen(p.viewport), p.shown) << p.viewport.x << "," << p.viewport.y;

    Enter(kHeaven, 4, 1000);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    BuildButtonItem& gate = *buttons[0];
    BuildButtonItem& garden = *buttons[1];
    auto alpha = [](BuildButtonItem& b) { return b.GetComponent<engine::CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha(gate), 1);
    EXPECT_EQ(alpha(garden), 0) << "the garden is a screen to the right";
    EXPECT_FALSE(garden.GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    // On the canvas, where the camera sees the point over the anchor.
    const engine::Vec3 over = gate.position + engine::Vec3(0, BuildButtonItem::kAnchorLift, 0);
    const engine::Vec3 v = engine::Camera::main()->WorldToViewportPoint(over);
    const engine::Vec2 at = gate.GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.x, 1080 * v.x - 540, 0.5f);
    EXPECT_NEAR(at.y, 1920 * v.y - 960, 0.5f);

    // The camera moves on to the garden: the buttons follow.
    Cart().position = 3 + content::kGroupSpacing;
    Frames(1);
    EXPECT_EQ(alpha(gate), 0);
    EXPECT_EQ(alpha(garden), 1);
}

TEST_F(BuildSceneTest, TheTutorialLeadsThroughBothPlacesOnceAndItsStepStopsAtFive) {
    engine::PlayerPrefs::SetInt(BuildScenePanel::kXSYDIndexKey, 1);
    Enter(kHeaven, 4, 1000);
    BuildScenePanel& panel = *Panel();
    auto buttons = Buttons();
    ASSERT_GE(buttons.size(), 2u);
    // Step 1: only the first coin button is lifted above the veil, with the hint.
    EXPECT_TRUE(panel.XSYD->activeSelf());
    EXPECT_TRUE(Highlighted(buttons[0]->gameObject()));
    EXPECT_FALSE(Highlighted(buttons[1]->gameObject()));
    EXPECT_TRUE(buttons[0]->transform().Find("XSYD Image")->gameObject().activeSelf());
    EXPECT_FALSE(buttons[1]->transform().Find("XSYD Image")->gameObject().activeSelf());
    EXPECT_TRUE(panel.XSYD_Text->gameObject().activeSelf());
    EXPECT_EQ(panel.XSYD_Text->text, BuildScenePanel::kHeavenHint);
    Press(buttons[0]->gameObject());

    // Step 2: the switch to Hell pulses over the veil five times; the hint goes.
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 2);
    EXPECT_TRUE(Highlighted(panel.To_HELL_Button->gameObject()));
    EXPECT_TRUE(panel.To_HELL_Button_xsyd->activeSelf());
    EXPECT_FALSE(panel.XSYD_Text->gameObject().activeSelf());
    for (BuildButtonItem* b : Buttons()) EXPECT_FALSE(Highlighted(b->gameObject()));
    Frames(60);
    EXPECT_GT(panel.To_HELL_Button->transform().localScale().x, 1.05f);
    Frames(9 * 60);
    EXPECT_FLOAT_EQ(panel.To_HELL_Button->transform().localScale().x, 1.0f) << "five pulses of two seconds";
    // The veil takes a press of anything else.
    Press(panel.homeButton->gameObject());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "");
    Press(panel.To_HELL_Button->gameObject());
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 3);
    EXPECT_FALSE(panel.XSYD->activeSelf());
    EXPECT_FALSE(panel.To_HELL_Button_xsyd->activeSelf());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), kHell);
    Reach(kHell);

    // Step 3 in Hell: the first coin button with Hell's hint.
    buttons = Buttons();
    ASSERT_GE(buttons.size(), 1u);
    EXPECT_TRUE(Highlighted(buttons[0]->gameObject()));
    EXPECT_EQ(panel.XSYD_Text->text, BuildScenePanel::kHellHint);
    EXPECT_FALSE(Highlighted(panel.homeButton->gameObject()));
    Press(buttons[0]->gameObject());
    // Step 4: home, and its press ends the tutorial on the way back to the levels.
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 4);
    EXPECT_TRUE(Highlighted(panel.homeButton->gameObject()));
    EXPECT_TRUE(panel.To_HOME_Button_xsyd->activeSelf());
    Press(panel.homeButton->gameObject());
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 5);
    EXPECT_FALSE(panel.XSYD->activeSelf());
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");

    // Written through the step it stops at five; every build still counts past it.
    BuildScenePanel::SetXSYD_Index(9);
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 5);
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, TheTutorialBringsTheButtonItPointsAtOnScreen) {
    // The gate is built already (a copy kept from before the tutorial was), so the first coin
    // button floats over the garden, a screen to the right: the veil takes every drag, so the
    // camera goes there by itself, on a first visit too, once the intro is over.
    for (auto& item : Groups(kHeaven).find(0)->second) item.isUnlock = true;
    for (bool firstVisit : {false, true}) {
        SCOPED_TRACE(firstVisit ? "first visit" : "later visit");
        engine::PlayerPrefs::SetInt(BuildScenePanel::kXSYDIndexKey, 1);
        Seen(!firstVisit);
        Enter(kHeaven, 4, 1000);
        if (firstVisit) Frames(6 * 60);
        auto buttons = Buttons();
        ASSERT_FALSE(buttons.empty());
        ASSERT_EQ(buttons[0]->buildIndex.key, 1);
        ASSERT_TRUE(Highlighted(buttons[0]->gameObject()));
        Frames(2);
        EXPECT_EQ(buttons[0]->GetComponent<engine::CanvasGroup>()->alpha, 1);
        EXPECT_NEAR(Cart().transform().position().x, content::PlaceGroupPosition(1).x, 0.2f);
    }
}

TEST_F(BuildSceneTest, HeavensSwitchAndHomeNeverMoveTheTutorialOutsideTheirSteps) {
    engine::PlayerPrefs::SetInt(BuildScenePanel::kXSYDIndexKey, 3);  // a Hell step, seen from Heaven
    Enter(kHeaven, 4, 1000);
    EXPECT_FALSE(Panel()->XSYD->activeSelf());
    Press(Panel()->homeButton->gameObject());
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 3);
    EXPECT_EQ(game::SceneLevelManager::SceneName(), "Player Game Scene");
    game::SceneLevelManager::Reset();  // the curtain's way to the levels is not followed here
    Enter(kHell, 4, 0);
    Panel()->ToHEAVEN_Button();
    EXPECT_EQ(BuildScenePanel::XSYD_Index(), 3);
    EXPECT_EQ(game::SceneLevelManager::SceneName(), kHeaven);
}

TEST_F(BuildSceneTest, TheCameraDragsAlongItsTrackWithinItsEndsButNotFromTheUi) {
    Enter(kHeaven, 20, 0);
    engine::CameraCart& cart = Cart();
    EXPECT_FLOAT_EQ(cart.position, 3);
    const float end = cart.pathLength();
    ASSERT_GT(end, 40);
    const float y = 1300;  // the place, clear of every control
    const float dt = 1.0f / 60;

    InputInjector::Press(500, y);
    Frames(1);
    InputInjector::MoveTo(620, y);
    Frames(1);
    EXPECT_NEAR(cart.position, 3 + 120 * dt, 1e-4) << "right is forward, by pixels × frame time";
    InputInjector::MoveTo(560, y);
    Frames(1);
    EXPECT_NEAR(cart.position, 3 + 60 * dt, 1e-4);
    InputInjector::MoveTo(560 - 60000, y);
    Frames(1);
    EXPECT_FLOAT_EQ(cart.position, 0) << "the track's start stops it";
    InputInjector::MoveTo(560 + 60000, y);
    Frames(1);
    EXPECT_FLOAT_EQ(cart.position, end) << "and its end";
    EXPECT_NEAR(cart.transform().position().x, -3 + end, 1e-3);
    InputInjector::Release();
    Frames(1);

    // A drag that starts on a control moves nothing.
    cart.position = 10;
    const engine::Vec2 home = Centre(Panel()->homeButton->gameObject());
    InputInjector::Press(home.x, home.y);
    Frames(1);
    InputInjector::MoveTo(home.x + 400, home.y);
    Frames(2);
    EXPECT_FLOAT_EQ(cart.position, 10);
    InputInjector::Release();
    Frames(1);

    // One that ends over a control ends all the same.
    InputInjector::Press(500, y);
    Frames(1);
    InputInjector::MoveTo(home.x, home.y);
    Frames(1);
    InputInjector::Release();
    Frames(1);
    const float after = cart.position;
    InputInjector::MoveTo(home.x + 300, home.y);
    Frames(2);
    EXPECT_FLOAT_EQ(cart.position, after);
    EXPECT_EQ(eng().activeScene().name(), kHeaven);
}

TEST_F(BuildSceneTest, AFirstVisitPlaysTheIntroOnceBeforeThePanelAndTheParts) {
    Seen(false);
    BuildAll(kHell);
    for (auto& [key, items] : Groups(kHell)) items[0].isUnlock = false;  // the first item of each group waits
    Enter(kHell, 20, 0);
    EXPECT_TRUE(BuildDataModel::isD_Look()) << "stored as the intro starts";
    EXPECT_FALSE(BuildDataModel::isA_Look());
    EXPECT_FALSE(IsOpen(PanelName::BuildScenePanel));
    EXPECT_TRUE(PartOf(0, "黑石阶")->gameObject().activeSelf()) << "as the scene was made, until the intro is over";
    Frames(60);  // 1 s
    EXPECT_EQ(Root()->GetComponent<engine::Animator>(), nullptr);
    Frames(45);  // 1.75 s
    ASSERT_NE(Root()->GetComponent<engine::Animator>(), nullptr);
    EXPECT_GT(Cart().transform().position().y, 12.5f) << "the camera starts high over the place";
    Frames(4 * 60);  // 5.75 s
    EXPECT_FALSE(IsOpen(PanelName::BuildScenePanel));
    Frames(8);  // past 1.5 + 4.3 s
    EXPECT_TRUE(IsOpen(PanelName::BuildScenePanel));
    EXPECT_EQ(Root()->GetComponent<engine::Animator>(), nullptr);
    EXPECT_FALSE(PartOf(0, "黑石阶")->gameObject().activeSelf());
    EXPECT_TRUE(PartOf(0, "左骨柱")->gameObject().activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(Cart().position, 3) << "back where the camera rests";
    EXPECT_FALSE(Buttons().empty());

    // The second visit: straight to the place.
    Enter(kHell, 20, 0);
    EXPECT_TRUE(IsOpen(PanelName::BuildScenePanel));
    EXPECT_FALSE(PartOf(0, "黑石阶")->gameObject().activeSelf());
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(BuildSceneTest, AFrameOfAFullPlaceWithADragAllocatesNothing) {
    BuildAll(kHeaven);
    Item(kHeaven, 4, 3).isUnlock = false;  // one button left to follow the camera
    Enter(kHeaven, 20, 1000);
    ASSERT_EQ(Buttons().size(), 1u);
    InputInjector::Press(500, 1300);
    Frames(360);  // every particle store and list has grown to its size; the ads manager has asked its start-up questions
    float x = 500;
    auto frame = [&] {
        x += 3;
        InputInjector::MoveTo(x, 1300);
        Frames(1);
    };
    for (int i = 0; i < 10; ++i) frame();
    const float before = Cart().position;
    probe::AllocationScope scope;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(scope.made(), 0);
    EXPECT_NEAR(Cart().position, before + 60 * 3 / 60.0f, 1e-3) << "the camera really moved every frame";
    InputInjector::Release();
    Frames(1);
}

TEST_F(BuildSceneTest, ABuildDataFileDamagedWhileInTheSceneIsWrittenWholeByTheNextBuild) {
    Item(kHeaven, 3, 0).isUnlock = true;  // built on an earlier visit
    Enter(kHeaven, 20, 500);
    ASSERT_TRUE(build->SaveData());
    std::ofstream(BuildDataModel::FilePath(), std::ios::trunc) << "{\"heavenUpgrades\": {\"0\": [ {\"upgr";
    Press(Buttons().at(0)->gameObject());
    // Whole again: the next start reads it without setting anything aside.
    const game::BuildSceneData stored = Stored();
    EXPECT_TRUE(stored.heavenUpgrades.find(0)->second[0].isUnlock) << "the new build";
    EXPECT_TRUE(stored.heavenUpgrades.find(3)->second[0].isUnlock) << "and the earlier one";
    EXPECT_EQ(stored.hellUpgrades.size(), build->buildSceneData.hellUpgrades.size());
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BuildDataModel::FilePath()).parent_path()))
        EXPECT_EQ(entry.path().filename().string(), BuildDataModel::kFileName) << "nothing set aside, no temporary left";
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

}  // namespace
