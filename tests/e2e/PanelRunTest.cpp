// The panels that stop or close a run, opened by --panel in the real command over a level: each
// opens without an error, a tap on a button does what the button says, and what it stores is
// in the data folder afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

// A stored integer of the data folder's preferences; -1 when it is not there.
int StoredInt(const fs::path& dir, const std::string& key) {
    const nlohmann::json values = e2e::ReadPrefValues(dir);
    return values.contains(key) ? values[key].get<int>() : -1;
}

TEST(PanelRun, EveryPanelOpensOverTheLevelWithoutErrors) {
    for (const char* panel : {"TriggerGodPanel:punish", "GiftBoxPanel:devil", "SlotMachinePanel", "GameOverPanel",
                              "GameWinsPanel:hell", "TriggerGodPanel", "GameWinsPanel"}) {
        SCOPED_TRACE(panel);
        fs::path dir = TempDir("panel");
        GameRun run = RunGame(std::string("--level 2 --seconds 6 --tap 0.5,0.75@3 --panel ") + panel + "@4", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        EXPECT_NE(run.output.find(std::string("opening ") + std::string(panel).substr(0, std::string(panel).find(':'))),
                  std::string::npos);
        fs::remove_all(dir);
    }
}

TEST(PanelRun, TheGiftBoxsFreeTakeIsStoredAtOnce) {
    fs::path dir = TempDir("gift");
    // The take button stands a little over three quarters down the screen; at 5 s the needle
    // has swung back into the ×1.2 zone.
    GameRun run = RunGame("--level 2 --seconds 6 --tap 0.5,0.75@3 --panel GiftBoxPanel:devil@4 --tap 0.5,0.76@5", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    EXPECT_EQ(StoredInt(dir, "D_GiftBoxPanel"), 1);
    EXPECT_EQ(StoredInt(dir, "DevilCoin"), 120);
    EXPECT_EQ(StoredInt(dir, "A_GiftBoxPanel"), -1);
    fs::remove_all(dir);
}

TEST(PanelRun, TheLevelWinPanelPaysAndMovesOnToTheNextLevel) {
    fs::path dir = TempDir("win");
    // The skin bar stops short on a first start: "继续", then the plain take under the video.
    GameRun run = RunGame("--level 2 --seconds 16 --tap 0.5,0.75@3 --panel GameWinsPanel:heaven@4 --tap 0.5,0.6@6"
                          " --tap 0.5,0.672@8.5",
                          dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    EXPECT_EQ(StoredInt(dir, "LEVEL"), 2);
    EXPECT_EQ(StoredInt(dir, "SceneIndex"), 3);
    EXPECT_EQ(StoredInt(dir, "ShowBuildSceneCount"), 1);
    EXPECT_EQ(StoredInt(dir, "AngelCoin"), 100);  // nothing was earned before the panel opened
    std::vector<std::string> scenes = run.report["scenes"];
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes.back(), "Player Game Scene");
    EXPECT_EQ(scenes[scenes.size() - 2], "LoadingScene");
    fs::remove_all(dir);
}

TEST(PanelRun, BadPanelRequestsAreRefused) {
    fs::path dir = TempDir("panel-flags");
    for (const char* bad : {"--panel Nowhere@1", "--panel GiftBoxPanel:evil@1", "--panel GameOverPanel:now@1",
                            "--panel GiftBoxPanel", "--panel GiftBoxPanel@soon"}) {
        GameRun r = RunGame(std::string(bad) + " --frames 1", dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--panel"), std::string::npos) << bad << ": " << r.output;
    }
    fs::remove_all(dir);
}

}  // namespace
