// Rich-text markup turned into coloured runs, and what the Text component hands the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Hands markup to ParseRichText and compares the resulting runs of text and style with lists
// written out by hand. Text outside valid tags keeps the base colour passed in, and anything that
// is not a valid pair of tags must come back as plain characters. The last fixture goes through
// Text::GetRuns instead, where the component's own style is added to that of the tags. The base
// colour has three different channels, so a run that wrongly lost it cannot pass for black, white
// or a tag colour.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGold{1, 215 / 255.0f, 0, 1};

// The defaults describe text with no tag around it, so a case lists only what its tags change. A
// size of 0 means that no size was given.
struct Want {
    std::string text;
    Color color = kBase;
    bool bold = false, italic = false;
    int size = 0;
};

// Puts all runs on one line for the failure message, since a differing count alone would not show
// where the text was split. Flags and size appear only when set.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (auto& r : runs)
        out += "[" + r.text + " " + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
               std::to_string(r.color.b) + "," + std::to_string(r.color.a) + (r.bold ? " b" : "") +
               (r.italic ? " i" : "") + (r.size ? " size" + std::to_string(r.size) : "") + "]";
    return out;
}

void ExpectRuns(const std::vector<TextRun>& got, const std::vector<Want>& want) {
    // Stops here when the counts differ, because the loop would otherwise index past the end of
    // `got`. This leaves only the helper; the calling test carries on with its next case.
    ASSERT_EQ(got.size(), want.size()) << Describe(got);
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_NEAR(got[i].color.r, want[i].color.r, 1e-6f);
        EXPECT_NEAR(got[i].color.g, want[i].color.g, 1e-6f);
        EXPECT_NEAR(got[i].color.b, want[i].color.b, 1e-6f);
        EXPECT_NEAR(got[i].color.a, want[i].color.a, 1e-6f);
        EXPECT_EQ(got[i].bold, want[i].bold);
        EXPECT_EQ(got[i].italic, want[i].italic);
        EXPECT_EQ(got[i].size, want[i].size);
    }
}

TEST(RichTextTest, TagsBecomeRunsAndAnythingElseStaysLiteral) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Want> runs;
    };
    // In "nested", z takes blue from the inner tag but stays bold from the outer one, and w is
    // green and not bold once both have closed. In "crossed tags", </b> arrives while <i> is the
    // innermost open tag, so it is literal. The <b> then never closes and is literal too, leaving
    // italic on "x</b>".
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"plain", "plain text", {{"plain text"}}},
        {"one colour tag", "a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
        {"named colour", "<color=red>危险</color>", {{"危险", kRed}}},
        {"hex with alpha", "<color=#0000FF80>半</color>", {{"半", {0, 0, 1, 128 / 255.0f}}}},
        {"quoted, any case", "<COLOR=\"#00ff00\">x</Color>", {{"x", kGreen}}},
        {"nested", "<color=#00FF00>x<b>y<color=blue>z</color></b>w</color>",
         {{"x", kGreen}, {"y", kGreen, true}, {"z", kBlue, true}, {"w", kGreen}}},
        {"bold, italic, size", "<b>粗</b><i>斜</i><size=60>大</size>小",
         {{"粗", kBase, true}, {"斜", kBase, false, true}, {"大", kBase, false, false, 60}, {"小"}}},
        {"CJK inside and around", "获得<color=#FFD700>金币×100</color>！", {{"获得"}, {"金币×100", kGold}, {"！"}}},
        {"adjacent equal styles merge", "<b>a</b><b>b</b>", {{"ab", kBase, true}}},
        {"unknown colour", "<color=nope>x</color>", {{"<color=nope>x</color>"}}},
        {"unclosed", "<color=red>x", {{"<color=red>x"}}},
        {"stray close", "a</b>b", {{"a</b>b"}}},
        {"unknown tag", "<u>x</u>", {{"<u>x</u>"}}},
        {"crossed tags: only the pair that closes in order counts", "<b><i>x</b></i>",
         {{"<b>"}, {"x</b>", kBase, false, true}}},
        {"bare angle brackets", "a < b > c", {{"a < b > c"}}},
        {"no closing bracket", "1 <color=red", {{"1 <color=red"}}},
        {"a '<' before a real tag", "<<b>x</b>", {{"<"}, {"x", kBase, true}}},
        {"size must be a positive number", "<size=0>a</size><size=x>b</size>", {{"<size=0>a</size><size=x>b</size>"}}},
        {"bold takes no value", "<b=1>a</b>", {{"<b=1>a</b>"}}},
        {"colour needs a value", "<color>a</color>", {{"<color>a</color>"}}},
        {"literal inside a real tag", "<color=red>1<2</color>", {{"1<2", kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRuns(ParseRichText(c.text, kBase), c.runs);
    }
}

// The tag replaces red, green and blue, but its alpha is multiplied by the base's: hex 80 is 128 /
// 255, and half of that is about 0.25. Untagged text takes the faded base as it is.
TEST(RichTextTest, TagAlphaFollowsTheBaseAlphaSoFadesReachColouredParts) {
    Color faded = kBase;
    faded.a = 0.5f;
    ExpectRuns(ParseRichText("<color=#FF000080>a</color>b", faded),
               {{"a", {1, 0, 0, 0.5f * 128 / 255.0f}}, {"b", faded}});
}

TEST(RichTextTest, ReusedOutputDropsLeftoversFromTheLastText) {
    std::vector<TextRun> runs;
    ParseRichText("<b>a</b>b<i>c</i>", kBase, runs);
    // Makes sure there really are runs to leave behind: the second text needs one of these three,
    // and the bold of the first must not stick to it.
    ASSERT_EQ(runs.size(), 3u);
    ParseRichText("<color=red>only</color>", kBase, runs);
    ExpectRuns(runs, {{"only", kRed}});
}

class RichTextOnTextTest : public testing_support::EngineTest {};

TEST_F(RichTextOnTextTest, TextComponentFoldsItsStyleAndCanShowTagsAsWritten) {
    auto* text = GameObject::Create("label")->AddComponent<Text>();
    text->text = "<b>胜利</b>!";
    text->fontStyle = FontStyle::Italic;
    std::vector<TextRun> runs;
    text->GetRuns(kBase, runs);
    // Bold comes from the tag and italic from the component, and they add up: the tagged part has
    // both, the rest only the italic.
    ExpectRuns(runs, {{"胜利", kBase, true, true}, {"!", kBase, false, true}});
    text->supportRichText = false;
    text->GetRuns(kBase, runs);
    // With rich text off the tags are ordinary characters, but the component's italic still
    // applies. The same vector is filled again, so the earlier two runs must be gone.
    ExpectRuns(runs, {{"<b>胜利</b>!", kBase, false, true}});
}

}  // namespace
