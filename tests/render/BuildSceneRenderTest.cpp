// The build scenes drawn by the real command: a tap on the coin button changes the picture
// where the part drops in, and a place with everything built is fuller than an empty one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixels that differ from `other`'s by more than a little, in the box (fractions of the picture).
    int Changed(const Picture& other, float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * static_cast<float>(height)); y < static_cast<int>(y1 * static_cast<float>(height)); ++y)
            for (int x = static_cast<int>(x0 * static_cast<float>(width)); x < static_cast<int>(x1 * static_cast<float>(width)); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(static_cast<int>(rgb[i + c]) - static_cast<int>(other.rgb[i + c]));
                n += d > 30;
            }
        return n;
    }
};

class BuildSceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("destiny-render-build-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A player at level 20 with 500 coins of each kind who has seen both places; with
    // `allBuilt`, a build data copy with every item built.
    fs::path Player(const std::string& name, bool allBuilt) {
        fs::path data = dir_ / name;
        fs::create_directories(data / "ConfigFolder");
        nlohmann::json values;
        const std::map<std::string, int> ints = {{"LEVEL", 20},   {"AngelCoin", 500}, {"DevilCoin", 500},
                                                 {"isA_Look", 1}, {"isD_Look", 1},    {"XSYD_Index", 5},
                                                 {"CreateBuildSceneData", 3}};
        for (const auto& [key, value] : ints) values[key] = {{"type", "int"}, {"value", value}};
        std::ofstream(data / "prefs.json") << nlohmann::json{{"version", 1}, {"values", values}}.dump(2);
        if (allBuilt) {
            std::ifstream in(fs::path(DESTINY_SOURCE_DIR) / "content" / "Resources" / "ConfigFolder" / "Build Scene Data.json");
            nlohmann::ordered_json build = nlohmann::ordered_json::parse(in);
            for (auto& [place, groups] : build.items())
                for (auto& [key, items] : groups.items())
                    for (auto& item : items) item["isUnlock"] = true;
            std::ofstream(data / "ConfigFolder" / "Build Scene Data.json") << build.dump(2);
        }
        return data;
    }
    int Destiny(const fs::path& data, const std::string& flags) {
        const std::string command = std::string("'") + DESTINY_BINARY + "' --headless --data-dir '" + data.string() +
                                    "' " + flags + " > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    Picture Load(const std::string& name) {
        Picture p;
        int channels = 0;
        unsigned char* px = stbi_load((dir_ / name).string().c_str(), &p.width, &p.height, &channels, 3);
        if (px) {
            p.rgb.assign(px, px + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
            stbi_image_free(px);
        }
        return p;
    }
    std::string Shot(const std::string& name, double at) const {
        return " --screenshot '" + (dir_ / name).string() + "@" + std::to_string(at) + "'";
    }

    fs::path dir_;
};

TEST_F(BuildSceneRenderTest, ABuildChangesThePictureAndAFullPlaceIsFullerThanAnEmptyOne) {
    for (const char* scene : {"Heaven Game Scene", "Hell Game Scene"}) {
        SCOPED_TRACE(scene);
        const std::string s = std::string("--scene '") + scene + "' ";
        fs::path data = Player("empty", false);
        // The first coin button floats over the first group's anchor, in the middle of the screen.
        ASSERT_EQ(Destiny(data, s + "--seconds 3.5 --tap 0.5,0.583@1.5" + Shot("before.png", 1.2) + Shot("after.png", 3.3)), 0);
        Picture before = Load("before.png"), after = Load("after.png");
        ASSERT_EQ(before.width, 540);
        ASSERT_EQ(after.width, 540);
        // The steps come down under the button.
        EXPECT_GT(after.Changed(before, 0.25f, 0.6f, 0.75f, 0.75f), 2000);
        // The balance at the top says so too.
        EXPECT_GT(after.Changed(before, 0.0f, 0.04f, 1.0f, 0.12f), 50);

        fs::path full = Player("full", true);
        ASSERT_EQ(Destiny(full, s + "--seconds 1.5" + Shot("full.png", 1.2)), 0);
        Picture built = Load("full.png");
        // Over the first group, most of the middle of the screen is the built place now.
        EXPECT_GT(built.Changed(before, 0.15f, 0.25f, 0.85f, 0.7f), 40000);
        fs::remove_all(data);
        fs::remove_all(full);
    }
}

}  // namespace
