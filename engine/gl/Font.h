#pragma once
// The game's CJK font (WenQuanYi Micro Hei, a TrueType collection), read with stb_truetype.
// CPU only: metrics and glyph coverage bitmaps; the glyph atlas turns them into texture space.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::gl {

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The first font of a .ttc (or the font of a .ttf). False, with the reason, when it cannot.
    bool Load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }
    // Where the game's font lives: $DESTINY_FONT if set, else the usual Debian path.
    static std::string DefaultPath();

    // Sizes are the em in pixels (a CJK glyph is that wide, as font sizes usually mean), so a
    // line is a little taller than the size.
    // Pixels; descent is negative.
    struct VMetrics {
        float ascent = 0, descent = 0, lineGap = 0;
    };
    VMetrics Metrics(float pixelSize) const;
    // A line's height over the size.
    float LineHeightFactor() const {
        VMetrics m = Metrics(100);
        return (m.ascent - m.descent + m.lineGap) / 100;
    }

    struct GlyphBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box relative to the pen, y down
        float advance = 0;                    // pixels
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // A code point the font lacks has an empty box with the advance of the font's blank glyph;
    // the first ask for each such code point logs an error naming it and the font (the web
    // build's font holds only the characters of the game's own texts).
    GlyphBox Box(char32_t codepoint, float pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;
    // Coverage (0..255) into `out` (`stride` bytes a row), the box's size.
    void Rasterize(char32_t codepoint, float pixelSize, std::uint8_t* out, int width, int height, int stride) const;

private:
    struct Info;
    std::unique_ptr<Info> info_;
    void ReportMissing(char32_t codepoint) const;

    std::vector<unsigned char> data_;
    std::string path_;
    mutable std::unordered_set<char32_t> reportedMissing_;
    bool loaded_ = false;
};

}  // namespace engine::gl
