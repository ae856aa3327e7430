// Saves survive a kill at any moment: a child process plays a save-heavy loop with the game's
// own models (a level won with its coins, a skin picked, an item built, the store flushed) and
// is killed with SIGKILL at random moments; after every kill every data file reads whole and
// nothing the child had finished saving is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/AppState.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using game::BuildDataModel;
using game::GameDataModel;

constexpr const char* kStepKey = "DurabilityStep";

int BuiltCount(const game::BuildSceneData& data) {
    int n = 0;
    for (const auto* place : {&data.heavenUpgrades, &data.hellUpgrades})
        for (const auto& [key, items] : *place)
            for (const auto& item : items) n += item.isUnlock ? 1 : 0;
    return n;
}

// What a child says after each step whose saves have all returned.
struct Finished {
    int step = 0;
    int built = 0;  // items built in the build copy, as saved
};

// The child: goes on from the last step the files hold; writes a Finished of step 0 once its
// models have loaded, then one after every step. Never returns.
[[noreturn]] void SaveHeavyLoop(const std::string& dataDir, int done) {
    engine::Log::SetConsoleEnabled(false);
    game::ResetAppState();  // a fresh app, whatever the test process ran before
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.resourcesDir = DESTINY_RESOURCES_DIR;
    engine::Engine engine(config);
    auto* data = game::ModelManager::GetModel<GameDataModel>();
    auto* build = game::ModelManager::GetModel<BuildDataModel>();
    const Finished ready;
    if (::write(done, &ready, sizeof ready) != sizeof ready) _exit(4);
    for (int step = PlayerPrefs::GetInt(kStepKey, 0) + 1; step < 1000000; ++step) {
        // A level won: the level moves on and its coins are saved.
        GameDataModel::SetLevelNnmber(step + 1);
        data->SetAngelCoin(100 + 10 * step);
        data->SetDevilCoin(100 + 3 * step);
        // A skin picked.
        data->angelAndDevilData.UnlockItem(step % data->angelAndDevilData.itemCount);
        data->SaveData();
        PlayerPrefs::SetInt(kStepKey, step);
        PlayerPrefs::Save();
        // A build: the next unbuilt item of either place.
        bool built = false;
        for (auto* place : {&build->buildSceneData.heavenUpgrades, &build->buildSceneData.hellUpgrades})
            for (auto& [key, items] : *place)
                for (auto& item : items)
                    if (!built && !item.isUnlock) built = item.isUnlock = true;
        if (built && !build->SaveData()) _exit(3);
        const Finished finished{step, BuiltCount(build->buildSceneData)};
        if (::write(done, &finished, sizeof finished) != sizeof finished) _exit(4);
    }
    _exit(0);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Durability, KilledAtRandomMomentsOfASaveHeavyRunEveryFileReadsAndNothingFinishedIsLost) {
    const std::string dataDir = testing_support::MakeTempDir("durability");
    std::mt19937 random(20261224);
    int finished = 0;   // the last step a child said it had saved
    int finishedBuilds = 0;  // and the built items it had saved by then
    int kills = 0, midStep = 0;
    const int kKills = 40;
    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveHeavyLoop(dataDir, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Half the kills fall anywhere from the start, reading and first writes included; the
        // others into the loop, after the child has finished at least one step of this round,
        // however slow the machine or the build (sanitizer builds under a full test run are).
        Finished said;
        if (round % 2) {
            do {
                if (::read(pipeFds[0], &said, sizeof said) != sizeof said) FAIL() << "the child did not start";
                if (said.step != 0) {
                    finished = said.step;
                    finishedBuilds = said.built;
                }
            } while (said.step == 0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        ++kills;
        while (::read(pipeFds[0], &said, sizeof said) == sizeof said) {
            if (said.step == 0) continue;  // ready
            finished = said.step;
            finishedBuilds = said.built;
        }
        ::close(pipeFds[0]);

        SCOPED_TRACE("after kill " + std::to_string(kills) + ", " + std::to_string(finished) + " steps finished");
        // The store reads whole, and as one moment: every value of the same step.
        const fs::path prefsFile = fs::path(dataDir) / engine::Prefs::kFileName;
        if (!fs::exists(prefsFile)) {
            ASSERT_EQ(finished, 0);
            continue;
        }
        const engine::Prefs::Decoded prefs = engine::Prefs::Decode(ReadAll(prefsFile));
        ASSERT_TRUE(prefs.wholeFileProblem.empty()) << prefs.wholeFileProblem;
        ASSERT_TRUE(prefs.problems.empty()) << prefs.problems.front();
        auto intOf = [&](const char* key) {
            auto it = prefs.values.find(key);
            return it == prefs.values.end() ? -1 : std::get<std::int32_t>(it->second);
        };
        const int saved = std::max(intOf(kStepKey), 0);
        EXPECT_GE(saved, finished) << "a finished step was lost";
        midStep += saved > finished;  // killed after the store's save, before the step ended
        if (saved > 0) {
            EXPECT_EQ(intOf("LEVEL"), saved + 1);
            EXPECT_EQ(intOf("AngelCoin"), 100 + 10 * saved);
            EXPECT_EQ(intOf("DevilCoin"), 100 + 3 * saved);
            EXPECT_EQ(intOf("SelectItems_Index"), saved % 4);
        }
        // The build copy reads whole and holds every build a finished step made.
        const fs::path copy = fs::path(dataDir) / BuildDataModel::kFolderName / BuildDataModel::kFileName;
        if (!fs::exists(copy)) {
            ASSERT_EQ(finished, 0);
            continue;
        }
        auto decoded = BuildDataModel::DecodeCopy(ReadAll(copy), nullptr, "copy");
        ASSERT_TRUE(decoded.problem.empty()) << decoded.problem;
        ASSERT_TRUE(decoded.lost.empty()) << decoded.lost.front();
        EXPECT_GE(BuiltCount(decoded.data), finishedBuilds) << "a finished build was lost";
        EXPECT_LE(BuiltCount(decoded.data), saved) << "one build per step at most";
    }
    EXPECT_GE(finished, kKills / 2) << "the children got far enough to be killed while saving";
    RecordProperty("steps", finished);
    RecordProperty("killed_mid_step", midStep);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

}  // namespace
