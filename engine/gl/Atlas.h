#pragma once
// One texture space for everything flat the renderer draws: glyphs (rasterised on demand by
// code point and pixel size), sprites whose pixels are made in code, and a white patch for
// plain colour. Packing them onto shared pages lets a whole UI, text and images together, go
// out in a draw call or two. Pages are RGBA with premultiplied alpha, like every texture here.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"

namespace engine {
class Sprite;
}

namespace engine::gl {

class Font;

// A picture in a texture: (u0, v0) is its top-left corner, (u1, v1) its bottom-right.
struct TexRegion {
    GLuint texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Glyph {
    TexRegion region;
    // The bitmap's box in pixels from the pen on the baseline, y up: left/top corner and size.
    float left = 0, top = 0, width = 0, height = 0;
    float advance = 0;
    bool visible = false;  // false for spaces and glyphs with no ink
};

class Atlas {
public:
    explicit Atlas(const Font& font, int pageSize = 2048);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Starts over (every page emptied) when the last frames filled more pages than we keep; only
    // between frames, so no quad of this frame points at a reused place.
    void BeginFrame();

    const TexRegion& white() const { return white_; }
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // A sprite's picture: generated and packed the first time. A sprite with no generator draws
    // white (plain colour), unless it names one of our textures through textureId.
    TexRegion GetSprite(const std::shared_ptr<Sprite>& sprite);
    // A standalone texture of a sprite (materials that repeat a sprite over a mesh).
    GLuint SpriteTexture(const std::shared_ptr<Sprite>& sprite);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t glyphCount() const { return glyphs_.size(); }
    int pageSize() const { return pageSize_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    struct SpriteEntry {
        std::weak_ptr<Sprite> owner;
        TexRegion region;
        int width = 0, height = 0;
        GLuint standalone = 0;
    };

    SpriteEntry& EntryFor(const std::shared_ptr<Sprite>& sprite);
    // A place for w × h pixels (padding included) on some page.
    bool Allocate(int w, int h, int& page, int& x, int& y);
    void AddPage();
    void Reset();
    TexRegion Upload(const std::vector<std::uint8_t>& rgba, int w, int h, int pad);

    const Font& font_;
    int pageSize_;
    std::vector<Page> pages_;
    TexRegion white_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<const Sprite*, SpriteEntry> sprites_;
    std::vector<std::uint8_t> coverage_, scratch_;
    bool overflowed_ = false;
};

// Creates a texture from RGBA rows (bottom row first, as GL takes them).
GLuint CreateTexture(int width, int height, const std::uint8_t* rgba, bool linear, bool repeat);
// RGBA8 straight alpha to premultiplied, in place.
void Premultiply(std::uint8_t* rgba, size_t pixels);

}  // namespace engine::gl
