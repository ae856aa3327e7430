// The check a font file passes before a rasteriser reads it: the game's own font passes, and a
// font cut short, emptied, overwritten or with a table pointing past its end is refused (those
// made the renderer and the debug overlay read past the file and crash).
#include "engine/core/FontFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FontPath.h"

namespace {

std::vector<unsigned char> GameFont() {
    std::ifstream in(engine::DefaultFontPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Problem(const std::vector<unsigned char>& bytes) { return engine::FontFileProblem(bytes.data(), bytes.size()); }

// Sets the length of table `tag` in the first font's directory (of a collection or a lone font).
void SetTableLength(std::vector<unsigned char>& font, const char* tag, std::uint32_t length) {
    const bool collection = std::memcmp(font.data(), "ttcf", 4) == 0;
    const std::size_t first =
        collection ? std::size_t{font[12]} << 24 | std::size_t{font[13]} << 16 | std::size_t{font[14]} << 8 | font[15] : 0;
    const std::size_t tables = std::size_t{font[first + 4]} << 8 | font[first + 5];
    for (std::size_t i = 0; i < tables; ++i) {
        unsigned char* record = font.data() + first + 12 + i * 16;
        if (std::memcmp(record, tag, 4) != 0) continue;
        for (int b = 0; b < 4; ++b) record[12 + b] = static_cast<unsigned char>(length >> (24 - 8 * b));
        return;
    }
    FAIL() << "no table " << tag;
}

TEST(FontFile, TheGameFontPassesAndEveryDamageToItIsNamed) {
    const std::vector<unsigned char> font = GameFont();
    ASSERT_GT(font.size(), 10000u) << "the game's font is missing: " << engine::DefaultFontPath();
    EXPECT_EQ(Problem(font), "");

    auto cut = [&](std::size_t size) { return std::vector<unsigned char>(font.begin(), font.begin() + static_cast<long>(size)); };
    auto withLength = [&](const char* tag, std::uint32_t length) {
        std::vector<unsigned char> f = font;
        SetTableLength(f, tag, length);
        return f;
    };
    std::vector<unsigned char> garbage(4096);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 % 251);
    std::vector<unsigned char> noFont = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12};

    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* says;  // a part of the problem
    } cases[] = {
        {"empty", {}, "too short"},
        {"the first 11 bytes", cut(11), "too short"},
        {"a collection of no fonts", noFont, "no font"},
        {"cut inside the table directory", cut(40), "table directory"},
        {"cut after the directory", cut(5000), "outside the file"},
        {"cut in half", cut(font.size() / 2), "outside the file"},
        {"not a font at all", garbage, "not a TrueType font"},
        {"a glyph table longer than the file", withLength("glyf", 0xffffff00u), "'glyf'"},
        {"a glyph table shorter than its index says", withLength("glyf", 16), "loca"},
        {"a character map too short for its subtables", withLength("cmap", 12), "character map"},
        {"metrics too short for the glyphs", withLength("hmtx", 8), "hmtx"},
    };
    for (const auto& c : cases) {
        std::string problem = Problem(c.bytes);
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": '" << problem << "'";
    }
}

TEST(FontFile, AFileThatCannotBeReadIsSaidSo) {
    EXPECT_EQ(engine::FontFileProblemAt("/nonexistent/font.ttc"), "cannot open it");
    EXPECT_EQ(engine::FontFileProblemAt("/tmp"), "cannot open it");  // a folder
    EXPECT_EQ(engine::FontFileProblemAt(engine::DefaultFontPath()), "");
}

}  // namespace
