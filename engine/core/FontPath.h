#pragma once
// Where the game's CJK font lives: $DESTINY_FONT if set, else the usual Debian path. The
// renderer's text and the debug overlay read the same file.
#include <cstdlib>
#include <string>

namespace engine {

inline std::string DefaultFontPath() {
    if (const char* env = std::getenv("DESTINY_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

}  // namespace engine
