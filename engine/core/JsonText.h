#pragma once
// JSON text in and out, the one way every file, report and log line of the game goes through.
//
// Writing never throws on bytes that are not UTF-8 (a resource or save with one stray byte in a
// name): they come out as U+FFFD, so the file is always written and always reads back.
//
// Reading turns every way the JSON library can refuse a text (syntax, a number too large for a
// double, nesting deeper than any of our files) into one JsonTextError, and builds objects in
// time linear in their size: the library's insertion-ordered object looks every key up from
// the start, which makes an object of tens of thousands of keys take seconds.
//
// Sealed lines are what the save files are made of: one JSON object per line that carries the
// CRC-32 of its own text, so a flipped byte or a cut tail costs the lines it hit and no more.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deeper than any file of ours; deep enough that nothing recursive runs out of stack on it.
constexpr int kMaxJsonDepth = 200;

// `indent` < 0: one line. Invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const nlohmann::json& j, int indent = -1);
std::string DumpJson(const nlohmann::ordered_json& j, int indent = -1);

// Throws JsonTextError on anything but one JSON value (surrounding white space allowed).
nlohmann::ordered_json ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// CRC-32 (the IEEE polynomial, as zip and PNG use it).
std::uint32_t Crc32(std::string_view bytes);

// `object` as one line (no newline) ending in ,"crc":"xxxxxxxx"}, the CRC of everything before
// that member. `object` must be a non-empty object.
std::string SealLine(const nlohmann::ordered_json& object);
// True when `line` has the shape of a sealed line, whether or not its check holds.
bool LooksSealed(std::string_view line);
// The object of a sealed line whose check holds; nothing (and `why`) otherwise.
std::optional<nlohmann::ordered_json> OpenSealedLine(std::string_view line, std::string& why);

}  // namespace engine
