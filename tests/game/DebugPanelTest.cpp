// The development build's debug panel in the level scene: starting a chosen level file with a
// chosen role, the role's record, the speed fields and their apply step that stops at the first
// field holding no number, the hide-all switch, and no panel at all in a normal run.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/DEBUG_PANEL.h"
#include "game/frame/DebugConsole.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerRoleModel.h"
#include "game/player/PlayerSpeed.h"
#include "support/FakeServices.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The shipped resources with the role table in reverse order: entry i is no longer role i, so
// a role chosen by its place in the list and one chosen by its id come out different.
std::string ResourcesWithReversedRoles(const std::string& dir) {
    namespace fs = std::filesystem;
    // The tests rewrite one config file, so they work on a recursive copy in their own folder and
    // leave the shipped resources as they are.
    fs::copy(DESTINY_RESOURCES_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::path roles = fs::path(dir) / "ConfigFolder" / "Character Data.json";
    std::ifstream in(roles);
    // ordered_json keeps the keys of every record in file order; plain json would sort them, and
    // then more than the order of the roles would change.
    nlohmann::ordered_json table = nlohmann::ordered_json::parse(in);
    in.close();
    // With n roles, entry i moves to n - 1 - i. In a table with an odd count the middle entry
    // stays where it was, so a test must check that the entry it picks really moved.
    std::reverse(table.begin(), table.end());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete on disk before the engine is started on this folder.
    std::ofstream(roles) << table.dump(2);
    return dir;
}

// Runs every test on an engine whose resources hold the reversed role table. Tests set static
// state first, then call EnterLevel, then look up the panel or the controller by name. Those
// pointers belong to the scene loaded at that moment, so they must be fetched again after another
// load.
class DebugPanelTest : public testing_support::EngineTest {
protected:
    // The order matters: the copied folder must exist before the engine starts, because the config
    // points at it, and content and modules are registered before EnterLevel loads a scene by
    // name.
    void SetUp() override {
        EngineTest::SetUp();
        resources_ = ResourcesWithReversedRoles(testing_support::MakeTempDir("debug-panel"));
        auto config = Config();
        config.resourcesDir = resources_;
        StartEngine(config);
        Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        game::InstallEngineModules(eng());
        game::InstallFakeServices();
        game::AllGameSceneData::Clear();
        // The buttons click audibly through the one audio manager of the app.
        GameObject* audio = GameObject::Create("AudioMrg");
        audio->AddComponent<game::AudioMrg>();
        // Going through the loading screen replaces the scene, so the audio object has to outlive
        // scene loads for clicks made after it.
        eng().DontDestroyOnLoad(audio);
    }
    // The folder goes last, once the base class has taken the engine down. The error_code overload
    // keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        InputBackend::Get().Clear();
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(resources_, ec);
    }
    // The development switch is set before the load, since the panel's presence is settled while
    // the scene comes up; the three frames let the scene's objects start.
    void EnterLevel(bool dev) {
        game::DebugTools::enabled = dev;
        eng().LoadScene("Player Game Scene");
        Frames(3);
    }
    // Null covers both a missing object and an object without the component, which lets a test
    // assert that there is no panel.
    game::DEBUG_PANEL* Panel() {
        GameObject* go = GameObject::Find("DEBUG_PANEL");
        return go ? go->GetComponent<game::DEBUG_PANEL>() : nullptr;
    }
    // Entries come in the order of the reversed table, so the index here is a place in the list
    // and the role's id has to be read from _ID.
    const std::vector<game::PlayerRoleData>& Roles() {
        return game::ModelManager::GetModel<game::GameDataModel>()->playerRoleModel.playerRoleDatas;
    }
    // Frames until the level scene has been left and entered again through the loading screen.
    bool ReloadLevel(int limit = 900) {
        // The level is already the newest entry when this is called, so its name alone would match
        // on the first frame. Two more entries are needed, the loading screen and the level: with
        // 1 entry before, the wait ends at 3.
        size_t before = eng().sceneHistory().size();
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            const auto& h = eng().sceneHistory();
            if (h.size() >= before + 2 && h.back() == "Player Game Scene") {
                Frames(3);
                return true;
            }
        }
        return false;
    }
    game::PlayerController* Controller() {
        GameObject* player = GameObject::Find("Player");
        return player ? player->GetComponent<game::PlayerController>() : nullptr;
    }

    std::string resources_;
};

TEST_F(DebugPanelTest, ThePanelIsThereInTheDevelopmentBuildOnly) {
    EnterLevel(false);
    EXPECT_EQ(Panel(), nullptr);
    EnterLevel(true);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->控制面板->activeSelf()) << "the control panel waits for its button";
}

