// The real `destiny` command rendering offscreen: its screenshots and its draw-call report.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The pixel at (x, y) from the top-left corner.
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    int DistinctColours() const {
        std::set<unsigned> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return static_cast<int>(seen.size());
    }
};

class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("destiny-render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    GameRun Destiny(const std::string& flags) {
        fs::path report = dir_ / "report.json", out = dir_ / "output.txt";
        fs::remove(report);
        std::string command = std::string("'") + DESTINY_BINARY + "' --headless --data-dir '" + (dir_ / "data").string() +
                              "' --report '" + report.string() + "' " + flags + " > '" + out.string() + "' 2>&1";
        GameRun run;
        int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream o(out);
        run.output.assign(std::istreambuf_iterator<char>(o), {});
        std::ifstream r(report);
        if (r) run.report = nlohmann::json::parse(r, nullptr, false);
        return run;
    }

    Picture Load(const std::string& name) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load((dir_ / name).string().c_str(), &p.width, &p.height, &channels, 3);
        if (data) {
            p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
            stbi_image_free(data);
        }
        return p;
    }
    std::string Path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }

    fs::path dir_;
};

// Shots while the start-up curtain closes and while it opens again over the first level.
TEST_F(GameScreenshotTest, TheRunningGameIsNeverBlankAndReportsItsDrawCalls) {
    GameRun run =
        Destiny("--seconds 3 --screenshot " + Path("closing.png") + "@0.5 --screenshot " + Path("opening.png") + "@1.5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"closing.png", "opening.png"}) {
        Picture p = Load(name);
        ASSERT_EQ(p.width, 540) << name << "\n" << run.output;
        ASSERT_EQ(p.height, 960) << name;
        EXPECT_GT(p.DistinctColours(), 1) << name << " is blank";
    }
    ASSERT_TRUE(run.report.is_object()) << run.output;
    EXPECT_EQ(run.report["rendered_frames"].get<int>(), 180);
    EXPECT_GT(run.report["draw_calls"]["max"].get<double>(), 0);
    EXPECT_LT(run.report["draw_calls"]["max"].get<double>(), 150);
    EXPECT_GT(run.report["triangles"]["max"].get<double>(), 0);
    EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
}

TEST_F(GameScreenshotTest, AFullSceneStaysUnderTheDrawBudgetAndRepeatsExactly) {
    std::string flags = "--scene RenderTest --size 360x640 --seconds 1.5 --screenshot ";
    GameRun a = Destiny(flags + Path("a.png") + "@1");
    GameRun b = Destiny(flags + Path("b.png") + "@1");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    Picture pa = Load("a.png"), pb = Load("b.png");
    ASSERT_EQ(pa.width, 360);
    ASSERT_EQ(pa.height, 640);
    EXPECT_GT(pa.DistinctColours(), 200) << "sky, fog, lit facets, text";
    EXPECT_TRUE(pa.rgb == pb.rgb) << "the same flags give the same picture";
    EXPECT_LT(a.report["draw_calls"]["max"].get<double>(), 150);
    EXPECT_GT(a.report["triangles"]["median"].get<double>(), 1000);
}

TEST_F(GameScreenshotTest, OddWindowSizesAreLetterboxedAndLateShotsAreAnError) {
    GameRun wide = Destiny("--frames 10 --size 400x400 --screenshot " + Path("wide.png"));
    ASSERT_EQ(wide.exitCode, 0) << wide.output;
    Picture p = Load("wide.png");
    EXPECT_EQ(p.width, 225) << "the game keeps 9:16 inside the window";
    EXPECT_EQ(p.height, 400);

    GameRun late = Destiny("--seconds 0.5 --screenshot " + Path("late.png") + "@2");
    EXPECT_NE(late.exitCode, 0);
    EXPECT_NE(late.output.find("was not taken"), std::string::npos) << late.output;
    EXPECT_FALSE(fs::exists(dir_ / "late.png"));

    for (const char* bad : {"--size 540", "--size 10x10", "--size wide", "--screenshot", "--screenshot @3"}) {
        GameRun r = Destiny(std::string("--frames 1 ") + bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("usage"), std::string::npos) << bad;
    }
}

