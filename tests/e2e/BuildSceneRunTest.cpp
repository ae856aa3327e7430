// The two build scenes through the real command: each runs with no error and draws its place
// with a modest number of draw calls; with coins and a level that reach a price, a tap on the
// coin button builds the item, takes the price and leaves both in the data folder; the home
// button goes back to the level scene through the loading screen, the level screen's side menu
// reaches both places; and the content check names
// a part that the build data names but the place lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;
namespace fs = std::filesystem;

// A data folder whose player has reached `level` with `coins` of each kind and has seen both
// places (no intro) and the tutorial.
void WritePlayer(const fs::path& dir, int level, int coins) {
    fs::create_directories(dir / "data");
    nlohmann::json values;
    const std::map<std::string, int> ints = {{"LEVEL", level}, {"AngelCoin", coins}, {"DevilCoin", coins},
                                             {"isA_Look", 1},  {"isD_Look", 1},      {"XSYD_Index", 5}};
    for (const auto& [key, value] : ints) values[key] = {{"type", "int"}, {"value", value}};
    std::ofstream(dir / "data" / "prefs.json") << nlohmann::json{{"version", 1}, {"values", values}}.dump(2);
}

// The save files are sealed JSON lines (a header, then one object a line).
std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

int StoredInt(const fs::path& dir, const std::string& key) {
    for (const auto& line : Lines(dir / "data" / "prefs.json"))
        if (line.value("key", "") == key) return line["value"].get<int>();
    return -1;
}

// The stored item at `index` of group `group` of `place`.
nlohmann::json StoredItem(const fs::path& dir, const std::string& place, int group, int index) {
    for (const auto& line : Lines(dir / "data" / "ConfigFolder" / "Build Scene Data.json"))
        if (line.value("place", "") == place && line.value("group", -1) == group && line.value("index", -1) == index)
            return line["item"];
    return nullptr;
}

// Where the first coin button floats in a new visit, and the home button, as fractions of the
// window from its top left.
constexpr const char* kFirstCoinButton = "0.5,0.583";
constexpr const char* kHomeButton = "0.157,0.828";

TEST(BuildSceneRun, EachPlaceRunsAndDrawsWithoutError) {
    for (const char* scene : {"Heaven Game Scene", "Hell Game Scene"}) {
        SCOPED_TRACE(scene);
        fs::path dir = TempDir("place");
        GameRun run = RunGame(std::string("--scene '") + scene + "' --seconds 10 --screenshot '" +
                                  (dir / "shot.png").string() + "@9'",
                              dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        EXPECT_EQ(run.report["scenes"], nlohmann::json::array({scene}));
        EXPECT_TRUE(fs::exists(dir / "shot.png"));
        EXPECT_GT(run.report["draw_calls"]["median"].get<double>(), 3);
        EXPECT_LT(run.report["draw_calls"]["max"].get<double>(), 60);
        // The first visit is remembered.
        EXPECT_EQ(StoredInt(dir, std::string(scene) == "Heaven Game Scene" ? "isA_Look" : "isD_Look"), 1);
        fs::remove_all(dir);
    }
}

TEST(BuildSceneRun, ATapOnTheCoinButtonBuildsAndTheDataFolderKeepsIt) {
    const struct {
        const char* scene;
        const char* coinKey;
        const char* place;
    } cases[] = {{"Heaven Game Scene", "AngelCoin", "heavenUpgrades"}, {"Hell Game Scene", "DevilCoin", "hellUpgrades"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        fs::path dir = TempDir("build");
        WritePlayer(dir, 20, 500);
        GameRun run = RunGame(std::string("--scene '") + c.scene + "' --seconds 4 --tap " + kFirstCoinButton + "@2", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        const nlohmann::json first = StoredItem(dir, c.place, 0, 0);
        ASSERT_TRUE(first.is_object()) << "the first item of the first group";
        EXPECT_TRUE(first["isUnlock"].get<bool>());
        EXPECT_FALSE(StoredItem(dir, c.place, 0, 1)["isUnlock"].get<bool>());
        EXPECT_EQ(StoredInt(dir, c.coinKey), 500 - first["upgradeCost"].get<int>());
        fs::remove_all(dir);
    }
}

TEST(BuildSceneRun, HomeGoesBackToTheLevelsThroughTheLoadingScreen) {
    fs::path dir = TempDir("home");
    WritePlayer(dir, 5, 0);
    GameRun run = RunGame(std::string("--scene 'Hell Game Scene' --seconds 4 --tap ") + kHomeButton + "@1", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
    EXPECT_EQ(run.report["scenes"], nlohmann::json::array({"Hell Game Scene", "LoadingScene", "Player Game Scene"}));
    fs::remove_all(dir);
}

TEST(BuildSceneRun, TheLevelScreensSideMenuReachesBothPlaces) {
    const struct {
        const char* button;  // the side menu's button, from level 4 on
        const char* scene;
    } cases[] = {{"0.09,0.62", "Heaven Game Scene"}, {"0.09,0.766", "Hell Game Scene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        fs::path dir = TempDir("menu");
        WritePlayer(dir, 5, 0);
        GameRun run = RunGame(std::string("--seconds 6 --tap ") + c.button + "@3", dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        const auto& scenes = run.report["scenes"];
        ASSERT_GE(scenes.size(), 2u);
        EXPECT_EQ(scenes[scenes.size() - 2], "LoadingScene");
        EXPECT_EQ(scenes.back(), c.scene);
        fs::remove_all(dir);
    }
}

TEST(BuildSceneRun, TheContentCheckNamesAPartThePlaceLacks) {
    fs::path dir = TempDir("parts");
    fs::path root = dir / "resources";
    fs::copy(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources", root, fs::copy_options::recursive);
    const fs::path file = root / "ConfigFolder" / "Build Scene Data.json";
    nlohmann::ordered_json data;
    {
        std::ifstream in(file);
        data = nlohmann::ordered_json::parse(in);
    }
    data["heavenUpgrades"]["1"][0]["upgradeName"].push_back("云中秋千");
    data["hellUpgrades"]["9"] = data["hellUpgrades"]["0"];
    std::ofstream(file) << data.dump(2);
    GameRun run = RunGame("--check-content --resources '" + root.string() + "'", dir);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Heaven group 1 (云中花园): no part \"云中秋千\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Hell group 9: the scene has no such group"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("content check: 2 fault(s)"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

}  // namespace
