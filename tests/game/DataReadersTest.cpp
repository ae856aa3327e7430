// Every reader of outside text against nasty inputs and the fuzzers' kept regression inputs,
// and what the game does with such files: a role table or end-wing table it cannot read, the
// largest float in a level, the end wings read once for every level built.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "fuzz/Readers.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/AppState.h"
#include "game/frame/ModelManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneData.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerRoleModel.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> NastyTexts() {
    std::string deepObject;
    for (int i = 0; i < 50000; ++i) deepObject += "{\"a\":";
    std::string manyKeys = "{";
    for (int i = 0; i < 30000; ++i) manyKeys += "\"k" + std::to_string(i) + "\": {\"wingDatas\": []},";
    manyKeys += "\"last\": {}}";
    return {
        {"arrays 100,000 deep", std::string(100000, '[')},
        {"objects 50,000 deep", deepObject},
        {"closed arrays 50,000 deep", std::string(50000, '[') + std::string(50000, ']')},
        {"a number too large", "{\"roadDatas\": [{\"transformData\": {\"position\": {\"x\": 1e400}}}]}"},
        {"a negative one", "[{\"startNumber\": -9e999}]"},
        {"a huge whole number", "[{\"roleAge\": 100000000000000000000000000000}]"},
        {"invalid UTF-8", "[{\"roleName\": \"\xff\xfe\"}]"},
        {"a lone surrogate", R"({"endDatas": {"\ud800": {}}})"},
        {"a byte order mark", "\xef\xbb\xbf{\"endDatas\": {}}"},
        {"a byte order mark alone", "\xef\xbb\xbf"},
        {"trailing garbage", "{\"roadDatas\": []} }"},
        {"NUL bytes", std::string("{\"a\":\0\0}", 8)},
        {"empty", ""},
        {"a map of 30,000 keys", "{\"endDatas\": " + manyKeys + "}"},
        {"30,000 keys in a record", manyKeys},
        {"a sealed-looking line", "{\"prefs\":2,\"crc\":\"00000000\"}\n{\"key\":1,\"crc\":\"zzzzzzzz\"}"},
        {"the largest float", "{\"floor\": {\"position\": {\"x\": 3.4028235e+38, \"y\": -3.4028235e+38}}}"},
        {"just past the largest float", "{\"floor\": {\"position\": {\"x\": 3.40282357e+38}}}"},
    };
}

// Each reader takes each text or refuses it as a damaged file; what it takes reads back.
TEST(DataReaders, NastyTextsAreTakenOrRefusedAsDamagedFilesByEveryReader) {
    for (const auto& reader : fuzz::Readers())
        for (const auto& [what, text] : NastyTexts()) {
            SCOPED_TRACE(std::string(reader.name) + ": " + what);
            EXPECT_EQ(reader.feed(text), "");
        }
}

// A refusal names the file, so that a player's log says which file to look at.
TEST(DataReaders, ARefusalNamesTheFile) {
    for (const auto& nasty : NastyTexts()) {
        SCOPED_TRACE(nasty.first);
        const std::string& text = nasty.second;  // a plain name: lambdas cannot capture a structured binding
        auto named = [&](auto&& read) {
            try {
                read();
            } catch (const game::DataFileError& e) {
                EXPECT_NE(std::string(e.what()).find("MyFile"), std::string::npos) << e.what();
            }
        };
        named([&] { game::GameSceneData::Parse(text, "MyFile"); });
        named([&] { game::EndGameData::Parse(text, "MyFile"); });
        named([&] { game::PlayerRoleModel::ParseRoleTable(text, "MyFile"); });
        named([&] { game::BuildSceneData::Parse(text, "MyFile"); });
    }
}

// Inputs the fuzzers found, kept under tests/fuzz/regressions/<reader>/.
TEST(DataReaders, TheFuzzersRegressionInputsStayMended) {
    const fs::path root = fs::path(DESTINY_RESOURCES_DIR) / ".." / ".." / "tests" / "fuzz" / "regressions";
    int replayed = 0;
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(root, ec)) {
        if (!folder.is_directory()) continue;
        const fuzz::Reader& reader = fuzz::ReaderNamed(folder.path().filename().string());  // throws for a stray name
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(reader.feed(bytes.str()), "");
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
}

