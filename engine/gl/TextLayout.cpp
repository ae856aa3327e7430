/*
 * Turns styled text runs into positioned glyphs in three passes: decode and measure the
 * characters, cut them into lines, then place the lines in the box and emit what shows. Lines
 * point at characters by index range and characters at their run by index, so each pass needs the
 * one before it finished. The working buffers are members, cleared at the start of a call and
 * reused by the next. The emitted glyphs hold pointers to what the atlas returned, not copies.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/Atlas.h"
#include "engine/gl/Font.h"
#include "engine/render/Renderer.h"

namespace engine::gl {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// These ranges are broad: the ideographic space and full-width punctuation fall inside them too,
// so the two punctuation tests below have to take back the unwanted breaks.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Punctuation that must not begin a line (it belongs after what it closes)...
bool NoLineStart(char32_t c) {
    switch (c) {
        case U'，': case U'。': case U'、': case U'！': case U'？': case U'；': case U'：': case U'）':
        case U'」': case U'』': case U'》': case U'〉': case U'】': case U'…': case U'～':
        case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')':
            return true;
        default:
            return false;
    }
}
// ...and what must not end one.
bool NoLineEnd(char32_t c) {
    switch (c) {
        case U'（': case U'「': case U'『': case U'《': case U'〈': case U'【': case U'(':
            return true;
        default:
            return false;
    }
}

}  // namespace

void TextLayout::Layout(const std::vector<TextRun>& runs, const TextLayoutParams& p, Atlas& atlas, const Font& font,
                        std::vector<LaidGlyph>& out) {
    out.clear();
    chars_.clear();
    lines_.clear();
    blockWidth_ = blockHeight_ = 0;
    auto basePx = static_cast<int>(std::lround(p.pixelSize));
    for (unsigned r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        int px = run.size > 0 ? static_cast<int>(std::lround(static_cast<float>(run.size) * p.runSizeScale)) : basePx;
        // A run that rounds to zero pixels is dropped whole, its newlines included.
        if (px < 1) continue;
        decoded_.clear();
        TextMesh::DecodeUtf8(run.text, decoded_);
        // The second, shifted copy of a bold glyph needs this much extra room: 2 px at size 48,
        // never under 1. It must match the boldOffset set at the end of Layout.
        float bold = run.bold ? std::max(1.0f, static_cast<float>(px) / 24) : 0;
        const int raster = p.sizeSteps ? Atlas::SizeStep(px) : px;
        // Advances are measured at the raster size and scaled back, so wrapping follows the size
        // asked for.
        const float toPx = static_cast<float>(px) / static_cast<float>(raster);
        for (char32_t cp : decoded_) {
            if (cp == U'\r') continue;
            if (cp == U'\t') cp = U' ';
            float advance = cp == U'\n' ? 0 : atlas.GetGlyph(cp, raster).advance * toPx + bold;
            chars_.push_back({cp, r, px, raster, advance});
        }
    }
    if (chars_.empty()) return;

    // Lines: greedy, breaking at the last chance before the box edge.
    const float wrapAt = p.wrap && p.boxWidth > 0 ? p.boxWidth : -1;
    size_t start = 0;
    while (start <= chars_.size()) {
        // lastBreak is the index where the next line would begin; a value not above start means no
        // chance was found.
        size_t i = start, lastBreak = 0;
        float pen = 0;
        bool hardBreak = false;
        for (; i < chars_.size(); ++i) {
            const Char& c = chars_[i];
            if (c.cp == U'\n') {
                hardBreak = true;
                break;
            }
            // Spaces may hang over the edge, since they are trimmed below. Requiring i > start
            // puts at least one character on each line, so a box narrower than a glyph still moves
            // forward.
            if (wrapAt > 0 && i > start && pen + c.advance > wrapAt + 0.01f && !IsSpace(c.cp)) {
                // Without a break chance the word is split right here, before the character that
                // overflows.
                if (lastBreak > start) i = lastBreak;
                break;
            }
            pen += c.advance;
            char32_t next = i + 1 < chars_.size() ? chars_[i + 1].cp : 0;
            if (IsSpace(c.cp) ||
                ((IsCjk(c.cp) || IsCjk(next)) && !NoLineStart(next) && !NoLineEnd(c.cp)))
                lastBreak = i + 1;
        }
        size_t end = i;
        while (end > start && IsSpace(chars_[end - 1].cp)) --end;  // trailing spaces take no room
        Line line{start, end, 0, 0};
        for (size_t k = start; k < end; ++k) {
            line.width += chars_[k].advance;
            line.px = std::max(line.px, chars_[k].px);
        }
        // For "a\n\nb" the middle line is empty and takes its height from its own '\n'.
        if (line.px == 0) line.px = chars_[std::min(start, chars_.size() - 1)].px;  // an empty line
        lines_.push_back(line);
        if (i >= chars_.size()) break;
        start = hardBreak ? i + 1 : i;
        // Only a wrapped line loses its leading spaces; after a '\n' they stay as indentation.
        if (!hardBreak) {
            while (start < chars_.size() && IsSpace(chars_[start].cp)) ++start;  // nor do leading ones
            if (start == chars_.size()) break;
        } else if (start == chars_.size()) {
            lines_.push_back({start, start, 0, chars_.back().px});  // a final '\n' opens an empty line
            break;
        }
    }

    // Heights, and the lines that fit.
    Font::VMetrics unit = font.Metrics(100);
    // Both factors are per pixel of font size, so lines of mixed sizes scale from one query.
    float lineFactor = (unit.ascent - unit.descent + unit.lineGap) / 100;
    float ascentFactor = unit.ascent / 100;
    size_t kept = 0;
    float height = 0;
    for (const Line& line : lines_) {
        float h = static_cast<float>(line.px) * lineFactor * p.lineSpacing;
        if (p.truncate && kept > 0 && height + h > p.boxHeight + 0.5f) break;
        height += h;
        blockWidth_ = std::max(blockWidth_, line.width);
        ++kept;
    }
    lines_.resize(kept);
    blockHeight_ = height;

    float top = -p.alignY * (p.boxHeight - blockHeight_);
    // With a box of 200, a block of 120, a line of 80 and both alignments at 0.5, the block starts
    // at 40 and the line at 40 + 20 = 60.
    float blockLeft = (p.anchorX < 0 ? p.alignX : p.anchorX) * (p.boxWidth - blockWidth_);
    float lineTop = top;
    for (const Line& line : lines_) {
        float h = static_cast<float>(line.px) * lineFactor * p.lineSpacing;
        float baseline = lineTop - static_cast<float>(line.px) * ascentFactor;
        float x = blockLeft + p.alignX * (blockWidth_ - line.width);
        if (p.snapToPixels) {
            x = std::round(x);
            baseline = std::round(baseline);
        }
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& c = chars_[k];
            const TextRun& run = runs[c.run];
            const Glyph& g = atlas.GetGlyph(c.cp, c.raster);
            if (g.visible && run.color.a > 0) {
                LaidGlyph& lg = out.emplace_back();
                lg.glyph = &g;
                // Only the drawn position is rounded; x keeps its fraction, so rounding errors do
                // not add up along the line.
                lg.x = p.snapToPixels ? std::round(x) : x;
                lg.y = baseline;
                lg.color = run.color;
                lg.italic = run.italic;
                lg.boldOffset = run.bold ? std::max(1.0f, static_cast<float>(c.px) / 24) : 0;
                lg.scale = static_cast<float>(c.px) / static_cast<float>(c.raster);
            }
            x += c.advance;
        }
        lineTop -= h;
    }
}

}  // namespace engine::gl
