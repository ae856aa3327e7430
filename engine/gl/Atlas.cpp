/*
 * Packs glyph bitmaps and generated sprite pixels into shared GL textures and returns the
 * coordinates to draw them with. GetGlyph and GetSprite look in their maps first; on a miss they
 * build premultiplied pixels, bottom row first, in the shared buffers and pass them to Upload,
 * which gets a place from Allocate. Allocate tries the open pages, then evicts idle glyph shelves
 * one at a time, then opens a page. BeginFrame must run before a frame's lookups, because its
 * counter decides which shelves count as idle.
 */
#include "engine/gl/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/gl/Font.h"
#include "engine/ui/Sprite.h"

namespace engine::gl {
namespace {

constexpr int kMaxPages = 4;        // more than this and the atlas starts over between frames
constexpr int kGlyphPad = 1;        // transparent texels around a glyph, for bilinear sampling
constexpr int kSpritePad = 2;       // repeated edge texels around a sprite
constexpr int kMaxSpriteInAtlas = 1024;
constexpr int kMinPixelSize = 4, kMaxPixelSize = 512;

// The size takes the low 16 bits and the code point the bits above, so pairs cannot collide while
// px stays below 65536; GetGlyph clamps it to 512. U+0041 at 32 px gives 0x410020.
std::uint64_t GlyphKey(char32_t cp, int px) { return (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint64_t>(px); }

}  // namespace

GLuint CreateTexture(int width, int height, const std::uint8_t* rgba, bool linear, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetTextureSampling(linear ? GL_LINEAR : GL_NEAREST, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return tex;
}

// GL's default minifying filter reads mipmaps, and a texture with only level 0 is incomplete under
// it, so the filter has to be set.
void SetTextureSampling(GLint filter, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Adding 127 before the division rounds to nearest: 100 at alpha 129 gives 13027 / 255 = 51, where
// plain division would give 50.
void Premultiply(std::uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        p[0] = static_cast<std::uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<std::uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<std::uint8_t>((p[2] * a + 127) / 255);
    }
}

Atlas::Atlas(const Font& font, int pageSize) : font_(font), pageSize_(pageSize) {
    glyphs_.reserve(1024);
    Reset();
}

Atlas::~Atlas() {
    for (auto& [key, entry] : sprites_) {
        if (entry.standalone) glDeleteTextures(1, &entry.standalone);
        // The sprite outlives this renderer: it no longer has a texture of ours.
        if (auto s = entry.owner.lock(); s && s.get() == key) {
            s->textureId = 0;
            s->textureRectX = s->textureRectY = s->textureRectWidth = s->textureRectHeight = 0;
        }
    }
    for (auto& p : pages_) glDeleteTextures(1, &p.texture);
}

void Atlas::AddPage() {
    Page page;
    // Texels nothing was packed into are never sampled, so the page starts undefined.
    page.texture = CreateTexture(pageSize_, pageSize_, nullptr, true, false);
    pages_.push_back(std::move(page));
}

// Drops the cached pictures but keeps page 0's texture for reuse. The maps are cleared along with
// the shelves, because glyph entries point at shelves by index and sprite entries hold coordinates
// on the old pages.
void Atlas::Reset() {
    for (auto& [key, entry] : sprites_)
        if (entry.standalone) glDeleteTextures(1, &entry.standalone);
    sprites_.clear();
    glyphs_.clear();
    while (pages_.size() > 1) {
        glDeleteTextures(1, &pages_.back().texture);
        pages_.pop_back();
    }
    if (pages_.empty()) AddPage();
    pages_[0].shelves.clear();
    pages_[0].nextY = 0;
    // A white patch for plain colour, sampled at its centre.
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    // This is the first thing packed, so it lands at (0, 0). A sprite shelf keeps it from
    // EvictOneShelf, which takes glyph shelves only.
    white_ = Upload(white, 8, 8, 0, ShelfKind::Sprites);
    float cu = (white_.u0 + white_.u1) / 2, cv = (white_.v0 + white_.v1) / 2;
    // Both corners collapse to one point 4 texels in, 4/2048 on a default page. A quad then
    // samples the middle of the patch, where bilinear filtering touches white texels only.
    white_.u0 = white_.u1 = cu;
    white_.v0 = white_.v1 = cv;
    overflowed_ = false;
}

void Atlas::BeginFrame() {
    // Counting up first makes shelves last used in the previous frame evictable; AllocateOn and
    // GetGlyph stamp shelves with this number.
    ++frame_;
    if (!overflowed_) return;
    Log::Info("glyph atlas full: starting it over");
    Reset();
}

int Atlas::SizeStep(int pixelSize) {
    // 16 · 2^(k/8), rounded: 16, 17, 19, 21, 23, 25, 27, 29, 32, 35, ... up to the largest size.
    static const std::vector<int> steps = [] {
        std::vector<int> out;
        for (int k = 0;; ++k) {
            int s = static_cast<int>(std::lround(16 * std::pow(2.0, k / 8.0)));
            if (!out.empty() && s <= out.back()) s = out.back() + 1;
            out.push_back(std::min(s, kMaxPixelSize));
            if (s >= kMaxPixelSize) return out;
        }
    }();
    // Sizes up to 16 pass through, with 0 and negatives raised to 1. Above that, 20 gives 21 and
    // 33 gives 35. Capping at 512, the last step, means the search always finds one.
    if (pixelSize <= steps.front()) return std::max(pixelSize, 1);
    return *std::lower_bound(steps.begin(), steps.end(), std::min(pixelSize, kMaxPixelSize));
}

// Tries three places in order: the end of a started shelf of the same kind, a free band, then the
// unclaimed rows from nextY on. On false, nothing on the page has changed.
bool Atlas::AllocateOn(int pageIndex, int w, int h, ShelfKind kind, int& shelfOut, int& x, int& y) {
    Page& page = pages_[static_cast<size_t>(pageIndex)];
    auto& shelves = page.shelves;
    // A shelf fits when it is tall enough but not wastefully so.
    auto snug = [h](int height) { return h <= height && h * 4 >= height * 3 - 4; };
    // A 40 px shelf takes heights 29 to 40, since 29 * 4 = 116 = 40 * 3 - 4. Shorter items look
    // elsewhere.
    for (size_t i = 0; i < shelves.size(); ++i) {
        Shelf& shelf = shelves[i];
        if (!shelf.dead && shelf.kind == kind && snug(shelf.height) && shelf.x + w <= pageSize_) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += w;
            shelf.lastUsed = frame_;
            shelfOut = static_cast<int>(i);
            return true;
        }
    }
    // A shelf given back earlier: the smallest that is tall enough, cut down to this height.
    int best = -1;
    for (size_t i = 0; i < shelves.size(); ++i) {
        const Shelf& s = shelves[i];
        if (!s.dead && s.kind == ShelfKind::Free && s.height >= h && w <= pageSize_ &&
            (best < 0 || s.height < shelves[static_cast<size_t>(best)].height))
            best = static_cast<int>(i);
    }
    if (best >= 0) {
        // The band is copied by value because SpareShelf may grow the vector and move its entries.
        // A 60 px band asked for 20 px becomes a 20 px shelf and a free 40 px band 20 rows further
        // on; a snug band is taken whole.
        if (const Shelf s = shelves[static_cast<size_t>(best)]; !snug(s.height)) {
            shelves[static_cast<size_t>(best)].height = h;
            shelves[static_cast<size_t>(SpareShelf(page))] = {s.y + h, s.height - h};  // the rest stays free
        }
        Shelf& taken = shelves[static_cast<size_t>(best)];
        taken.kind = kind;
        taken.x = w;
        taken.lastUsed = frame_;
        x = 0;
        y = taken.y;
        shelfOut = best;
        return true;
    }
    if (page.nextY + h > pageSize_) return false;
    shelfOut = SpareShelf(page);
    shelves[static_cast<size_t>(shelfOut)] = {page.nextY, h, w, kind, false, frame_};
    x = 0;
    y = page.nextY;
    page.nextY += h;
    return true;
}

int Atlas::SpareShelf(Page& page) {
    // A dead entry holds no glyph (its glyphs went when it was freed), so its index is free.
    for (size_t i = 0; i < page.shelves.size(); ++i)
        if (page.shelves[i].dead) return static_cast<int>(i);
    page.shelves.emplace_back();
    return static_cast<int>(page.shelves.size()) - 1;
}

bool Atlas::Allocate(int w, int h, ShelfKind kind, int& pageIndex, int& shelf, int& x, int& y) {
    // Checked first, because an item larger than a page would otherwise evict every idle glyph
    // shelf and open a page in vain.
    if (w > pageSize_ || h > pageSize_) return false;
    for (;;) {
        for (size_t i = 0; i < pages_.size(); ++i)
            if (AllocateOn(static_cast<int>(i), w, h, kind, shelf, x, y)) {
                pageIndex = static_cast<int>(i);
                return true;
            }
        // All pages are tried again after each eviction, so evicting stops as soon as the item
        // fits. The loop ends because each round uses up one glyph shelf.
        if (!EvictOneShelf()) break;
    }
    AddPage();
    // The page past the limit is still opened, so this frame gets its picture; the flag makes the
    // next BeginFrame start over.
    if (static_cast<int>(pages_.size()) > kMaxPages) overflowed_ = true;
    pageIndex = static_cast<int>(pages_.size()) - 1;
    return AllocateOn(pageIndex, w, h, kind, shelf, x, y);
}

bool Atlas::EvictOneShelf() {
    Page* oldestPage = nullptr;
    int oldest = -1;
    for (Page& page : pages_)
        for (size_t i = 0; i < page.shelves.size(); ++i) {
            const Shelf& s = page.shelves[i];
            // Quads already built this frame may point at a shelf stamped with the current frame,
            // and reusing its texels would change what they show.
            if (s.dead || s.kind != ShelfKind::Glyphs || s.lastUsed >= frame_) continue;
            if (!oldestPage || s.lastUsed < oldestPage->shelves[static_cast<size_t>(oldest)].lastUsed) {
                oldestPage = &page;
                oldest = static_cast<int>(i);
            }
        }
    if (!oldestPage) return false;
    const int pageIndex = static_cast<int>(oldestPage - pages_.data());
    // The entries go along with the shelf: its index can be reused, and a stale entry would then
    // draw another item's texels. Glyphs with no ink have page -1 and never match.
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        if (it->second.page == pageIndex && it->second.shelf == oldest)
            it = glyphs_.erase(it);
        else
            ++it;
    }
    FreeShelf(*oldestPage, oldest);
    ++shelvesEvicted_;
    return true;
}

// Marks the shelf free, joins it with free bands touching it on either side, then returns it to
// the page if it comes last. Nothing is added to the vector here, so pointers into it hold
// throughout.
void Atlas::FreeShelf(Page& page, int index) {
    auto& shelves = page.shelves;
    Shelf* freed = &shelves[static_cast<size_t>(index)];
    freed->kind = ShelfKind::Free;
    freed->x = 0;
    freed->lastUsed = -1;
    // Free neighbours become one band, so a taller shelf fits where two short ones were.
    auto neighbour = [&](int y) -> Shelf* {
        for (Shelf& s : shelves)
            if (!s.dead && s.kind == ShelfKind::Free && s.y == y && &s != freed) return &s;
        return nullptr;
    };
    for (bool merged = true; merged;) {
        merged = false;
        // Say rows 20-39 are freed between free bands at 0-19 and 40-49. The later band is taken
        // in first, giving 20-49; the earlier one then absorbs that, giving 0-49, and freed moves
        // to it. One more round finds nothing and ends the loop.
        if (Shelf* below = neighbour(freed->y + freed->height)) {
            freed->height += below->height;
            below->dead = true;
            merged = true;
        }
        for (Shelf& above : shelves)
            if (!above.dead && above.kind == ShelfKind::Free && &above != freed && above.y + above.height == freed->y) {
                above.height += freed->height;
                freed->dead = true;
                freed = &above;
                merged = true;
                break;
            }
    }
    // A free band at the end of the page gives its rows back to the page.
    if (freed->y + freed->height == page.nextY) {
        page.nextY = freed->y;
        freed->dead = true;
    }
}

TexRegion Atlas::Upload(const std::vector<std::uint8_t>& rgba, int w, int h, int pad, ShelfKind kind, int* pageOut,
                        int* shelfOut) {
    int page = 0, shelf = 0, x = 0, y = 0;
    // The out parameters are left as they were on failure, so a glyph entry keeps its -1 marks and
    // GetGlyph will not look for its shelf.
    if (!Allocate(w, h, kind, page, shelf, x, y)) return white_;
    if (pageOut) *pageOut = page;
    if (shelfOut) *shelfOut = shelf;
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    float s = 1.0f / static_cast<float>(pageSize_);
    TexRegion r;
    r.texture = pages_[static_cast<size_t>(page)].texture;
    // Rows went in bottom first, so the picture stands upright: its top is the higher v.
    r.u0 = static_cast<float>(x + pad) * s;
    r.u1 = static_cast<float>(x + w - pad) * s;
    r.v1 = static_cast<float>(y + pad) * s;
    r.v0 = static_cast<float>(y + h - pad) * s;
    return r;
}

const Glyph& Atlas::GetGlyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        GlyphEntry& e = it->second;
        if (e.page >= 0) pages_[static_cast<size_t>(e.page)].shelves[static_cast<size_t>(e.shelf)].lastUsed = frame_;
        return e.glyph;
    }

    GlyphEntry e;
    Glyph& g = e.glyph;
    auto px = static_cast<float>(pixelSize);
    Font::GlyphBox box = font_.Box(codepoint, px);
    g.advance = box.advance;
    if (!box.empty()) {
        int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
        coverage_.assign(static_cast<size_t>(bw * bh), 0);
        font_.Rasterize(codepoint, px, coverage_.data(), bw, bh, bw);
        int w = bw + 2 * kGlyphPad, h = bh + 2 * kGlyphPad;
        scratch_.assign(static_cast<size_t>(w * h * 4), 0);
        // A 10 px high glyph has a padded height of 12: source row 0 goes to row 10 and row 9 to
        // row 1, which leaves rows 0 and 11 transparent.
        for (int row = 0; row < bh; ++row) {
            // stb gives rows top first; the texture wants the bottom row first.
            std::uint8_t* dst = &scratch_[static_cast<size_t>(((h - 1 - kGlyphPad - row) * w + kGlyphPad) * 4)];
            const std::uint8_t* src = &coverage_[static_cast<size_t>(row * bw)];
            for (int col = 0; col < bw; ++col, dst += 4) dst[0] = dst[1] = dst[2] = dst[3] = src[col];
        }
        g.region = Upload(scratch_, w, h, kGlyphPad, ShelfKind::Glyphs, &e.page, &e.shelf);
        g.left = static_cast<float>(box.x0);
        g.top = static_cast<float>(-box.y0);
        g.width = static_cast<float>(bw);
        g.height = static_cast<float>(bh);
        g.visible = true;
    }
    // Rehashing an unordered_map does not move its elements, so the returned reference outlasts
    // later insertions.
    return glyphs_.emplace(key, e).first->second.glyph;
}

