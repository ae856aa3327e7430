// Runs the real `destiny` command headless and reads its report.
#include <gtest/gtest.h>

#include <algorithm>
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
    for (const char* bad : {"--seconds", "--frames nope", "--fixed-dt 0", "--bogus", "--level 10", "--level 1.5",
                            "--key", "--key escape", "--key escape@", "--key nokey@1", "--key f13@1", "--key a@x",
                            "--key ab@1", "--key @1", "--frames inf", "--frames 1e300", "--frames 2.5",
                            "--seed 4294967296", "--seed 1e20", "--seed 1.5"}) {
        GameRun r = RunGame(bad, dir);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("usage"), std::string::npos) << bad;
    }
    // Every key name a run may press is taken, in any case.
    GameRun keys = RunGame("--frames 3 --key a@0 --key Z@0 --key 7@0 --key '`@0' --key backquote@0 --key space@0 "
                           "--key return@0 --key ESCAPE@0.01 --key f12@0 --key left@0 --key tab@0 --key backspace@0",
                           dir);
    EXPECT_EQ(keys.exitCode, 0) << keys.output;
    GameRun unknownScene = RunGame("--scene Nowhere --frames 1", dir);
    EXPECT_EQ(unknownScene.exitCode, 2);
    fs::remove_all(dir);
}

TEST(StartupRun, WithoutADisplayAWindowedRunSaysSoInOneLine) {
    fs::path dir = TempDir("nodisplay");
    GameRun run = e2e::RunWindowed("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 2", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

// A font cut short or overwritten made the renderer (and the debug overlay) read past the file's
// end and crash; now a picture run says in one line why it cannot draw, and the overlay falls back.
TEST(StartupRun, ADamagedFontEndsInOneClearLineNotACrash) {
    fs::path dir = TempDir("font");
    std::ifstream in("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(font.size(), 100000u);
    const struct {
        const char* what;
        std::string bytes;
    } fonts[] = {{"cut", font.substr(0, 5000)}, {"empty", ""}, {"garbage", std::string(3000, '\x5a')}};
    for (const auto& f : fonts) {
        fs::path path = dir / (std::string(f.what) + ".ttc");
        std::ofstream(path, std::ios::binary) << f.bytes;
        std::string env = "env DESTINY_FONT='" + path.string() + "'";
        GameRun shot = e2e::RunWindowed(env, "--headless --seconds 1 --screenshot '" + (dir / "shot.png").string() + "'", dir);
        EXPECT_EQ(shot.exitCode, 1) << f.what << ": " << shot.output;
        EXPECT_NE(shot.output.find("destiny: cannot render: the font " + path.string()), std::string::npos) << shot.output;
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
        GameRun dev = e2e::RunWindowed(env, "--headless --dev --seconds 1", dir);
        EXPECT_EQ(dev.exitCode, 0) << f.what << ": " << dev.output;
        EXPECT_NE(dev.output.find("debug overlay: cannot read the font"), std::string::npos) << dev.output;
    }
    fs::remove_all(dir);
}

// Every file a run writes may be asked for in folders that are not there yet.
TEST(StartupRun, OutputsGoIntoFoldersNotMadeYet) {
    fs::path dir = TempDir("new-folders");
    const fs::path report = dir / "a" / "report.json", shot = dir / "b" / "c" / "shot.png", recording = dir / "d" / "run.jsonl";
    GameRun run = e2e::RunWindowed("", "--headless --seconds 1 --report '" + report.string() + "' --screenshot '" +
                                           shot.string() + "@0.5' --record '" + recording.string() + "'",
                                   dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const fs::path& file : {report, shot, recording}) EXPECT_TRUE(fs::exists(file)) << file;
    fs::remove_all(dir);
}

// A data folder that is a file (or lies under one) played a whole run that could save nothing,
// and a content folder that is not there played an empty game; both are refused at once, in one
// line, and the file is left as it was.
TEST(StartupRun, AFileWhereAFolderShouldBeIsRefusedInOneLine) {
    fs::path dir = TempDir("notafolder");
    const std::string file = (dir / "file").string();
    std::ofstream(file) << "mine";
    const struct {
        std::string flags;
        const char* says;
    } cases[] = {
        {"--data-dir '" + file + "'", "is a file, not a folder"},
        {"--data-dir '" + file + "/saves'", "is a file, not a folder"},
        {"--resources '" + file + "'", "is not a folder"},
        {"--resources '" + (dir / "nowhere").string() + "'", "is not a folder"},
    };
    for (const auto& c : cases) {
        GameRun run = e2e::RunWindowed("", "--headless --frames 2 " + c.flags, dir);
        EXPECT_EQ(run.exitCode, 2) << c.flags << ": " << run.output;
        EXPECT_EQ(run.output.rfind("destiny: ", 0), 0u) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "mine");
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

// The back key at every stage of the first scene change (the clouds closing, the screen
// covered, the loading screen, the clouds parting): the exit dialog shows above it all and
// answers there, the scene change still ends, and once the dialog's continue button is tapped
// the game goes on and a tap of the road starts the level.
TEST(StartupRun, TheBackKeyDuringASceneChangeLeavesAPlayableGame) {
    // The desktop SDK puts its exit interstitial over the dialog; its close button is tapped
    // first (where there is no ad, that point is the dialog's card between its two buttons).
    constexpr const char* kAdClose = "0.5,0.615";
    constexpr const char* kContinueButton = "0.685,0.6";  // "继续" on the dialog's card
    constexpr const char* kRoad = "0.5,0.77";
    const struct {
        double back, answer;
    } table[] = {
        {0.2, 0.7},  // answered while the clouds cover the screen
        {0.7, 0.95},
        {0.9, 3.5},  // answered once the level is up behind the dialog
        {1.3, 3.5},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "back at " << c.back << ", answered at " << c.answer);
        fs::path dir = TempDir("backkey");
        const double road = c.answer + 1.5, end = road + 1;
        auto at = [](const char* what, double seconds) { return std::string(what) + "@" + std::to_string(seconds); };
        GameRun run = RunGame("--key " + at("escape", c.back) + " --tap " + at(kAdClose, c.back + 0.15) + " --tap " +
                                  at(kContinueButton, c.answer) + " --tap " + at(kRoad, road) + " --seconds " +
                                  std::to_string(end),
                              dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        std::vector<std::string> scenes = run.report["scenes"];
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), "Player Game Scene");
        EXPECT_NE(e2e::ReadEvents(dir).find("level_start"), std::string::npos) << "the road tap started the level";
        // Game time stood still exactly while the dialog showed.
        EXPECT_NEAR(run.report["game_seconds"].get<double>(), end - (c.answer - c.back), 0.1);
        fs::remove_all(dir);
    }
}

}  // namespace
