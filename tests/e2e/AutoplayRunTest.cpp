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

TEST(AutoplayRun, AnUnknownPolicyIsRefused) {
    auto dir = TempDir("autoplay-bad");
    GameRun run = RunGame("--autoplay=sideways --frames 1", dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--autoplay takes target, heaven, hell or random"), std::string::npos) << run.output;
}

}  // namespace
