/*
 * Reads a font file into memory and answers questions about it through stb_truetype: line metrics,
 * a glyph's box and advance, and its coverage bitmap. Load must succeed first; until then Metrics
 * returns rough proportions, Box is empty and Rasterize writes nothing. Box and Rasterize work out
 * the same scale from the same pixel size, so a caller sizes its buffer with the first and fills
 * it with the second.
 */
#include "engine/gl/Font.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/FontFile.h"
#include "engine/core/FontPath.h"
#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
// Static: our copy stays ours, and ImGui (which links the system stb) keeps its own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::gl {

// Defined here so that stb's types stay out of the header, which is also why the destructor is in
// this file, where the type is complete. The three metrics are in font units and scaled on each
// request.
struct Font::Info {
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

std::string Font::DefaultPath() { return DefaultFontPath(); }

bool Font::Load(const std::string& path, std::string& error) {
    // Cleared first, so a failed load leaves the font unloaded even if an earlier one had worked.
    loaded_ = false;
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot open the font " + path;
        return false;
    }
    // stbtt_fontinfo points into these bytes and does not copy them, so data_ must not change
    // while the font is in use.
    data_.assign(std::istreambuf_iterator<char>(in), {});
    // stb_truetype trusts every offset in the file: a damaged font is refused before it reads one.
    if (std::string problem = FontFileProblem(data_.data(), data_.size()); !problem.empty()) {
        error = "the font " + path + " is damaged: " + problem;
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        error = "not a TrueType font: " + path;
        return false;
    }
    stbtt_GetFontVMetrics(&info_->font, &info_->ascent, &info_->descent, &info_->lineGap);
    path_ = path;
    reportedMissing_.clear();
    loaded_ = true;
    return true;
}

Font::VMetrics Font::Metrics(float pixelSize) const {
    // At 100 px this gives 90, -25 and 0, so LineHeightFactor is 1.15 with no font loaded.
    if (!loaded_) return {pixelSize * 0.9f, -pixelSize * 0.25f, 0};
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    return {info_->ascent * s, info_->descent * s, info_->lineGap * s};
}

Font::GlyphBox Font::Box(char32_t codepoint, float pixelSize) const {
    GlyphBox box;
    if (!loaded_) return box;
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    // Index 0 is the font's glyph for missing characters. It is still measured below, so the text
    // keeps an advance there.
    if (glyph == 0) ReportMissing(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    box.advance = static_cast<float>(advance) * s;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return loaded_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

void Font::ReportMissing(char32_t codepoint) const {
    // The insert reports false for a code point already in the set, so each is logged once until a
    // successful Load empties the set.
    if (codepoint < 0x20 || !reportedMissing_.insert(codepoint).second) return;  // controls draw nothing anyway
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
    // The character itself too, so the log names the text it came from at a glance.
    std::string utf8;
    auto c = static_cast<std::uint32_t>(codepoint);
    // UTF-8 by range: U+4E2D falls in the three-byte case and becomes E4 B8 AD. A value of
    // 0x110000 or more leaves the string empty.
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    Log::Errorf("font: no glyph for ", hex, " \"", utf8, "\" in ", path_, "; it draws blank");
}

void Font::Rasterize(char32_t codepoint, float pixelSize, std::uint8_t* out, int width, int height, int stride) const {
    if (!loaded_) return;
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    stbtt_MakeGlyphBitmap(&info_->font, out, width, height, stride, s, s, glyph);
}

}  // namespace engine::gl
