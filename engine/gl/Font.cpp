#include "engine/gl/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/FontFile.h"
#include "engine/core/FontPath.h"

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

struct Font::Info {
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

std::string Font::DefaultPath() { return DefaultFontPath(); }

bool Font::Load(const std::string& path, std::string& error) {
    loaded_ = false;
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot open the font " + path;
        return false;
    }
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
    loaded_ = true;
    return true;
}

Font::VMetrics Font::Metrics(float pixelSize) const {
    if (!loaded_) return {pixelSize * 0.9f, -pixelSize * 0.25f, 0};
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    return {info_->ascent * s, info_->descent * s, info_->lineGap * s};
}

Font::GlyphBox Font::Box(char32_t codepoint, float pixelSize) const {
    GlyphBox box;
    if (!loaded_) return box;
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    box.advance = static_cast<float>(advance) * s;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void Font::Rasterize(char32_t codepoint, float pixelSize, std::uint8_t* out, int width, int height, int stride) const {
    if (!loaded_) return;
    float s = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    stbtt_MakeGlyphBitmap(&info_->font, out, width, height, stride, s, s, glyph);
}

}  // namespace engine::gl
