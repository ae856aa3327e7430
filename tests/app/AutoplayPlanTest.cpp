// The bot's road plan: given the fraction now, the choices ahead and the places where the
// fraction must be right, what each choice is planned to take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace {

using Cluster = app::AutoPlayer::Cluster;
using Checkpoint = app::AutoPlayer::Checkpoint;

Cluster Pair(float at, int up, int down) { return {at, up, down, false, 0}; }
// The sign of the value picks the slot and the other slot stays 0, so -3 becomes up 0 and down -3.
Cluster Aside(float at, int value) { return {at, value > 0 ? value : 0, value < 0 ? value : 0, true, 0}; }

struct PlanCase {
    std::string name;
    int fraction;
    bool heaven;
    std::vector<Cluster> clusters;
    std::vector<Checkpoint> checkpoints;
    std::vector<int> planned;
};

TEST(AutoplayPlan, EveryChoiceKeepsTheRunnerAliveAndEndsOnTheWishedSide) {
    // A checkpoint's flag says which side of 50 is needed there: true wants 50 or more, false
    // wants less. So 40 + 10 = 50 crosses the bridge in the first case, while 45 + 5 = 50 is too
    // high in the fifth and -5 is planned. In the sixth, 52 - 3 = 49 would miss the bridge, so the
    // thing is left at 0.
    const std::vector<PlanCase> cases = {
        {"hell: rises to cross the bridge, then falls", 40, false,
         {Pair(10, 10, -10), Pair(50, 10, -10)}, {{30, true}}, {10, -10}},
        {"hell: crosses the bridge just above 50, no higher", 60, false,
         {Pair(10, 1, -1), Pair(20, 1, -1), Pair(50, 10, -10)}, {{30, true}}, {-1, -1, -10}},
        {"hell with no bridge: straight down", 60, false, {Pair(10, 10, -10), Pair(20, 15, -15)}, {}, {-10, -15}},
        {"heaven: straight up, a bridge changes nothing", 40, true,
         {Pair(10, 10, -10), Pair(50, 10, -10)}, {{30, true}}, {10, 10}},
        {"no cliff jump at exactly 50, even for the wrong ending", 45, true, {Pair(10, 5, -5)}, {{20, false}}, {-5}},
        {"a thing to one side is left when taking it drops the runner off the bridge", 52, false,
         {Aside(10, -3), Pair(50, 1, -1)}, {{30, true}}, {0, -1}},
        {"a bridge out of reach: the least bad way, no fall planned before it", 20, false,
         {Pair(10, 10, -10)}, {{30, true}}, {10}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Plan writes its answers into the clusters it is given, so it gets a copy and the case
        // table stays const.
        std::vector<Cluster> clusters = c.clusters;
        std::vector<std::array<int, 101>> scratch;
        app::AutoPlayer::Plan(c.fraction, c.heaven, clusters, c.checkpoints, scratch);
        // Stops the case here if the lengths differ, since the loop below indexes both lists with
        // one counter.
        ASSERT_EQ(clusters.size(), c.planned.size());
        for (size_t i = 0; i < clusters.size(); ++i) EXPECT_EQ(clusters[i].planned, c.planned[i]) << "choice " << i;
    }
}

}  // namespace