// The largest float the level writer writes is read back as itself.
TEST(DataReaders, TheLevelWritersExtremeFloatsReadBack) {
    game::GameSceneData level;
    level.floor.position = {FLT_MAX, -FLT_MAX, FLT_MIN};
    level.floor.localScale = {FLT_TRUE_MIN, 1e-45f, -0.0f};
    const game::GameSceneData back = game::GameSceneData::Parse(level.Dump(), "written");
    EXPECT_EQ(back, level);
    EXPECT_EQ(back.floor.position.x, FLT_MAX);
    EXPECT_THROW(game::GameSceneData::Parse(R"({"floor": {"position": {"x": 3.41e38}}})", "past"), game::DataFileError);
}

class DataFilesInTheGameTest : public testing_support::EngineTest {
protected:
    // A resource root with just the given files under ConfigFolder.
    void StartWith(std::initializer_list<std::pair<const char*, std::string>> files) {
        const fs::path root = fs::path(dataDir_) / "resources";
        fs::create_directories(root / "ConfigFolder");
        for (const auto& [name, text] : files)
            std::ofstream(root / "ConfigFolder" / (std::string(name) + ".json"), std::ios::binary) << text;
        game::ResetAppState();
        auto config = Config();
        config.resourcesDir = root.string();
        StartEngine(config);
        log_->Clear();
    }
};

// A role table the reader refuses is a damaged file like any other: logged by name, the roles
// are empty, and the registry is built once, whole (no model registered twice).
TEST_F(DataFilesInTheGameTest, ARoleTableWithAHugeNumberIsLoggedAndTheModelsRegisterOnce) {
    for (const char* table : {R"([{"roleModelID": 0, "startNumber": 1e400}])", "[[[[[[[[", R"([{"roleName": 7}])"}) {
        SCOPED_TRACE(table);
        StartWith({{"Character Data", table}});
        auto* data = game::ModelManager::GetModel<game::GameDataModel>();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->playerRoleModel.playerRoleDatas.empty());
        EXPECT_NE(game::ModelManager::GetModel<game::BuildDataModel>(), nullptr) << "registration went on";
        game::ModelManager::Register();  // as the start-up object does after an early GetModel
        const auto errors = log_->Errors();
        ASSERT_EQ(errors.size(), 4u) << (errors.empty() ? "" : errors.front());
        EXPECT_NE(errors[0].find("Character Data"), std::string::npos) << errors[0];
        for (size_t i = 1; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find("数据模型重复注册！"), std::string::npos) << "only the second Register's: " << errors[i];
    }
}

// The end wings are read once however many levels are built, and a table that cannot be read
// leaves the levels without end wings, said once, instead of failing every level.
TEST_F(DataFilesInTheGameTest, TheEndWingsAreReadOnceAndADamagedTableIsSaidOnce) {
    StartWith({{"EndData", R"({"endDatas": {"ring": {"wingDatas": [{"wingType": 1}]}}})"}});
    auto first = game::AllGameSceneData::GetEndData();
    // Changed on disk: a second level built in the same run keeps the sets read first.
    std::ofstream(fs::path(dataDir_) / "resources" / "ConfigFolder" / "EndData.json", std::ios::trunc) << "{}";
    EXPECT_EQ(game::AllGameSceneData::GetEndData(), first);
    EXPECT_EQ(first->endDatas.size(), 1u);

    StartWith({{"EndData", R"({"endDatas": {"ring": {"wingDatas": [{"wingType": 1e400}]}}})"}});
    EXPECT_TRUE(game::AllGameSceneData::GetEndData()->endDatas.empty());
    EXPECT_TRUE(game::AllGameSceneData::GetEndData()->endDatas.empty());
    const auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ConfigFolder/EndData"), std::string::npos) << errors[0];
}

}  // namespace
