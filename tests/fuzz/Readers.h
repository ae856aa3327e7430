#pragma once
// Every reader of outside text, in one table: the level files, the role table, the end wings,
// the build data (shipped and the player's copy), the preferences and the input recordings.
// The fuzz targets and the unit tests feed them the same way.
//
// A reader may refuse a text, but only with the game's own error for a damaged file; whatever
// it accepts must come back the same through its writer. `Feed` returns what went wrong, or
// nothing.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Reader {
    const char* name;  // also the fuzz target's name and its folder under tests/fuzz/
    std::string (*feed)(std::string_view text);
};

const std::vector<Reader>& Readers();
// The reader of that name; throws std::out_of_range for another.
const Reader& ReaderNamed(std::string_view name);

}  // namespace fuzz
