// The player bot through the real command: on every shipped level it steers the run to the
// destiny it is asked for, and the level ends on the win panel with that destiny.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

void ExpectEveryLevelEndsIn(const std::string& policy) {
    for (int k = 0; k <= 9; ++k) {
        SCOPED_TRACE(policy + " on level " + std::to_string(k));
        auto dir = TempDir("autoplay-" + policy + std::to_string(k));
        GameRun run = RunGame("--level " + std::to_string(k) + " --autoplay=" + policy + " --seconds 120", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(run.report.is_object());
        EXPECT_EQ(run.report["errors"], 0);
        const auto& levels = run.report["levels"];
        ASSERT_FALSE(levels.empty()) << "no level ended";
        const auto& first = levels[0];
        EXPECT_EQ(first["destiny"], policy) << first.dump();
        // A level the panel paid: the destiny's coins times the multiple came on top of the gains.
        const int gained = first[policy == "heaven" ? "angel_coins" : "devil_coins"];
        EXPECT_EQ(first["reward"], gained * first["multiple"].get<int>()) << first.dump();
        EXPECT_EQ(first["next_scene"], "Player Game Scene");
    }
}

TEST(AutoplayRun, TheBotReachesHeavenOnEveryLevel) { ExpectEveryLevelEndsIn("heaven"); }

// A Hell-bound bot must hold its score at 50 or more over every cloud bridge and drop below
// 50 after the last one, past the question figures it cannot plan for.
TEST(AutoplayRun, TheBotReachesHellOnEveryLevel) { ExpectEveryLevelEndsIn("hell"); }

// A random player changes its wish at every choice, yet never at the cost of a fall: each
// level still ends on its win panel, whatever the seed.
TEST(AutoplayRun, ARandomBotEndsEveryLevelWithoutAFall) {
    for (int seed : {3, 4, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto dir = TempDir("autoplay-random" + std::to_string(seed));
        GameRun run = RunGame("--autoplay=random --seed " + std::to_string(seed) + " --seconds 300", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"], 0);
        const auto& levels = run.report["levels"];
        ASSERT_GE(levels.size(), 4u) << levels.dump();
        for (const auto& e : levels) EXPECT_TRUE(e["destiny"].is_string()) << "the runner fell: " << e.dump();
    }
}

TEST(AutoplayRun, AnUnknownPolicyIsRefused) {
    auto dir = TempDir("autoplay-bad");
    GameRun run = RunGame("--autoplay=sideways --frames 1", dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--autoplay takes target, heaven, hell or random"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The playthrough a player would make from a fresh install: fifteen levels or more in a row,
// every one ended on its win panel and paid as the panel says, the first visit to Heaven after
// the third level, and a second run on the same data folder that starts where the first
// stopped, with the coins and the level the first one saved.
TEST(AutoplayRun, AFreshInstallPlaysFifteenLevelsAndASecondRunGoesOn) {
    auto dir = TempDir("autoplay-playthrough");
    GameRun first = RunGame("--autoplay --seconds 900", dir);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(first.report.is_object());
    EXPECT_EQ(first.report["errors"], 0);
    EXPECT_TRUE(first.report["log_errors"].empty()) << first.report["log_errors"].dump();
    const auto& levels = first.report["levels"];
    ASSERT_GE(levels.size(), 15u) << levels.dump();
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& e = levels[i];
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e["level"], static_cast<int>(i) + 1) << "levels in a row, none replayed";
        EXPECT_EQ(e["result"], "win") << "the default bot steers for the role's own destiny";
        ASSERT_TRUE(e["destiny"].is_string()) << "the runner fell";
        const int gained = e[e["destiny"] == "heaven" ? "angel_coins" : "devil_coins"];
        EXPECT_EQ(e["reward"], gained * e["multiple"].get<int>());
    }
    EXPECT_EQ(levels[2]["next_scene"], "Heaven Game Scene");

    // What the first run saved is what the second starts from.
    const auto saved = e2e::ReadPrefValues(dir);
    ASSERT_TRUE(saved.contains("AngelCoin") && saved.contains("DevilCoin") && saved.contains("LEVEL")) << saved.dump();
    GameRun second = RunGame("--autoplay --seconds 120", dir);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.report["errors"], 0);
    const auto& player = second.report["player"];
    EXPECT_EQ(player["angel_coins"], saved["AngelCoin"]);
    EXPECT_EQ(player["devil_coins"], saved["DevilCoin"]);
    EXPECT_EQ(player["level"], saved["LEVEL"]);
    const auto& more = second.report["levels"];
    ASSERT_FALSE(more.empty());
    EXPECT_EQ(more[0]["level"], levels.back()["level"].get<int>() + 1) << more[0].dump();
}

}  // namespace
