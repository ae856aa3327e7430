// The web page's font, cut down to the characters of the game's texts (cmake/GameFont.cmake):
// it keeps every one of them, the game drawn with it meets no character it lacks, and a
// character a font lacks is logged and drawn blank rather than taking the game down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gl/Font.h"
#include "engine/render/Renderer.h"

namespace fs = std::filesystem;

#ifndef DESTINY_GAME_FONT

TEST(GameFont, NeedsPyftsubset) { GTEST_SKIP() << "no pyftsubset (Debian's fonttools) when this tree was configured"; }

#else

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// The real command, offscreen (so every text is laid out and drawn), reading `font`.
GameRun Destiny(const std::string& font, const std::string& flags, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path out = dir / "output.txt";
    std::string command = "DESTINY_FONT='" + font + "' '" + DESTINY_BINARY + "' --headless --size 270x480 --data-dir '" +
                          (dir / "data").string() + "' --screenshot '" + (dir / "end.png").string() + "' " + flags +
                          " > '" + out.string() + "' 2>&1";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(out);
    return run;
}

// The log lines of a run that name a character its font lacks.
std::string MissingGlyphLines(const std::string& output) {
    std::string lines;
    size_t at = 0;
    while ((at = output.find("no glyph for", at)) != std::string::npos) {
        size_t start = output.rfind('\n', at);
        size_t end = output.find('\n', at);
        lines += output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1)) + "\n";
        at = end == std::string::npos ? output.size() : end;
    }
    return lines;
}

class GameFontRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("destiny-font-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace

TEST(GameFont, KeepsEveryCharacterOfTheGamesTexts) {
    engine::gl::Font full, cut;
    std::string error;
    ASSERT_TRUE(full.Load(DESTINY_FULL_FONT, error)) << error;
    ASSERT_TRUE(cut.Load(DESTINY_GAME_FONT, error)) << error;
    std::vector<char32_t> chars;
    engine::TextMesh::DecodeUtf8(ReadFile(DESTINY_GAME_FONT_CHARS), chars);
    ASSERT_GT(chars.size(), 500u) << "the list holds ASCII and the game's Chinese texts";

    std::string notInFont, notKept;
    for (char32_t c : chars) {
        if (c < 0x20) continue;
        if (!full.HasGlyph(c)) notInFont += Hex(c) + " ";
        else if (!cut.HasGlyph(c)) notKept += Hex(c) + " ";
        else if (cut.Box(c, 32).advance != full.Box(c, 32).advance) notKept += Hex(c) + "(width) ";
    }
    EXPECT_EQ(notInFont, "") << "characters of the game's texts that its font has no glyph for";
    EXPECT_EQ(notKept, "") << "characters the cut font lost";
    // The point of the cut: a small part of the 5 MB collection.
    EXPECT_LT(fs::file_size(DESTINY_GAME_FONT), 600'000u);
}

TEST(GameFont, ACharacterTheFontLacksIsLoggedOnceAndDrawsBlank) {
    engine::gl::Font ascii;
    std::string error;
    ASSERT_TRUE(ascii.Load(DESTINY_ASCII_FONT, error)) << error;
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    EXPECT_TRUE(ascii.HasGlyph(U'A'));
    EXPECT_FALSE(ascii.HasGlyph(U'天'));
    engine::gl::Font::GlyphBox box = ascii.Box(U'天', 24);
    ascii.Box(U'天', 48);  // another size: no second line
    ascii.Box(U'A', 24);
    ascii.Box(U'\n', 24);  // a control character is no fault of the font
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(box.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("U+5929 \"天\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(DESTINY_ASCII_FONT), std::string::npos) << errors[0];
}

// Every screen a player passes through early on, and every panel, drawn with the cut font.
struct Screens {
    const char* name;
    const char* flags;
};
void PrintTo(const Screens& screens, std::ostream* out) { *out << screens.flags; }
const Screens kScreens[] = {
    {"FirstLevelsPlayed", "--autoplay --seconds 60"},
    {"DevelopmentTools", "--dev --seconds 4"},
    {"HeavenBuildScene", "--scene 'Heaven Game Scene' --seconds 3"},
    {"HellBuildScene", "--scene 'Hell Game Scene' --seconds 3"},
    {"GodPanel", "--level 2 --seconds 6 --tap 0.5,0.75@3 --panel TriggerGodPanel:punish@4"},
    {"GiftBoxPanel", "--level 2 --seconds 6 --tap 0.5,0.75@3 --panel GiftBoxPanel:angel@4"},
    {"SlotMachinePanel", "--level 2 --seconds 6 --tap 0.5,0.75@3 --panel SlotMachinePanel@4"},
    {"GameOverPanel", "--level 2 --seconds 6 --tap 0.5,0.75@3 --panel GameOverPanel@4"},
    {"WinPanel", "--level 2 --seconds 6 --tap 0.5,0.75@3 --panel GameWinsPanel:hell@4"},
    {"ExitDialog", "--seconds 5 --key escape@3"},
};

class GameFontScreens : public GameFontRun, public ::testing::WithParamInterface<Screens> {};

TEST_P(GameFontScreens, DrawnWithTheCutFontMeetNoCharacterItLacks) {
    GameRun run = Destiny(DESTINY_GAME_FONT, GetParam().flags, dir_);
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_EQ(MissingGlyphLines(run.output), "");
}

INSTANTIATE_TEST_SUITE_P(Game, GameFontScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screens>& info) { return std::string(info.param.name); });

// The check above can fail: a font without the Chinese characters names them, and the game
// still runs to its end and takes its picture.
TEST_F(GameFontRun, AFontWithoutTheGamesCharactersIsNamedInTheLogAndTheGameGoesOn) {
    GameRun run = Destiny(DESTINY_ASCII_FONT, "--seconds 3", dir_);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(MissingGlyphLines(run.output), "");
    EXPECT_NE(run.output.find("[error] font: no glyph for U+"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "end.png"));
}

#endif