namespace {

// The sprite's pixels, bottom row first, premultiplied, with `pad` repeated edge texels.
void Generate(const Sprite& sprite, int pad, std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& out) {
    int w = sprite.width, h = sprite.height;
    raw.assign(static_cast<size_t>(w * h * 4), 255);
    sprite.generatePixels(raw.data(), w, h);
    Premultiply(raw.data(), static_cast<size_t>(w * h));
    int pw = w + 2 * pad, ph = h + 2 * pad;
    out.resize(static_cast<size_t>(pw * ph * 4));
    for (int y = 0; y < ph; ++y) {
        // For height 4 and pad 2, output rows 0 to 7 give 0, 0, 0, 1, 2, 3, 3, 3, which the next
        // line counts from the other end of raw. Bilinear sampling at the border then blends with
        // the sprite's own edge colour and not a neighbour's.
        int sy = std::clamp(y - pad, 0, h - 1);
        const std::uint8_t* srcRow = &raw[static_cast<size_t>((h - 1 - sy) * w * 4)];
        std::uint8_t* dst = &out[static_cast<size_t>(y * pw * 4)];
        for (int x = 0; x < pw; ++x) {
            int sx = std::clamp(x - pad, 0, w - 1);
            std::memcpy(dst + x * 4, srcRow + sx * 4, 4);
        }
    }
}

}  // namespace

