// A level played by a scripted finger through the real command: the run block of the report,
// the steering of `--drag`, and the refusal of drags the command cannot read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

TEST(Run, BadDragsAreRefused) {
    fs::path dir = TempDir("baddrag");
    // Quoted: the command line goes through a shell, which would take '>' for a redirection.
    for (const char* bad : {"--drag '0.5,0.7'", "--drag '0.5,0.7>0.3,0.7'", "--drag '0.5,0.7@3'", "--drag '0.5>0.3,0.7@3'",
                            "--drag '1.5,0.7>0.3,0.7@3'", "--drag '0.5,0.7>0.3,0.7@x'", "--drag '0.5,0.7>0.3,0.7@3+0'",
                            "--drag '0.5,0.7>0.3,0.7@3+y'"}) {
        GameRun r = RunGame(bad, dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("--drag needs"), std::string::npos) << bad << ": " << r.output;
    }
    fs::remove_all(dir);
}

// The first level with the first touch and two drags: the runner runs far down the road, its
// fraction moves with what it meets, and the report says so without an error.
TEST(Run, AScriptedFingerPlaysTheFirstLevelAndTheReportTellsTheRun) {
    fs::path dir = TempDir("run");
    GameRun run = RunGame("--level 0 --seconds 14 --tap 0.5,0.75@3 --drag '0.5,0.7>0.3,0.7@6' --drag '0.3,0.7>0.7,0.7@9+0.5'", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    ASSERT_TRUE(run.report.contains("run")) << run.report.dump(2);
    const auto& r = run.report["run"];
    for (const char* key : {"state", "fraction", "start_fraction", "distance", "doors", "angel_coins", "devil_coins", "failed"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_GT(r["distance"].get<double>(), 60) << "eleven seconds at 12 units a second, less the figures' stops";
    EXPECT_FALSE(r["doors"].empty()) << "the first doors are passed";
    EXPECT_GT(r["angel_coins"].get<int>() + r["devil_coins"].get<int>(), 0) << "the wings on the way paid";
    for (const auto& door : r["doors"]) {
        EXPECT_TRUE(door["name"].is_string());
        EXPECT_TRUE(door["side"] == "good" || door["side"] == "bad") << door.dump();
    }

    // A drag to the left and one to the right: the runner ends up on that side of the road.
    for (const bool left : {true, false}) {
        fs::path side = TempDir(left ? "left" : "right");
        GameRun steered = RunGame(std::string("--level 0 --seconds 5 --tap 0.5,0.75@3 --drag '0.5,0.7>") +
                                      (left ? "0.1" : "0.9") + ",0.7@4+0.5'",
                                  side);
        ASSERT_EQ(steered.exitCode, 0) << steered.output;
        const double x = steered.report["run"]["position"][0].get<double>();
        if (left) EXPECT_LT(x, -1);
        else EXPECT_GT(x, 1);
        EXPECT_LE(std::abs(x), 4.5 + 1e-3) << "inside the road";
        fs::remove_all(side);
    }

    // Before the first touch the runner has not moved.
    fs::path idle = TempDir("idle");
    GameRun still = RunGame("--level 0 --seconds 2", idle);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    EXPECT_EQ(still.report["run"]["state"], "等待");
    EXPECT_LT(still.report["run"]["distance"].get<double>(), 0.01);
    fs::remove_all(dir);
    fs::remove_all(idle);
}

// The same level and the same finger at three frame times: the runner ends up in the same
// place, having passed the same doors at the same game times, within a frame of the coarsest
// run. (The score is not compared: a question figure draws from the engine's one random
// generator, which effects also draw from once a frame, so its draw depends on the frame count.)
TEST(Run, TheRunIsTheSameAtAnyFrameTime) {
    const std::string flags = "--level 1 --seconds 16 --tap 0.5,0.75@3 --drag '0.5,0.7>0.3,0.7@6' --drag '0.3,0.7>0.7,0.7@9'";
    std::vector<nlohmann::json> runs;
    for (const char* dt : {"0.016", "0.008", "0.033"}) {
        fs::path dir = TempDir(std::string("dt") + dt);
        GameRun run = RunGame(flags + " --fixed-dt " + dt, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        runs.push_back(run.report["run"]);
        fs::remove_all(dir);
    }
    const auto& reference = runs[0];
    for (size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(i == 1 ? "0.008 s frames" : "0.033 s frames");
        const auto& r = runs[i];
        for (int axis = 0; axis < 3; axis += 2)
            EXPECT_NEAR(r["position"][axis].get<double>(), reference["position"][axis].get<double>(), 12 * 0.034) << axis;
        ASSERT_EQ(r["doors"].size(), reference["doors"].size()) << r["doors"].dump() << reference["doors"].dump();
        for (size_t d = 0; d < r["doors"].size(); ++d) {
            EXPECT_EQ(r["doors"][d]["name"], reference["doors"][d]["name"]);
            EXPECT_NEAR(r["doors"][d]["time"].get<double>(), reference["doors"][d]["time"].get<double>(), 0.034);
        }
    }
}

// Every level from the first touch to well past its end with a finger that keeps weaving:
// whatever it meets, nothing fails.
TEST(Run, EveryLevelPlaysThroughAScriptedDragListWithoutAnError) {
    std::string drags;
    for (int i = 0; i < 14; ++i) {
        const char* way = i % 2 == 0 ? "0.5,0.7>0.25,0.7" : "0.25,0.7>0.75,0.7";
        drags += " --drag '" + std::string(way) + "@" + std::to_string(4 + 3 * i) + "+0.4'";
    }
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        fs::path dir = TempDir("through" + std::to_string(level));
        GameRun run = RunGame("--level " + std::to_string(level) + " --seconds 50 --tap 0.5,0.75@3" + drags, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        EXPECT_GT(run.report["run"]["distance"].get<double>(), 60) << "far down the road, or off it";
        fs::remove_all(dir);
    }
}

}  // namespace
