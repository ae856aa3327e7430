#pragma once
// One texture space for everything flat the renderer draws: glyphs (rasterised on demand by
// code point and pixel size), sprites whose pixels are made in code, and a white patch for
// plain colour. Packing them onto shared pages lets a whole UI, text and images together, go
// out in a draw call or two. Pages are RGBA with premultiplied alpha, like every texture here.
//
// Pages are packed in shelves (rows of one height), each holding glyphs or sprites. When no
// shelf has room, the glyph shelves not drawn from this frame are given back, least recently
// used first, before another page is opened: text that passes through many sizes (a card
// that pops in) leaves no trail of dead glyphs that pushes the live ones onto a second page,
// which would split the UI into more draws. Sprites stay where they were packed.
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
    // The glyph at `pixelSize`, rasterised the first time. A reference valid until the next
    // BeginFrame: the glyphs asked for in a frame are never given back during it.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // The size to rasterise text at that is changing size (scaling): the nearest step at or
    // above `pixelSize` on a ladder about 9% a step, exact below 16 px. Drawn scaled down from
    // it, text in motion shares a few glyph sets instead of one per in-between size.
    static int SizeStep(int pixelSize);
    // A sprite's picture: generated and packed the first time. A sprite with no generator draws
    // white (plain colour), unless it names one of our textures through textureId.
    TexRegion GetSprite(const std::shared_ptr<Sprite>& sprite);
    // A standalone texture of a sprite (materials that repeat a sprite over a mesh).
    GLuint SpriteTexture(const std::shared_ptr<Sprite>& sprite);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t glyphCount() const { return glyphs_.size(); }
    int pageSize() const { return pageSize_; }
    // Glyph shelves given back to make room, since the atlas was made.
    std::int64_t shelvesEvicted() const { return shelvesEvicted_; }
    // Shelf entries kept over all pages, live or spare: bounded by what the pages hold.
    size_t shelfEntries() const {
        size_t n = 0;
        for (const Page& p : pages_) n += p.shelves.size();
        return n;
    }

private:
    enum class ShelfKind : std::uint8_t { Free, Glyphs, Sprites };
    struct Shelf {
        int y = 0, height = 0, x = 0;
        ShelfKind kind = ShelfKind::Free;
        bool dead = false;           // merged into the free shelf above it, or cut off the page's end
        std::int64_t lastUsed = -1;  // the frame a glyph on it was last asked for
    };
    struct Page {
        GLuint texture = 0;
        std::vector<Shelf> shelves;  // indices stay put: glyphs point at their shelf by index
        int nextY = 0;
    };
    struct GlyphEntry {
        Glyph glyph;
        int page = -1, shelf = -1;  // -1: nothing packed (no ink, or no room)
    };
    struct SpriteEntry {
        std::weak_ptr<Sprite> owner;
        TexRegion region;
        int width = 0, height = 0;
        GLuint standalone = 0;
    };

    SpriteEntry& EntryFor(const std::shared_ptr<Sprite>& sprite);
    // A place for w × h pixels (padding included) on some page, on a shelf of `kind`.
    bool Allocate(int w, int h, ShelfKind kind, int& page, int& shelf, int& x, int& y);
    bool AllocateOn(int pageIndex, int w, int h, ShelfKind kind, int& shelf, int& x, int& y);
    // Gives back the least recently used glyph shelf not drawn from this frame; false when
    // there is none.
    bool EvictOneShelf();
    void FreeShelf(Page& page, int shelf);
    // The index of an unused shelf entry on `page` (a dead one, or a new one at the end).
    static int SpareShelf(Page& page);
    void AddPage();
    void Reset();
    TexRegion Upload(const std::vector<std::uint8_t>& rgba, int w, int h, int pad, ShelfKind kind,
                     int* pageOut = nullptr, int* shelfOut = nullptr);

    const Font& font_;
    int pageSize_;
    std::vector<Page> pages_;
    TexRegion white_;
    std::unordered_map<std::uint64_t, GlyphEntry> glyphs_;
    std::unordered_map<const Sprite*, SpriteEntry> sprites_;
    std::vector<std::uint8_t> coverage_, scratch_;
    bool overflowed_ = false;
    std::int64_t frame_ = 0;
    std::int64_t shelvesEvicted_ = 0;
};

// Creates a texture from RGBA rows (bottom row first, as GL takes them).
GLuint CreateTexture(int width, int height, const std::uint8_t* rgba, bool linear, bool repeat);
// Sets the filtering and the wrapping of the bound 2D texture, both axes alike.
void SetTextureSampling(GLint filter, GLint wrap);
// RGBA8 straight alpha to premultiplied, in place.
void Premultiply(std::uint8_t* rgba, size_t pixels);

}  // namespace engine::gl
