// Runs the real `destiny` command headless and reads its report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRun.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(StartupRun, ThreeSecondsReachTheLevelSceneWithoutErrors) {
    fs::path dir = TempDir("startup");
    GameRun run = RunGame("--seconds 3", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["frames"].get<int>(), 180);
    std::vector<std::string> scenes = run.report["scenes"];
    std::vector<std::string> expected{"StartScene", "Development", "LoadingScene", "Player Game Scene"};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    // The desktop SDK wrote its reports into the data folder.
    std::ifstream events(dir / "data" / "events.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(all.find("app_loading_show"), std::string::npos);
    EXPECT_NE(all.find("\"initialize\""), std::string::npos);
    fs::remove_all(dir);
}

TEST(StartupRun, SameSeedSameRunAndBadFlagsAreRefused) {
    fs::path dir = TempDir("flags");
    GameRun a = RunGame("--frames 90 --seed 3", dir);
    GameRun b = RunGame("--frames 90 --seed 3", dir);
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.report["scenes"], b.report["scenes"]);
    EXPECT_EQ(a.report["frames"].get<int>(), 90);
    for (const char* bad : {"--seconds", "--frames nope", "--fixed-dt 0", "--bogus", "--level 10", "--level 1.5"}) {
        GameRun r = RunGame(bad, dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("usage"), std::string::npos) << bad;
    }
    GameRun unknownScene = RunGame("--scene Nowhere --frames 1", dir);
    EXPECT_EQ(unknownScene.exitCode, 2);
    fs::remove_all(dir);
}

TEST(ContentCheckRun, TheShippedContentIsSound) {
    fs::path dir = TempDir("shipped");
    GameRun run = RunGame("--check-content", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("content check: 0 fault(s)"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

TEST(ContentCheckRun, ADamagedLevelFileIsReportedByName) {
    fs::path dir = TempDir("check");
    fs::path root = dir / "resources";
    fs::copy(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources", root, fs::copy_options::recursive);
    fs::create_directories(root / "ConfigFolder");
    std::ofstream(root / "ConfigFolder" / "Scene Data Move1.json") << "{ \"roadDatas\": [ {\"name\": 5 ";
    std::ofstream(root / "ConfigFolder" / "Build Scene Data.json") << "{ \"heavenUpgrades\": 7 }";
    GameRun run = RunGame("--check-content --resources '" + root.string() + "'", dir);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Scene Data Move1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("build data"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("content check:"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

}  // namespace
