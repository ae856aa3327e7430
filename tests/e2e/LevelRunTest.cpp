// Each shipped level through the real command: it builds into the level scene with no error,
// the report names its file and what was built, a tap below the UI starts the level, and a
// damaged level file is reported while the game keeps running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

// The level files in play order, as the game data lists them.
const char* const kLevelFiles[] = {"Scene Data Move1",  "Scene Data Move1Hell", "Scene Data Move0",   "Scene Data Move2",
                                   "Scene Data video4", "Scene Data Move5Hell", "Scene Data Heaven1", "Scene Data Heaven2",
                                   "Scene Data Hell3",  "Scene Data video5"};

TEST(LevelRun, EveryLevelBuildsWithoutErrorsAndIsCounted) {
    fs::path dir = TempDir("levels");
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        GameRun run = RunGame("--level " + std::to_string(k) + " --seconds 2", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        ASSERT_TRUE(run.report.contains("level")) << run.output;
        const auto& level = run.report["level"];
        EXPECT_EQ(level["file"].get<std::string>(), kLevelFiles[k]);
        const auto& built = level["built"];
        EXPECT_GT(built["Roads"].get<int>(), 20);
        EXPECT_GE(built["Door"].get<int>(), 4);
        EXPECT_GT(built["Wings"].get<int>(), 0);
        EXPECT_EQ(built["End"].get<int>(), 1);
        EXPECT_GT(built["EndWings"].get<int>(), 0);
    }
    fs::remove_all(dir);
}