// Each panel that stops or closes a run, opened by --panel over a level: its card and its main
// button stand where the layout puts them, in their colours, over the dimmed road.
TEST_F(GameScreenshotTest, ThePanelsThatStopARunAreDrawnOverTheLevel) {
    struct Colour {
        int r, g, b;
    };
    const struct {
        const char* panel;
        float x, y;  // a point on the main button, away from its label (0..1 from the top left)
        Colour button;
        float cardX, cardY;  // a point on the card's own colour
        Colour card;
    } cases[] = {
        {"TriggerGodPanel", 0.3f, 0.64f, {69, 199, 92}, 0.12f, 0.5f, {81, 187, 255}},
        {"GiftBoxPanel:devil", 0.3f, 0.76f, {69, 199, 92}, 0.12f, 0.45f, {255, 81, 87}},
        {"SlotMachinePanel", 0.3f, 0.596f, {255, 81, 87}, 0.14f, 0.3f, {59, 20, 82}},
        {"GameOverPanel", 0.3f, 0.64f, {255, 209, 77}, 0.15f, 0.5f, {128, 38, 84}},
        {"GameWinsPanel", 0.3f, 0.6f, {81, 187, 255}, 0.12f, 0.45f, {250, 250, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        GameRun run = Destiny(std::string("--level 2 --seconds 6 --tap 0.5,0.75@3 --panel ") + c.panel +
                              "@4 --screenshot " + Path("panel.png") + "@5.8");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.report["errors"].get<int>(), 0) << run.report["log_errors"].dump();
        Picture p = Load("panel.png");
        ASSERT_EQ(p.width, 540);
        auto expectNear = [&](float x, float y, Colour want, const char* what) {
            const size_t at = (static_cast<size_t>(y * static_cast<float>(p.height)) * static_cast<size_t>(p.width) +
                               static_cast<size_t>(x * static_cast<float>(p.width))) * 3;
            const int got[3] = {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]}, wanted[3] = {want.r, want.g, want.b};
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], wanted[k], 40) << what << " channel " << k;
        };
        expectNear(c.x, c.y, c.button, "button");
        expectNear(c.cardX, c.cardY, c.card, "card");
    }
}

}  // namespace

// The development build: its debug buttons stand over the start-up curtain, the backquote opens
// the console over the level, and a normal run has neither.
TEST_F(GameScreenshotTest, TheDevelopmentBuildHasTheDebugToolsAndANormalRunHasNone) {
    GameRun dev = Destiny("--dev --level 1 --seconds 3 --key '`@1.5' --screenshot " + Path("closed.png") +
                          "@1.2 --screenshot " + Path("open.png") + "@2.5");
    ASSERT_EQ(dev.exitCode, 0) << dev.output;
    GameRun plain = Destiny("--level 1 --seconds 3 --key '`@1.5' --screenshot " + Path("plain.png") +
                            "@1.2 --screenshot " + Path("plain-later.png") + "@2.5");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    Picture closed = Load("closed.png"), open = Load("open.png"), normal = Load("plain.png"),
            later = Load("plain-later.png");
    for (const Picture* p : {&closed, &open, &normal, &later}) ASSERT_EQ(p->width, 540);
    auto dark = [](std::array<int, 3> c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
    // The "调试" button at the lower left, a dusky violet over the white curtain.
    std::array<int, 3> button = closed.At(50, 800);
    EXPECT_LT(button[0], 150) << "the debug button is there";
    EXPECT_GT(button[2], button[0]) << "violet";
    EXPECT_GT(normal.At(50, 800)[0], 230) << "no debug button in a normal run";
    // The console's two windows, dark over the level.
    EXPECT_TRUE(dark(open.At(400, 290))) << "the option sheet";
    EXPECT_TRUE(dark(open.At(270, 700))) << "the live panel";
    EXPECT_FALSE(dark(closed.At(400, 290))) << "closed before the key";
    EXPECT_FALSE(dark(later.At(400, 290))) << "the key does nothing in a normal run";
    EXPECT_FALSE(dark(later.At(270, 700)));
}

// The GL context lost in the middle of a run (--lose-context: the desktop's way down the path a
// browser's lost WebGL context takes): game time waits while there is no context, so the run
// plays out as it would have, and the frames drawn on the new context look as they would have.
TEST_F(GameScreenshotTest, ARunThroughALostContextPlaysAndLooksAsOneWithout) {
    const std::string flags = "--level 0 --seconds 8 --size 360x640 --tap 0.5,0.75@3 --screenshot ";
    GameRun plain = Destiny(flags + Path("plain.png") + "@5.5");
    fs::remove_all(dir_ / "data");
    GameRun lost = Destiny(flags + Path("lost.png") + "@5.5 --lose-context 5+0.5");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(lost.exitCode, 0) << lost.output;
    EXPECT_NE(lost.output.find("GL context is lost"), std::string::npos) << lost.output;
    EXPECT_NE(lost.output.find("GL context is restored"), std::string::npos) << lost.output;
    ASSERT_TRUE(plain.report.contains("run")) << plain.output;
    EXPECT_GT(plain.report["run"]["distance"].get<double>(), 20) << "the run was under way";
    EXPECT_EQ(lost.report["run"], plain.report["run"]);
    EXPECT_EQ(lost.report["frames"], plain.report["frames"]);
    EXPECT_EQ(lost.report["rendered_frames"], plain.report["rendered_frames"]) << "no game frame went by undrawn";
    EXPECT_EQ(lost.report["errors"].get<int>(), 0) << lost.report["log_errors"].dump();
    Picture a = Load("plain.png"), b = Load("lost.png");
    ASSERT_EQ(a.width, 360);
    ASSERT_EQ(b.width, 360);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    int moved = 0;  // glyphs may pack in another order, moving a few filtered texels by a step
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        moved += std::abs(a.rgb[i] - b.rgb[i]) > 2 || std::abs(a.rgb[i + 1] - b.rgb[i + 1]) > 2 ||
                 std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 2;
    EXPECT_LT(moved, 360 * 640 / 1000) << moved << " pixels differ";
}
