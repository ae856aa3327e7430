// The real command with nasty JSON in every resource and every save file: it never crashes or
// hangs, names the damaged file in its errors, writes its report and keeps what a damaged save
// still holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/prefs/Prefs.h"
#include "game/build/BuildDataModel.h"

namespace {

using namespace e2e;

// In the manner of a public JSON conformance suite: texts a reader must refuse, and two it may
// take (a byte order mark, a huge integer).
struct Nasty {
    const char* name;
    std::string text;
    bool valid;
};

std::vector<Nasty> NastyTexts() {
    std::string deepObject;
    for (int i = 0; i < 50000; ++i) deepObject += "{\"a\":";
    return {
        {"n_structure_100000_opening_arrays", std::string(100000, '['), false},
        {"n_structure_deep_objects", deepObject, false},
        {"n_number_huge_exponent", R"({"roadDatas": [], "x": 1e400, "y": -9e999})", false},
        {"n_string_invalid_utf8", "[{\"roleName\": \"\xff\xfe\", \"name\": \"\xc3\"}]", false},
        {"n_string_lone_surrogate", R"(["\ud800", "\udc00"])", false},
        {"n_structure_trailing_garbage", "{} x", false},
        {"n_structure_bom_only", "\xef\xbb\xbf", false},
        {"n_empty", "", false},
        {"y_structure_bom_then_object", "\xef\xbb\xbf{}", true},
        {"i_number_very_big_integer", "[100000000000000000000000000000000000000000000]", true},
    };
}

// Where a text goes, and the name the errors must give it.
struct Slot {
    const char* file;  // under the resource root ("res/...") or the data folder ("data/...")
    const char* named;
};

const Slot kSlots[] = {
    {"res/ConfigFolder/Scene Data Move1.json", "Scene Data Move1"},
    {"res/ConfigFolder/Character Data.json", "Character Data"},
    {"res/ConfigFolder/EndData.json", "EndData"},
    {"res/ConfigFolder/Build Scene Data.json", "Build Scene Data"},
    {"data/prefs.json", "prefs.json"},
    {"data/ConfigFolder/Build Scene Data.json", "Build Scene Data.json"},
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(DamagedFilesRun, EveryNastyTextInEveryFileEndsInAClearErrorAndAWrittenReport) {
    const fs::path dir = TempDir("nasty");
    const fs::path pristine = dir / "pristine";
    fs::copy(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources", pristine, fs::copy_options::recursive);
    for (const Slot& slot : kSlots)
        for (const Nasty& nasty : NastyTexts()) {
            SCOPED_TRACE(std::string(slot.file) + " holding " + nasty.name);
            fs::remove_all(dir / "res");
            fs::remove_all(dir / "data");
            fs::copy(pristine, dir / "res", fs::copy_options::recursive);
            Write(dir / slot.file, nasty.text);
            const GameRun run = RunGame("--seconds 3 --resources '" + (dir / "res").string() + "'", dir);
            ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
            ASSERT_TRUE(run.report.is_object()) << "the report is written and is JSON";
            EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output.substr(0, 2000);
            if (!nasty.valid) {
                const std::string errors = run.report["log_errors"].dump();
                EXPECT_NE(errors.find(slot.named), std::string::npos) << "the file is named: " << errors.substr(0, 600);
            }
            EXPECT_TRUE(run.report["player"].is_object()) << "the models loaded";
        }
    // The content check names every damaged resource and fails, and does not crash either.
    for (const Slot& slot : kSlots) {
        if (std::string(slot.file).rfind("res/", 0) != 0) continue;
        for (const Nasty& nasty : NastyTexts()) {
            if (nasty.valid) continue;
            SCOPED_TRACE(std::string("--check-content with ") + slot.file + " holding " + nasty.name);
            fs::remove_all(dir / "res");
            fs::copy(pristine, dir / "res", fs::copy_options::recursive);
            Write(dir / slot.file, nasty.text);
            const GameRun run = RunGame("--check-content --resources '" + (dir / "res").string() + "'", dir);
            EXPECT_EQ(run.exitCode, 1) << run.output.substr(0, 2000);
            EXPECT_NE(run.output.find(std::string("content: ")), std::string::npos) << run.output.substr(0, 2000);
            EXPECT_NE(run.output.find(slot.named), std::string::npos) << run.output.substr(0, 2000);
        }
    }
    // The same without a report: the run itself must end normally too.
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.file);
        fs::remove_all(dir / "res");
        fs::remove_all(dir / "data");
        fs::copy(pristine, dir / "res", fs::copy_options::recursive);
        Write(dir / slot.file, NastyTexts()[3].text);
        const std::string command = std::string("'") + DESTINY_BINARY + "' --headless --seconds 3 --data-dir '" +
                                    (dir / "data").string() + "' --resources '" + (dir / "res").string() +
                                    "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    fs::remove_all(dir);
}

// A changed byte in each save costs the values on its line; the level, the coins, the skin and
// the built items that were saved come back, and the report's "player" block shows them.
TEST(DamagedFilesRun, ADamagedSaveKeepsItsUndamagedValues) {
    const fs::path dir = TempDir("saves");
    const fs::path data = dir / "data";
    GameRun first = RunGame("--seconds 1", dir);  // makes the build copy from the shipped data
    ASSERT_EQ(first.exitCode, 0) << first.output;

    // A player's progress, saved the game's own way.
    {
        engine::Prefs prefs(data.string());
        for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
                 {"LEVEL", 7}, {"SceneIndex", 3}, {"RoleDatasIndex", 2}, {"AngelCoin", 450}, {"DevilCoin", 320},
                 {"UnlockItem_1", 1}, {"UnlockItems_Index", 2}, {"SelectItems_Index", 1}, {"isSoundActive", 0}})
            prefs.SetInt(key, value);
        prefs.Save();
    }
    const fs::path copy = data / "ConfigFolder" / "Build Scene Data.json";
    auto decoded = game::BuildDataModel::DecodeCopy(ReadAll(copy), nullptr, "copy");
    ASSERT_TRUE(decoded.problem.empty()) << decoded.problem;
    ASSERT_GE(decoded.data.heavenUpgrades.size(), 2u);
    for (auto& [key, items] : decoded.data.heavenUpgrades) {
        items.at(0).isUnlock = true;  // the first item of every Heaven group built
    }
    std::string copyText = game::BuildDataModel::EncodeCopy(decoded.data);
    // Damage: the line of a value nobody reads here, and the line of an unbuilt Hell item.
    std::string prefsText = ReadAll(data / "prefs.json");
    const size_t sound = prefsText.find("{\"key\":\"isSoundActive\"");
    ASSERT_NE(sound, std::string::npos) << prefsText;
    prefsText[sound + 12] ^= 0x01;
    Write(data / "prefs.json", prefsText);
    const size_t hell = copyText.find("{\"place\":\"hellUpgrades\"");
    ASSERT_NE(hell, std::string::npos);
    copyText[hell + 30] ^= 0x01;
    Write(copy, copyText);

    GameRun second = RunGame("--seconds 1", dir);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto& player = second.report["player"];
    EXPECT_EQ(player["level"], 7) << player.dump();
    EXPECT_EQ(player["scene_index"], 3);
    EXPECT_EQ(player["role_index"], 2);
    EXPECT_EQ(player["angel_coins"], 450);
    EXPECT_EQ(player["devil_coins"], 320);
    EXPECT_EQ(player["skins"]["selected"], 1);
    EXPECT_EQ(player["skins"]["owned"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(player["built"]["heaven"].size(), decoded.data.heavenUpgrades.size()) << player.dump();
    EXPECT_TRUE(player["built"]["hell"].empty());
    const std::string errors = second.report["log_errors"].dump();
    EXPECT_NE(errors.find("prefs.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Build Scene Data.json"), std::string::npos) << errors;
    int keptAside = 0;
    for (const auto& folder : {data, data / "ConfigFolder"})
        for (auto& entry : fs::directory_iterator(folder))
            keptAside += entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(keptAside, 2) << "both damaged files kept as they were";
    fs::remove_all(dir);
}

}  // namespace
