// JSON text in and out: what the parser refuses and how, large objects, duplicate keys, text
// that is not UTF-8 on the way out, and the sealed lines the save files are made of.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::JsonTextError;
using engine::ParseJson;
using nlohmann::ordered_json;

// Texts every reader of ours must refuse with a JsonTextError, never a crash or another error.
TEST(JsonText, RefusesWhatIsNotJsonWithOneErrorType) {
    const struct {
        const char* what;
        std::string text;
        const char* says;  // a part of the message
    } cases[] = {
        {"empty", "", "unexpected end of input"},
        {"white space only", " \n\t ", "unexpected end of input"},
        {"trailing garbage", "{} x", "syntax error"},
        {"two values", "[1] [2]", "syntax error"},
        {"trailing comma", "[1,]", "syntax error"},
        {"unclosed string", "[\"abc", "missing closing quote"},
        {"a number too large for a double", "[1e400]", "number overflow"},
        {"a negative one", "{\"x\": -9e999}", "number overflow"},
        {"invalid UTF-8 in a string", "[\"\xff\xfe\"]", "invalid string"},
        {"a cut UTF-8 sequence", "[\"\xe6\x81\"]", "invalid string"},
        {"a lone high surrogate", "[\"\\ud800\"]", "surrogate"},
        {"a lone low surrogate", "[\"\\udc00\"]", "surrogate"},
        {"a NUL byte", std::string("[1,\0 2]", 7), "syntax error"},
        {"a control character in a string", "[\"a\x01\"]", "control character"},
        {"NaN", "[NaN]", "syntax error"},
        {"arrays 50,000 deep", std::string(50000, '['), "nested deeper than"},
        {"objects 50,000 deep", [] {
             std::string s;
             for (int i = 0; i < 50000; ++i) s += "{\"a\":";
             return s;
         }(),
         "nested deeper than"},
        {"a long unclosed string", "[\"" + std::string(100000, 'a'), "..."},
        {"a closed array one level too deep",
         std::string(engine::kMaxJsonDepth + 1, '[') + std::string(engine::kMaxJsonDepth + 1, ']'), "nested deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseJson(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 400u) << "a log line, not the file";
        }
    }
}

TEST(JsonText, AcceptsWhatIsJsonUpToTheDepthLimit) {
    const std::string deepest = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest).is_array());
    EXPECT_EQ(ParseJson("\xef\xbb\xbf{\"a\": 1}")["a"], 1) << "a byte order mark at the start";
    EXPECT_EQ(ParseJson(" [\"\\ud83d\\ude00\"] \n")[0], "\xf0\x9f\x98\x80") << "a surrogate pair";
    EXPECT_EQ(ParseJson("[1.7976931348623157e308]")[0], 1.7976931348623157e308);
    EXPECT_EQ(ParseJson("[18446744073709551615]")[0].get<std::uint64_t>(), 18446744073709551615u);
}

// The file's key order is kept; a repeated key keeps its first place and takes the last value,
// both in small objects and past the size where the parser indexes the keys.
TEST(JsonText, ObjectsKeepTheFileOrderAndTheLastOfARepeatedKey) {
    EXPECT_EQ(ParseJson(R"({"b": 1, "a": 2, "b": 3})").dump(), R"({"b":3,"a":2})");

    constexpr int kKeys = 50000;
    std::string text = "{";
    for (int i = kKeys - 1; i >= 0; --i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text += "\"k7\": -7, \"k49999\": -1}";
    const ordered_json j = ParseJson(text);
    ASSERT_EQ(j.size(), static_cast<size_t>(kKeys));
    EXPECT_EQ(j.begin().key(), "k49999");
    EXPECT_EQ(j.begin().value(), -1);
    EXPECT_EQ(j["k7"], -7);
    EXPECT_EQ(j["k8"], 8);
    EXPECT_EQ((--j.end()).key(), "k0");
}

TEST(JsonText, WritingReplacesBytesThatAreNotUtf8AndReadsBack) {
    ordered_json j = {{"name", "ab\xff" "c\xe6\x81"}, {"ok", "恶魔"}};
    const std::string text = engine::DumpJson(j);
    const ordered_json back = ParseJson(text);
    EXPECT_EQ(back["name"], "ab\xef\xbf\xbd" "c\xef\xbf\xbd");
    EXPECT_EQ(back["ok"], "恶魔");
    EXPECT_NE(engine::DumpJson(nlohmann::json{{"k", "\xc3"}}, 2).find("\xef\xbf\xbd"), std::string::npos);
}

// Every single changed byte and every cut of a sealed line is caught; the intact line opens
// to the object that was sealed.
TEST(JsonText, ASealedLineCatchesEveryChangedByteAndEveryCut) {
    ordered_json object = {{"key", "角色"}, {"type", "int"}, {"value", 12}};
    const std::string line = engine::SealLine(object);
    std::string why;
    auto opened = engine::OpenSealedLine(line, why);
    ASSERT_TRUE(opened) << why;
    EXPECT_EQ(*opened, object);
    EXPECT_EQ(ParseJson(line).size(), 4u) << "the line is JSON itself";

    for (size_t at = 0; at < line.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = line;
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            EXPECT_FALSE(engine::OpenSealedLine(changed, why)) << "byte " << at << " bit " << bit;
        }
    for (size_t length = 0; length < line.size(); ++length)
        EXPECT_FALSE(engine::OpenSealedLine(line.substr(0, length), why)) << "cut to " << length;
    EXPECT_THROW(engine::SealLine(ordered_json::object()), JsonTextError);
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u) << "the standard check value";
}

}  // namespace