TEST(LevelRun, ATapBelowTheUiStartsTheLevel) {
    fs::path dir = TempDir("tap");
    GameRun run = RunGame("--level 2 --seconds 4 --tap 0.5,0.75@3", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    std::string events = e2e::ReadEvents(dir);
    // A fresh data folder is at level number 1 whichever level file plays: the analytics
    // progression starts with id "00001" and the publisher hears the level start.
    EXPECT_NE(events.find("\"id\":\"00001\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"status\":\"Start\""), std::string::npos) << events;
    EXPECT_NE(events.find("level_start"), std::string::npos) << events;

    // Without the tap nothing starts.
    fs::path quiet = TempDir("notap");
    GameRun still = RunGame("--level 2 --seconds 4", quiet);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    EXPECT_EQ(e2e::ReadEvents(quiet).find("level_start"), std::string::npos);
    fs::remove_all(dir);
    fs::remove_all(quiet);
}

TEST(LevelRun, BadTapsAreRefused) {
    fs::path dir = TempDir("badtap");
    for (const char* bad : {"--tap", "--tap 0.5", "--tap 0.5,0.5", "--tap 1.5,0.5@1", "--tap a,b@1", "--tap 0.5,0.5@x"}) {
        GameRun r = RunGame(bad, dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("usage"), std::string::npos) << bad;
    }
    fs::remove_all(dir);
}

TEST(LevelRun, ADamagedLevelFileIsReportedAndTheGameKeepsRunning) {
    fs::path dir = TempDir("damaged");
    fs::path root = dir / "resources";
    fs::copy(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources", root, fs::copy_options::recursive);
    std::ofstream(root / "ConfigFolder" / (std::string(kLevelFiles[0]) + ".json")) << "{ \"roadDatas\": [ {\"name\": 5 ";
    GameRun run = RunGame("--level 0 --seconds 3 --resources '" + root.string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["frames"].get<int>(), 180);  // it ran to the end
    EXPECT_GE(run.report["errors"].get<int>(), 1);
    EXPECT_NE(run.report["log_errors"].dump().find(kLevelFiles[0]), std::string::npos) << run.report["log_errors"].dump();
    fs::remove_all(dir);
}

// A role table that holds no role (emptied, cut or overwritten) is named, and neither the bot
// nor the report's level log (a win or fall panel) ends the run on it: both asked for the role
// and aborted the game.
TEST(LevelRun, ADamagedRoleTableIsReportedAndNoRunEndsOnIt) {
    fs::path dir = TempDir("roles");
    fs::path root = dir / "resources";
    fs::copy(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources", root, fs::copy_options::recursive);
    std::ofstream(root / "ConfigFolder" / "Character Data.json") << "[{\"roleName\": ";
    for (const char* flags : {"--autoplay --seconds 6", "--autoplay=random --seconds 6", "--panel GameOverPanel@2 --seconds 4",
                              "--panel GameWinsPanel:heaven@2 --seconds 4"}) {
        GameRun run = RunGame(std::string(flags) + " --resources '" + root.string() + "'", dir);
        ASSERT_EQ(run.exitCode, 0) << flags << "\n" << run.output;
        EXPECT_GE(run.report["errors"].get<int>(), 1) << flags;
        EXPECT_NE(run.report["log_errors"].dump().find("Character Data"), std::string::npos) << flags;
    }
    fs::remove_all(dir);
}

// The level scene opened by name, with no start-up scene before it, is played through: its
// panels' buttons (next level, the gift box's video) found no sound manager and failed.
TEST(LevelRun, TheLevelSceneOpenedByNamePlaysThroughWithoutErrors) {
    fs::path dir = TempDir("levelscene");
    GameRun run = RunGame("--scene 'Player Game Scene' --autoplay --seconds 60 --panel GiftBoxPanel:angel@2 "
                          "--tap 0.5,0.6@2.5 --tap 0.5,0.7@3",
                          dir);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    ASSERT_GE(run.report["levels"].size(), 1u) << "a level was played to its end";
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    fs::remove_all(dir);
}

TEST(LevelRun, ASavedSkinSelectionThatNamesNoSkinStillBuildsTheLevelAndKeepsTheSave) {
    fs::path dir = TempDir("badskin");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json")
        << R"({"version":1,"values":{"SelectItems_Index":{"type":"int","value":7},)"
           R"("AngelCoin":{"type":"int","value":555},"UnlockItem_1":{"type":"int","value":1}}})";
    GameRun run = RunGame("--level 0 --seconds 3", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    EXPECT_GT(run.report["level"]["built"]["Wings"].get<int>(), 0) << run.report.dump();
    EXPECT_NE(run.output.find("skin selection 7"), std::string::npos) << run.output;
    // The mended selection and everything else of the save are in the store afterwards.
    const auto& player = run.report["player"];
    EXPECT_EQ(player["skins"]["selected"], 0) << player.dump();
    EXPECT_EQ(player["skins"]["owned"], nlohmann::json::array({0, 1})) << player.dump();
    EXPECT_EQ(player["angel_coins"], 555) << player.dump();
    auto prefs = e2e::ReadPrefValues(dir);
    EXPECT_EQ(prefs["SelectItems_Index"], 0) << prefs.dump();
    EXPECT_EQ(prefs["AngelCoin"], 555);
    EXPECT_EQ(prefs["UnlockItem_1"], 1);
    fs::remove_all(dir);
}

// A press that begins on the gear and is dragged onto the road is the gear's: nothing of the
// level starts (no level start reported, the runner stands); the next tap of the road starts
// it all.
TEST(LevelRun, APressDraggedFromTheGearOntoTheRoadStartsNothingAndTheNextTapStartsAll) {
    const std::string fromTheGear = "--drag '0.893,0.151>0.5,0.77@3+0.3'";
    fs::path dir = TempDir("gear");
    GameRun dragged = RunGame("--level 0 --seconds 5 " + fromTheGear, dir);
    ASSERT_EQ(dragged.exitCode, 0) << dragged.output;
    EXPECT_EQ(dragged.report["errors"].get<int>(), 0) << dragged.report["log_errors"].dump();
    EXPECT_EQ(e2e::ReadEvents(dir).find("level_start"), std::string::npos);
    ASSERT_TRUE(dragged.report.contains("run")) << dragged.report.dump();
    EXPECT_EQ(dragged.report["run"]["state"], "等待") << dragged.report["run"].dump();
    EXPECT_EQ(dragged.report["run"]["distance"].get<double>(), 0.0);

    fs::path again = TempDir("gear-tap");
    GameRun played = RunGame("--level 0 --seconds 6 " + fromTheGear + " --tap 0.5,0.77@4", again);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(e2e::ReadEvents(again).find("level_start"), std::string::npos);
    EXPECT_GT(played.report["run"]["distance"].get<double>(), 5.0) << played.report["run"].dump();
    fs::remove_all(dir);
    fs::remove_all(again);
}

}  // namespace
