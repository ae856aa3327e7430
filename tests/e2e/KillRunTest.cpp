// The real command killed with SIGKILL at random moments of its start-up and play: after every
// kill each data file reads whole and what an earlier, finished run saved is still there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "GameRun.h"
#include "engine/prefs/Prefs.h"
#include "game/build/BuildDataModel.h"

namespace {

using namespace e2e;

// Reads in binary so the decoders see the exact bytes on disk; a file that can't be opened comes
// back as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each round runs on the same data folder, so a start also has to cope with what the kill before
// it left behind.
TEST(KillRun, EveryDataFileReadsAfterAKillAtAnyMomentAndFinishedSavesStay) {
    const fs::path dir = TempDir("kill");
    const fs::path data = dir / "data";
    // A finished run: the chosen level is saved.
    GameRun finished = RunGame("--level 3 --seconds 2", dir);
    ASSERT_EQ(finished.exitCode, 0) << finished.output;
    // Times a full run with the same --seconds 20 as the children below, so the kill delays scale
    // with the machine's speed.
    const auto wallStart = std::chrono::steady_clock::now();
    GameRun timed = RunGame("--seconds 20", dir);
    ASSERT_EQ(timed.exitCode, 0) << timed.output;
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wallStart);

    std::mt19937 random(7);
    const int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Forks and execs directly instead of using RunGame, so the pid that gets SIGKILL is the
        // game itself and not a shell around it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string dataDir = data.string();
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(DESTINY_BINARY, DESTINY_BINARY, "--headless", "--seconds", "20", "--data-dir", dataDir.c_str(),
                    static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit ends the child without running the test
            // process's exit handlers or flushing its copied buffers.
            _exit(127);
        }
        // The delay runs from 0 to 1.2 times the measured time: a 2,000,000 µs run gives up to
        // 2,400,000 µs, so some kills may come after the game has ended. The pid stays valid until
        // waitpid reaps it.
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, static_cast<long>(wall.count()) * 12 / 10)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the process is gone, so nothing it does can change the files while they are
        // read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto prefs = engine::Prefs::Decode(ReadAll(data / engine::Prefs::kFileName));
        ASSERT_TRUE(prefs.wholeFileProblem.empty()) << prefs.wholeFileProblem;
        ASSERT_TRUE(prefs.problems.empty()) << prefs.problems.front();
        auto scene = prefs.values.find("SceneIndex");
        ASSERT_NE(scene, prefs.values.end()) << "the finished run's level was lost";
        EXPECT_EQ(std::get<std::int32_t>(scene->second), 3);

        const fs::path copy = data / game::BuildDataModel::kFolderName / game::BuildDataModel::kFileName;
        if (fs::exists(copy)) {
            auto decoded = game::BuildDataModel::DecodeCopy(ReadAll(copy), nullptr, "copy");
            EXPECT_TRUE(decoded.problem.empty()) << decoded.problem;
            EXPECT_TRUE(decoded.lost.empty()) << decoded.lost.front();
        }
        // A missing file gives no lines and passes; getline also returns a last line without its
        // newline, so a half-written event fails the parse.
        std::istringstream events(ReadAll(data / "events.jsonl"));
        std::string line;
        while (std::getline(events, line))
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    // The game starts cleanly on what the kills left.
    GameRun after = RunGame("--seconds 2", dir);
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_EQ(after.report["errors"], 0) << after.report["log_errors"].dump();
    EXPECT_EQ(after.report["player"]["scene_index"], 3);
    fs::remove_all(dir);
}

}  // namespace
