// --record and --replay through the real command: a replayed run follows the recorded one
// exactly (report, saved data, even its own recording), whatever input and frame times the
// recording holds, and a damaged recording is named with its line and replayed as far as it
// goes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// What a replay must give back: the game's own results, not the machine's timings.
void ExpectSameGame(const GameRun& recorded, const GameRun& replayed, const fs::path& recordedDir, const fs::path& replayedDir) {
    for (const char* key : {"run", "levels", "frames", "game_seconds", "scenes", "level", "errors"})
        EXPECT_EQ(replayed.report[key], recorded.report[key]) << key;
    EXPECT_EQ(e2e::ReadPrefValues(replayedDir), e2e::ReadPrefValues(recordedDir)) << "the saved coins and progress";
}

struct RecordCase {
    const char* name;
    std::string flags;
    std::function<void(const GameRun&)> check;  // that the recorded run did what the case is about
};

TEST(ReplayRun, AReplayedRunGivesTheRecordedReportAndSavedData) {
    const std::string finger = " --tap 0.5,0.8@1 --drag '0.5,0.7>0.25,0.7@3+0.4' --drag '0.5,0.7>0.8,0.7@6+0.4'";
    const std::vector<RecordCase> cases = {
        {"taps and drags", "--level 1 --seconds 12" + finger,
         [](const GameRun& r) { EXPECT_FALSE(r.report["run"]["doors"].empty()) << r.report["run"].dump(); }},
        {"the bot", "--autoplay --seconds 60",
         [](const GameRun& r) { EXPECT_FALSE(r.report["levels"].empty()) << "the bot finished no level"; }},
        // The replay is given no --fixed-dt: the recording's frame time is the one that counts.
        {"a long frame time", "--fixed-dt 0.033 --level 1 --seconds 12" + finger,
         [](const GameRun& r) { EXPECT_NEAR(r.report["game_seconds"].get<double>() / r.report["frames"].get<double>(), 0.033, 1e-9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = TempDir(std::string("record-") + c.name[0] + c.name[2]);
        fs::path recordedDir = dir / "recorded", replayedDir = dir / "replayed";
        fs::create_directories(recordedDir);
        fs::create_directories(replayedDir);
        fs::path recording = dir / "run.jsonl", again = dir / "again.jsonl";
        GameRun recorded = RunGame(c.flags + " --record '" + recording.string() + "'", recordedDir);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        c.check(recorded);
        ASSERT_NE(ReadText(recording).find("\"in\":"), std::string::npos) << "no input was recorded";

        // From a fresh data folder, as the recorded run started; recorded once more on the way.
        GameRun replayed = RunGame("--replay '" + recording.string() + "' --record '" + again.string() + "'", replayedDir);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        ExpectSameGame(recorded, replayed, recordedDir, replayedDir);
        EXPECT_EQ(ReadText(again), ReadText(recording)) << "the replay was fed other input than the recording's";
    }
}

// A player's bug happens on their save: the recording carries the progress the run started
// from, and a replay into an empty data folder starts from it.
TEST(ReplayRun, ARecordingCarriesTheProgressItStartedFrom) {
    auto dir = TempDir("record-progress");
    fs::path player = dir / "player", fresh = dir / "fresh";
    fs::create_directories(player);
    fs::create_directories(fresh);
    GameRun earlier = RunGame("--autoplay --seconds 60", player);
    ASSERT_EQ(earlier.exitCode, 0) << earlier.output;
    ASSERT_FALSE(earlier.report["levels"].empty());

    fs::path recording = dir / "run.jsonl";
    GameRun recorded = RunGame("--seconds 10 --tap 0.5,0.8@1 --drag '0.5,0.7>0.3,0.7@3+0.4' --record '" + recording.string() + "'",
                               player);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_NE(recorded.report["player"], earlier.report["player"]) << "the second run did not start from the first's progress";

    GameRun replayed = RunGame("--replay '" + recording.string() + "'", fresh);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.report["player"], recorded.report["player"]);
    ExpectSameGame(recorded, replayed, player, fresh);

    // Into a folder with progress of its own the replay writes nothing over it, and says so.
    GameRun over = RunGame("--replay '" + recording.string() + "' --frames 1", player);
    EXPECT_EQ(over.exitCode, 0) << over.output;
    EXPECT_NE(over.output.find("holds progress of its own, kept as it is"), std::string::npos) << over.output;
    EXPECT_NE(over.report["player"], recorded.report["player"]);
}

// A recording comes from someone else's machine: its file names stay inside the data folder.
TEST(ReplayRun, ARecordingsDataFilesStayInsideTheDataFolder) {
    auto dir = TempDir("replay-escape");
    const std::string outside = (dir / "outside.txt").string();
    WriteText(dir / "r.jsonl", "{\"recording\":1,\"seed\":7,\"size\":[540,960],\"dt\":0.02,\"data\":{\"../outside.txt\":\"x\",\"" +
                                   outside + "\":\"x\",\"sub/../../outside.txt\":\"x\",\"ConfigFolder/kept.txt\":\"y\"}}\n{\"end\":2}\n");
    GameRun run = RunGame("--replay '" + (dir / "r.jsonl").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(dir / "outside.txt"));
    EXPECT_NE(run.output.find("is not a plain name inside the data folder"), std::string::npos) << run.output;
    EXPECT_EQ(ReadText(dir / "data" / "ConfigFolder" / "kept.txt"), "y");
}

// A window's frames each last what the machine took; the replay runs headless on those times.
TEST(ReplayRun, ARecordingMadeInTheWindowReplaysHeadless) {
    auto dir = TempDir("record-window");
    fs::path recording = dir / "window.jsonl";
    fs::create_directories(dir / "replayed");
    GameRun windowed = e2e::RunWindowed("env SDL_VIDEODRIVER=offscreen",
                                        "--level 1 --seconds 5 --tap 0.5,0.8@1 --drag '0.5,0.7>0.3,0.7@2.5+0.4' --report '" +
                                            (dir / "window-report.json").string() + "' --record '" + recording.string() + "'",
                                        dir);
    if (windowed.output.find("add --headless to run without a window") != std::string::npos)
        GTEST_SKIP() << "no window on this machine: " << windowed.output;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    std::ifstream reportFile(dir / "window-report.json");
    windowed.report = nlohmann::json::parse(reportFile, nullptr, false);
    ASSERT_TRUE(windowed.report.is_object());
    // Wall-clock frame times: nearly every frame has a line of its own.
    EXPECT_GT(Lines(ReadText(recording)).size(), windowed.report["frames"].get<size_t>() / 2);

    GameRun replayed = RunGame("--replay '" + recording.string() + "'", dir / "replayed");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ExpectSameGame(windowed, replayed, dir, dir / "replayed");

    // Drawn offscreen for a picture, it still plays to the recording's end, not to the picture.
    fs::create_directories(dir / "pictured");
    GameRun pictured = RunGame("--replay '" + recording.string() + "' --screenshot '" + (dir / "shot.png").string() + "@1'",
                               dir / "pictured");
    ASSERT_EQ(pictured.exitCode, 0) << pictured.output;
    ExpectSameGame(windowed, pictured, dir, dir / "pictured");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST(ReplayRun, EveryFrameRunsForItsRecordedTime) {
    auto dir = TempDir("replay-times");
    // Ten frames of 50 ms, then ten of the header's 10 ms.
    std::string text = "{\"recording\":1,\"seed\":7,\"size\":[540,960],\"dt\":0.01,\"flags\":[]}\n";
    for (int f = 0; f < 10; ++f) text += "{\"f\":" + std::to_string(f) + ",\"dt\":0.05}\n";
    text += "{\"end\":20}\n";
    WriteText(dir / "times.jsonl", text);
    GameRun run = RunGame("--replay '" + (dir / "times.jsonl").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["frames"], 20);
    EXPECT_NEAR(run.report["game_seconds"].get<double>(), 10 * 0.05 + 10 * 0.01, 1e-9);
}

// A frame line's frame with other events.
std::string WithEvents(const std::string& frameLine, const std::string& events) {
    return "{\"f\":" + std::to_string(nlohmann::json::parse(frameLine)["f"].get<long>()) + ",\"in\":" + events + "}";
}

// Stray bytes typed in a run are written as U+FFFD, which can make a piece of text longer than
// one input event holds: the replay types it in pieces, cut between characters, not an error.
TEST(ReplayRun, TypedTextLongerThanOneEventIsTypedInPieces) {
    auto dir = TempDir("replay-text");
    std::string e20;
    for (int i = 0; i < 20; ++i) e20 += "\xc3\xa9";  // 40 bytes
    WriteText(dir / "text.jsonl", "{\"recording\":1,\"seed\":7,\"size\":[540,960],\"dt\":0.02}\n{\"f\":1,\"in\":[[\"x\",\"" +
                                      e20 + "\"]]}\n{\"end\":3}\n");
    GameRun run = RunGame("--replay '" + (dir / "text.jsonl").string() + "' --record '" + (dir / "again.jsonl").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = Lines(ReadText(dir / "again.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["in"],
              nlohmann::json::parse("[[\"x\",\"" + e20.substr(0, 30) + "\"],[\"x\",\"" + e20.substr(30) + "\"]]"));
}

struct DamageCase {
    const char* name;
    std::function<std::string(std::vector<std::string>)> damage;  // the recording's lines -> the file
    int exitCode;
    std::string message;
    long frames;  // frames replayed; -1 for a file refused before any
};

TEST(ReplayRun, ADamagedRecordingIsNamedWithItsLineAndReplayedAsFarAsItGoes) {
    auto dir = TempDir("replay-damaged");
    fs::path recording = dir / "good.jsonl";
    fs::create_directories(dir / "recorded");
    GameRun recorded = RunGame("--level 1 --seconds 8 --tap 0.5,0.8@1 --drag '0.5,0.7>0.3,0.7@3+0.4' --record '" +
                                   recording.string() + "'",
                               dir / "recorded");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const auto lines = Lines(ReadText(recording));
    ASSERT_GT(lines.size(), 8u);
    // The frame of line `n` (1-based), from its {"f":N,...}.
    auto frameOf = [&](size_t n) { return nlohmann::json::parse(lines[n - 1])["f"].get<long>(); };

    const std::vector<DamageCase> cases = {
        {"cut in the middle of a line",
         [](auto l) { return Joined({l.begin(), l.begin() + 5}) + l[5].substr(0, l[5].size() / 2); }, 1,
         "line 6: ", frameOf(5) + 1},
        {"cut after a whole line", [](auto l) { return Joined({l.begin(), l.begin() + 5}); }, 1,
         "line 6: the recording ends without its end line", frameOf(5) + 1},
        {"an unknown event", [](auto l) { l[3] = WithEvents(l[3], "[[\"q\",1]]"); return Joined(l); },
         1, "line 4: unknown event kind 'q'", frameOf(3) + 1},
        {"a position that is not a number", [](auto l) { l[2] = WithEvents(l[2], "[[\"b\",0,1,\"left\",4]]"); return Joined(l); },
         1, "line 3: event", frameOf(2) + 1},
        {"frames out of order", [](auto l) { std::swap(l[3], l[4]); return Joined(l); }, 1,
         "line 5: frame", frameOf(5) + 1},
        {"a stray byte", [](auto l) { l[2].insert(3, "\xff"); return Joined(l); }, 1, "line 3: ", frameOf(2) + 1},
        {"a header that is not JSON", [](auto l) { l[0] = "recording 1"; return Joined(l); }, 2, "line 1: ", -1},
        {"a later format", [](auto l) { l[0] = "{\"recording\":99,\"seed\":1,\"size\":[540,960],\"dt\":0.02}"; return Joined(l); },
         2, "recording format 99 is not the 1 this game reads", -1},
        {"a flag a recording does not keep", [](auto l) {
             l[0] = "{\"recording\":1,\"seed\":1,\"size\":[540,960],\"dt\":0.02,\"flags\":[\"--data-dir\",\"/\"]}";
             return Joined(l); },
         2, "the header's flag --data-dir is not one a recording keeps", -1},
        {"an empty file", [](auto) { return std::string(); }, 2, "holds no recording", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path damaged = dir / "damaged.jsonl";
        WriteText(damaged, c.damage(lines));
        fs::remove_all(dir / "data");
        fs::remove(dir / "report.json");
        GameRun run = RunGame("--replay '" + damaged.string() + "'", dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        if (c.frames < 0) continue;
        ASSERT_TRUE(run.report.is_object()) << "a partial replay still reports what it played";
        EXPECT_EQ(run.report["frames"], c.frames);
    }

    GameRun missing = RunGame("--replay '" + (dir / "none.jsonl").string() + "'", dir);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot read the recording"), std::string::npos) << missing.output;
    GameRun mixed = RunGame("--replay '" + recording.string() + "' --tap 0.5,0.5@1", dir);
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.output.find("--replay plays the recorded input"), std::string::npos) << mixed.output;
}

// A window stopped for longer than a second (dragged, paused in a debugger, a loaded machine)
// gives the game at most a second of it: the recording holds the frame time the game ran, and
// replays, rather than a frame time the replay refuses.
TEST(ReplayRun, AWindowStalledForSecondsStillRecordsAReplayableRun) {
    auto dir = TempDir("record-stalled");
    const fs::path recording = dir / "stalled.jsonl";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string data = (dir / "stalled-data").string(), file = recording.string();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(DESTINY_BINARY, DESTINY_BINARY, "--level", "1", "--seconds", "4", "--data-dir", data.c_str(), "--record",
                file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Stopped once it is playing (its frames are being recorded), not while it starts up.
    for (int i = 0; i < 200 && Lines(ReadText(recording)).size() < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    ::kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the windowed run did not end by itself";
    if (WEXITSTATUS(status) == 1 && !fs::exists(recording)) GTEST_SKIP() << "no window on this machine";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    double longest = 0;
    for (const std::string& line : Lines(ReadText(recording))) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("dt")) longest = std::max(longest, j["dt"].get<double>());
    }
    EXPECT_LE(longest, 1.0);
    EXPECT_GT(longest, 0.5) << "the stall did not reach the recording: the test proves nothing";
    GameRun replayed = RunGame("--replay '" + recording.string() + "'", dir);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
}

// Each line is on disk as soon as its frame is: a run killed mid-play leaves a recording that
// replays up to the kill.
TEST(ReplayRun, ARunKilledMidPlayLeavesARecordingThatReplaysToTheKill) {
    auto dir = TempDir("record-killed");
    const fs::path recording = dir / "killed.jsonl", again = dir / "again.jsonl";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string data = (dir / "killed-data").string(), file = recording.string();
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(DESTINY_BINARY, DESTINY_BINARY, "--headless", "--autoplay", "--seconds", "900", "--data-dir", data.c_str(),
                "--record", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the bot has played a while (or 30 s have gone).
    for (int i = 0; i < 300 && Lines(ReadText(recording)).size() < 400; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

    // The whole lines the kill left; a line it cut short is dropped by the replay.
    const std::string text = ReadText(recording);
    std::vector<std::string> whole = Lines(text.substr(0, text.rfind('\n') + 1));
    ASSERT_GE(whole.size(), 400u);
    const long lastFrame = nlohmann::json::parse(whole.back())["f"].get<long>();

    GameRun replayed = RunGame("--replay '" + recording.string() + "' --record '" + again.string() + "'", dir);
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("killed.jsonl line "), std::string::npos) << replayed.output;
    EXPECT_EQ(replayed.report["frames"], lastFrame + 1);
    whole.push_back("{\"end\":" + std::to_string(lastFrame + 1) + "}");
    EXPECT_EQ(ReadText(again), Joined(whole)) << "the replay did not play the recorded frames as they were";
}

}  // namespace
