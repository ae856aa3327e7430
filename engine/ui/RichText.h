#pragma once
// Rich-text markup in UI strings: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (the names
// ParseHtmlColor knows), <b>, <i>, <size=N>, each closed by its </...> tag, nested freely.
// A tag that is unknown, malformed, never closed or closed out of order is shown as it was
// written. Tag names are case-insensitive; the value may be in quotes.
//
// A tag's colour replaces the base colour; its alpha is multiplied by the base alpha, so that
// fading a text fades its coloured parts too.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;  // UTF-8
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own font size
    bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
// Fills `out` (reusing its storage): what the renderer calls every frame.
void ParseRichText(std::string_view text, Color baseColor, std::vector<TextRun>& out);

}  // namespace engine
