#pragma once
// Where the game's CJK font lives: $DESTINY_FONT if set, else where the build says
// (DESTINY_FONT_PATH: the web page packs a font cut down to the game's own characters), else
// the usual Debian path. The renderer's text and the debug overlay read the same file.
#include <cstdlib>
#include <string>

#ifndef DESTINY_FONT_PATH
#define DESTINY_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace engine {

inline std::string DefaultFontPath() {
    if (const char* env = std::getenv("DESTINY_FONT"); env && *env) return env;
    return DESTINY_FONT_PATH;
}

}  // namespace engine