TEST_F(DebugPanelTest, GoStartsTheChosenLevelFileWithTheRoleWhoseIdIsThatOfTheChosenEntry) {
    EnterLevel(true);
    game::DEBUG_PANEL* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->打开控制面板->Click();
    ASSERT_TRUE(panel->控制面板->activeSelf());
    ASSERT_EQ(panel->dropdown_Select_Scene->options.size(), 10u);
    ASSERT_EQ(panel->dropdown_Select_Player->options.size(), Roles().size());
    panel->dropdown_Select_Scene->SetValue(3);
    panel->dropdown_Select_Player->SetValue(3);
    // A copy, so the expected values don't depend on the model's list while the level is left and
    // loaded again.
    const game::PlayerRoleData chosen = Roles()[3];
    // If the entry's id were 3 too, a panel that stored the list position instead of the id would
    // pass unnoticed.
    ASSERT_NE(chosen._ID, 3) << "the fixture puts another role at entry 3";
    EXPECT_EQ(panel->dropdown_Select_Player->captionText->text, chosen.roleName);
    EXPECT_EQ(panel->Select_Player_Text->text, chosen.Dump()) << "the record as indented JSON";
    EXPECT_NE(panel->Select_Player_Text->text.find("\n  \"roleName\": "), std::string::npos);

    panel->goSceneButton->Click();
    // Checked before the reload, because the panel pointer belongs to the scene that is about to
    // be left.
    EXPECT_FALSE(panel->控制面板->activeSelf());
    ASSERT_TRUE(ReloadLevel()) << "the level scene loads again through the loading screen";

    EXPECT_EQ(game::GameDataModel::sceneIndex(), 3);
    auto* gameData = game::ModelManager::GetModel<game::GameDataModel>();
    EXPECT_EQ(gameData->GetSceneName(), "Scene Data Move2");
    // The level is stored as the dropdown position, 3, but the role as the id of the chosen
    // record; GetRoleDtat below must then find that same record again from the id.
    EXPECT_EQ(game::PlayerRoleModel::roleDatasIndex(), chosen._ID);
    game::PlayerRoleData playing = gameData->playerRoleModel.GetRoleDtat();
    EXPECT_EQ(playing.roleModelID, chosen.roleModelID);
    EXPECT_EQ(playing.roleName, chosen.roleName);
    EXPECT_EQ(game::ModelManager::GetModel<game::PlayerModel>()->GetFraction(), chosen.startNumber)
        << "the run starts at the chosen role's score";
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

TEST_F(DebugPanelTest, OpeningShowsTheStoredLevelRoleZeroAndTheSharedSpeeds) {
    // Both values are set before the level loads, so the panel has to read them from the stored
    // index and the shared record; neither is a default of its widgets.
    game::GameDataModel::SetSceneIndex(6);
    game::PlayerSpeed::_this.speed = 15.5f;
    EnterLevel(true);
    game::DEBUG_PANEL* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->打开控制面板->Click();
    EXPECT_EQ(panel->dropdown_Select_Scene->value(), 6);
    EXPECT_EQ(panel->dropdown_Select_Scene->captionText->text, "Scene Data Heaven1");
    // Entry 0 of the reversed table is the last role of the shipped one.
    EXPECT_EQ(panel->dropdown_Select_Player->value(), 0);
    EXPECT_EQ(panel->Select_Player_Text->text, Roles()[0].Dump());
    EXPECT_EQ(panel->角色移动速度->text(), "15.5");
    // This test changes only speed; the other three fields show what the shared record already
    // held, with 0.2f written in its short form and not as 0.200000003.
    EXPECT_EQ(panel->角色拖拽速度->text(), "3");
    EXPECT_EQ(panel->角色拖拽范围->text(), "0.2");
    EXPECT_EQ(panel->角色拖拽延迟->text(), "30");
    panel->关闭控制面板->Click();
    EXPECT_FALSE(panel->控制面板->activeSelf());
}

TEST_F(DebugPanelTest, ApplyingSpeedsWritesFieldsInOrderAndStopsAtTheFirstThatIsNoNumber) {
    EnterLevel(true);
    game::DEBUG_PANEL* panel = Panel();
    game::PlayerController* controller = Controller();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(controller, nullptr);
    panel->打开控制面板->Click();  // the apply button is on the control panel
    const game::PlayerSpeed defaults;
    using Speeds = std::array<float, 4>;
    // Arrays compare element by element and print their values on failure, so one EXPECT_EQ covers
    // the whole record.
    auto speeds = [](const game::PlayerSpeed& s) { return Speeds{s.speed, s.mSpeed, s.mSpeed_Min, s.mSpeed_Max}; };
    const Speeds d = speeds(defaults);
    struct Case {
        std::vector<std::string> fields;  // speed, mSpeed, mSpeed_Min, mSpeed_Max
        Speeds shared;                    // the shared record afterwards
        bool handedOver;                  // the controller got it
        const char* badField;             // named in the logged failure
    };
    // Fields before the bad one are written and the rest keep their defaults: 20, 5, x, 40 leaves
    // {20, 5, d[2], d[3]} and no hand-over. Surrounding spaces and exponents are accepted (" 7 "
    // is 7, "1e1" is 10), while "nan" and a number with trailing letters such as "12abc" count as
    // no number.
    const Case cases[] = {
        {{"20", "5", "0.5", "40"}, {20, 5, 0.5f, 40}, true, nullptr},
        {{" 7 ", "1e1", "0.25", "8"}, {7, 10, 0.25f, 8}, true, nullptr},
        {{"20", "5", "x", "40"}, {20, 5, d[2], d[3]}, false, "角色拖拽范围"},
        {{"", "5", "0.5", "40"}, d, false, "角色移动速度"},
        {{"9", "nan", "0.5", "40"}, {9, d[1], d[2], d[3]}, false, "角色拖拽速度"},
        {{"9", "4", "0.5", "12abc"}, {9, 4, 0.5f, d[3]}, false, "角色拖拽延迟"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[0] + "|" + c.fields[1] + "|" + c.fields[2] + "|" + c.fields[3]);
        game::PlayerSpeed::_this = defaults;
        game::PlayerSpeed scene;
        // The controller starts each case on a record other than the shared one, so a hand-over
        // shows as a changed pointer and a refused one as the same pointer.
        controller->playerSpeed = &scene;
        log_->Clear();
        panel->角色移动速度->SetText(c.fields[0]);
        panel->角色拖拽速度->SetText(c.fields[1]);
        panel->角色拖拽范围->SetText(c.fields[2]);
        panel->角色拖拽延迟->SetText(c.fields[3]);
        // Click runs the apply step before it returns, so the results are checked without running
        // a frame.
        panel->角色速度按钮->Click();
        EXPECT_EQ(speeds(game::PlayerSpeed::_this), c.shared);
        EXPECT_EQ(controller->playerSpeed, c.handedOver ? &game::PlayerSpeed::_this : &scene)
            << "the controller runs on the shared record once it is handed over";
        if (c.badField) {
            // Exactly one error proves that the step stopped at the first bad field, and the
            // assert guards the index below.
            ASSERT_EQ(log_->Errors().size(), 1u);
            EXPECT_NE(log_->Errors()[0].find(c.badField), std::string::npos) << log_->Errors()[0];
        } else {
            EXPECT_TRUE(log_->Errors().empty());
        }
    }
}

TEST_F(DebugPanelTest, HidingTheGamePanelsMakesThemTransparentButLeavesThemActive) {
    EnterLevel(true);
    game::DEBUG_PANEL* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto& ui = game::UIManager::Instance();
    ASSERT_FALSE(ui.dicUI.empty()) << "the level screen opened its panels";
    panel->显示或隐藏UI->Click();
    EXPECT_FALSE(panel->IsShoweUI);
    for (auto& [name, base] : ui.dicUI) {
        // Empty entries and panels that don't take part in the hiding are skipped; the switch
        // makes no promise about them.
        if (!base || !base->isDebugHide) continue;
        SCOPED_TRACE(static_cast<int>(name));
        ASSERT_TRUE(base->AH_Group);
        // No frame has run since the click, so the alpha must be set at once and not faded.
        EXPECT_EQ(base->AH_Group->alpha, 0.0f);
    }
    auto main = ui.dicUI.find(game::PanelName::MainPanel);
    ASSERT_NE(main, ui.dicUI.end());
    EXPECT_TRUE(main->second->gameObject().activeSelf()) << "hidden, not closed";
    panel->显示或隐藏UI->Click();
    EXPECT_EQ(main->second->AH_Group->alpha, 1.0f);
}

// The console's live panel follows the runner: waiting before the first touch, running after.
TEST_F(DebugPanelTest, TheConsoleWatchesTheRunnersMovementStateAndFraction) {
    // Set by id and before the level loads, so that the run starts with this role's score.
    game::PlayerRoleModel::SetRoleDatasIndex(Roles()[2]._ID);
    EnterLevel(true);
    game::DebugConsole& console = game::DebugConsole::Install(eng());
    Frames(40);  // the level screen's panels are in place
    EXPECT_EQ(console.WatchValue("移动状态"), "等待");
    EXPECT_EQ(console.WatchValue("分数"), std::to_string(Roles()[2].startNumber));
    InputInjector::Press(540, 440);  // the road, under no panel
    // The press is held over two frames so that the input is seen as down before it is released.
    Frames(2);
    InputInjector::Release();
    Frames(10);
    // Ten frames after the release the runner is still moving: the touch starts the run but
    // needn't be held.
    EXPECT_EQ(console.WatchValue("移动状态"), "正常路面移动");
}

}  // namespace