Atlas::SpriteEntry& Atlas::EntryFor(const std::shared_ptr<Sprite>& sprite) {
    SpriteEntry& e = sprites_[sprite.get()];
    // Another sprite at a freed one's address, or a resized one: what we had is not its picture.
    if (e.owner.lock() != sprite || e.width != sprite->width || e.height != sprite->height) {
        if (e.standalone) glDeleteTextures(1, &e.standalone);
        e = SpriteEntry{};
        e.owner = sprite;
        e.width = sprite->width;
        e.height = sprite->height;
    }
    return e;
}

TexRegion Atlas::GetSprite(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return white_;
    if (!sprite->generatePixels || sprite->width <= 0 || sprite->height <= 0) {
        // A sprite cut from a texture of ours, by its rect.
        if (sprite->textureId == 0) return white_;
        for (auto& page : pages_) {
            if (page.texture != sprite->textureId) continue;
            float s = 1.0f / static_cast<float>(pageSize_);
            TexRegion r;
            r.texture = page.texture;
            r.v0 = 1;
            r.v1 = 0;
            if (sprite->textureRectWidth > 0 && sprite->textureRectHeight > 0) {
                r.u0 = sprite->textureRectX * s;
                r.u1 = (sprite->textureRectX + sprite->textureRectWidth) * s;
                r.v1 = sprite->textureRectY * s;
                r.v0 = (sprite->textureRectY + sprite->textureRectHeight) * s;
            }
            return r;
        }
        return white_;
    }
    SpriteEntry& e = EntryFor(sprite);
    if (e.region.texture) return e.region;
    if (sprite->width > kMaxSpriteInAtlas || sprite->height > kMaxSpriteInAtlas) {
        e.region = TexRegion{SpriteTexture(sprite), 0, 1, 1, 0};
        return e.region;
    }
    Generate(*sprite, kSpritePad, coverage_, scratch_);
    e.region = Upload(scratch_, sprite->width + 2 * kSpritePad, sprite->height + 2 * kSpritePad, kSpritePad,
                      ShelfKind::Sprites);
    // Tell the sprite where it went (pixels in the page, origin bottom-left).
    float size = static_cast<float>(pageSize_);
    // A sprite with no generator can carry this id and rect, and the branch above will then find
    // the page by it. The rect leaves out the padding.
    sprite->textureId = e.region.texture;
    sprite->textureRectX = e.region.u0 * size;
    sprite->textureRectY = e.region.v1 * size;
    sprite->textureRectWidth = static_cast<float>(sprite->width);
    sprite->textureRectHeight = static_cast<float>(sprite->height);
    return e.region;
}

// Returns 0 when there is nothing to generate. The atlas keeps ownership and may delete the
// texture in BeginFrame or after a resize, so callers should ask again each frame instead of
// storing the name.
GLuint Atlas::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !sprite->generatePixels || sprite->width <= 0 || sprite->height <= 0) return 0;
    SpriteEntry& e = EntryFor(sprite);
    if (!e.standalone) {
        // No padding here: the texture wraps, and repeated edge texels would show at every seam.
        Generate(*sprite, 0, coverage_, scratch_);
        e.standalone = CreateTexture(sprite->width, sprite->height, scratch_.data(), true, true);
    }
    return e.standalone;
}

}  // namespace engine::gl
