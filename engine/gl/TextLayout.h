#pragma once
// Lays rich-text runs out into glyphs: UTF-8 decoding, line breaks ('\n' and wrapping at the
// box width, between any two CJK characters or at spaces), horizontal and vertical alignment,
// and dropping lines that fall out of the box. Shared by UI texts and text in the world.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace engine::gl {

class Atlas;
class Font;
struct Glyph;

struct LaidGlyph {
    const Glyph* glyph = nullptr;
    float x = 0, y = 0;  // the pen on the baseline: pixels from the box's top-left, y up
    Color color;
    bool italic = false;
    float boldOffset = 0;  // > 0: drawn a second time this far to the right
    float scale = 1;       // the glyph's box (left, top, width, height) times this, as drawn
};

struct TextLayoutParams {
    float pixelSize = 32;       // runs with size 0
    float runSizeScale = 1;     // pixels per unit of a run's own size tag
    float lineSpacing = 1;
    float boxWidth = 0, boxHeight = 0;  // pixels; 0 × 0 lays out around the origin
    bool wrap = false;                  // at boxWidth
    bool truncate = false;              // drop lines below the box (the first one always stays)
    // 0 left / top, 0.5 centre, 1 right / bottom: where lines sit across the box and where
    // the block of lines sits down it.
    float alignX = 0, alignY = 0;
    // Where the block sits across the box when that differs from how its lines align (text in
    // the world: anchored by one corner, lines centred); below 0 it follows alignX.
    float anchorX = -1;
    bool snapToPixels = true;
    // Text that is changing size: glyphs come from the atlas's size steps (Atlas::SizeStep) and
    // are drawn scaled to the size asked for, so an animation does not rasterise every size.
    bool sizeSteps = false;
};

class TextLayout {
public:
    // Fills `out` (cleared first); no allocation once its buffers have grown.
    void Layout(const std::vector<TextRun>& runs, const TextLayoutParams& params, Atlas& atlas, const Font& font,
                std::vector<LaidGlyph>& out);
    // The laid-out block's size in pixels, from the last Layout.
    float blockWidth() const { return blockWidth_; }
    float blockHeight() const { return blockHeight_; }

private:
    struct Char {
        char32_t cp;
        unsigned run;
        int px;
        int raster;  // the size the glyph is rasterised at
        float advance;
    };
    struct Line {
        size_t begin, end;  // chars [begin, end)
        float width;
        int px;
    };
    std::vector<char32_t> decoded_;
    std::vector<Char> chars_;
    std::vector<Line> lines_;
    float blockWidth_ = 0, blockHeight_ = 0;
};

}  // namespace engine::gl
