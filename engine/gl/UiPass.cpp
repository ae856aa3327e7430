// The UI over the scene: every graphic of every canvas in draw order, as quads on the atlas
// pages, so that images and text merge into a few draws.
#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/gl/RendererImpl.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::gl {
namespace {

// Roughly the most tiles one tiled image may produce; EmitImage enlarges the tiles beyond it.
constexpr int kMaxTiles = 4096;

// Clamping comes first so that a colour above 1 saturates instead of wrapping round in eight bits.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rect space (the units the graphic is laid out in) to screen pixels, through its corners, so
// that rotated and scaled elements come out right.
struct RectMap {
    // ax and ay are the screen steps for one rect unit across and up; origin is where rect point
    // (0, 0) lands, which need not be a corner.
    Vec3 origin, ax, ay;
    RectMap(const UiGraphic& g, float fallbackScale) {
        const auto& c = g.corners;
        // A rect with no width or height gives no axis to divide out, so an upright one at the
        // fallback scale stands in.
        ax = g.rect.width > 1e-6f ? (c[3] - c[0]) / g.rect.width : Vec3(fallbackScale, 0, 0);
        ay = g.rect.height > 1e-6f ? (c[1] - c[0]) / g.rect.height : Vec3(0, fallbackScale, 0);
        // With rect.x = -50, width 100 and corners at screen x 300 and 500, ax is 2 and the origin
        // 300 + 100 = 400, so x = -50 maps back to 300.
        origin = c[0] - g.rect.x * ax - g.rect.y * ay;
    }
    Vec3 operator()(float x, float y) const { return origin + x * ax + y * ay; }
};

}  // namespace

// The Emit methods append to the shared vertex, index and command lists, which go to the GPU in
// one upload at the end. Commands and indices refer to positions in those lists, so the three are
// cleared together.
void GlRenderer::Impl::RenderUi() {
    UiSystem::CollectGraphics(uiGraphics);
    uiCmds.clear();
    uiVertices.clear();
    uiIndices.clear();
    for (const UiGraphic& g : uiGraphics) {
        if (g.color.a <= 0) continue;  // faded out (rich-text colours fade with it)
        // The role decides which static_cast is valid; a graphic with another role draws nothing.
        if (g.graphic->uiRole() == Component::UiRole::Image)
            EmitImage(*static_cast<const Image*>(g.graphic), g);
        else if (g.graphic->uiRole() == Component::UiRole::Text)
            EmitText(*static_cast<const Text*>(g.graphic), g);
    }
    if (uiCmds.empty()) return;
    uiStream.Upload(uiVertices.data(), uiVertices.size() * sizeof(QuadVertex), uiIndices);
    // At least one pixel each way keeps the projection from dividing by zero when the screen has
    // no size.
    auto w = static_cast<float>(std::max(1, Screen::width())), h = static_cast<float>(std::max(1, Screen::height()));
    Mat4 projection = glm::ortho(0.0f, w, 0.0f, h, -100000.0f, 100000.0f);
    Execute(uiCmds, meshStream, uiStream, projection, Vec3(0), true);
}

// Must run before UiQuad or UiTriangle, which add to the last command. Only that last command is
// compared, because reaching further back would change what covers what: textures A, B, A make
// three commands.
void GlRenderer::Impl::UiBegin(GLuint texture) {
    if (!uiCmds.empty() && uiCmds.back().texture == texture) return;
    DrawCmd& c = uiCmds.emplace_back();
    c.type = CmdType::Quads;
    c.blend = BlendMode::Alpha;
    c.cull = CullMode::Off;
    c.depthTest = false;
    c.depthWrite = false;
    c.fog = false;
    c.lit = false;
    c.texture = texture;
    c.first = static_cast<std::uint32_t>(uiIndices.size());
}

// Corners come as bottom-left, top-left, top-right, bottom-right, with uv in the same order; the
// two triangles share the diagonal from 0 to 2. The count grows in indices, not vertices.
void GlRenderer::Impl::UiQuad(const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv, const Color& c) {
    auto base = static_cast<std::uint32_t>(uiVertices.size());
    std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    for (int i = 0; i < 4; ++i) uiVertices.push_back({p[i].x, p[i].y, 0, uv[i].x, uv[i].y, r, g, b, a});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) uiIndices.push_back(base + k);
    uiCmds.back().count += 6;
}

void GlRenderer::Impl::UiTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub,
                                  const Vec2& uc, const Color& color) {
    auto base = static_cast<std::uint32_t>(uiVertices.size());
    std::uint8_t r = Byte(color.r), g = Byte(color.g), bl = Byte(color.b), al = Byte(color.a);
    uiVertices.push_back({a.x, a.y, 0, ua.x, ua.y, r, g, bl, al});
    uiVertices.push_back({b.x, b.y, 0, ub.x, ub.y, r, g, bl, al});
    uiVertices.push_back({c.x, c.y, 0, uc.x, uc.y, r, g, bl, al});
    for (std::uint32_t k : {0u, 1u, 2u}) uiIndices.push_back(base + k);
    uiCmds.back().count += 3;
}

// Each image type either draws its own pieces and returns, or breaks out of the switch to the
// single quad at the end, as a sliced image without a border does.
void GlRenderer::Impl::EmitImage(const Image& image, const UiGraphic& g) {
    Rect rc = g.rect;
    if (rc.width <= 0 || rc.height <= 0) return;
    RectMap map(g, g.scale);
    const Sprite* sprite = image.sprite.get();
    TexRegion r = atlas->GetSprite(image.sprite);
    UiBegin(r.texture);
    const Color& color = g.color;
    // fy runs upwards from the picture's bottom, which is at v1, so v is flipped here and nowhere
    // else in this method.
    auto uvAt = [&](float fx, float fy) { return Vec2(r.u0 + (r.u1 - r.u0) * fx, r.v1 + (r.v0 - r.v1) * fy); };
    // A piece of the rect [x0, x1] × [y0, y1] showing the picture's [fx0, fx1] × [fy0, fy1].
    auto piece = [&](float x0, float y0, float x1, float y1, float fx0, float fy0, float fx1, float fy1) {
        // Drops empty pieces, such as the left column of a sliced sprite with no left border.
        if (x1 <= x0 || y1 <= y0) return;
        UiQuad({map(x0, y0), map(x0, y1), map(x1, y1), map(x1, y0)},
               {uvAt(fx0, fy0), uvAt(fx0, fy1), uvAt(fx1, fy1), uvAt(fx1, fy0)}, color);
    };

    Rect draw = rc;
    if (image.preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 &&
        (image.type == Image::Type::Simple || image.type == Image::Type::Filled)) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // A square sprite in a 200 × 100 rect has aspect 1 against 2, so it is drawn 100 wide,
        // starting 50 in.
        if (rc.width / rc.height > aspect) {
            draw.width = rc.height * aspect;
            draw.x = rc.x + (rc.width - draw.width) / 2;
        } else {
            draw.height = rc.width / aspect;
            draw.y = rc.y + (rc.height - draw.height) / 2;
        }
    }
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float unitsPerPixel = 100 / ppu;  // sprite pixels to canvas units, as the reference canvas counts them

    switch (image.type) {
        case Image::Type::Sliced:
            if (sprite && sprite->hasBorder() && sprite->width > 0 && sprite->height > 0) {
                float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
                Vec4 b = sprite->border;  // left, bottom, right, top
                float l = b.x * unitsPerPixel, bo = b.y * unitsPerPixel, ri = b.z * unitsPerPixel, t = b.w * unitsPerPixel;
                // Corners too big for the rect shrink together rather than overlap.
                if (l + ri > rc.width && l + ri > 0) {
                    // In a rect 30 wide, borders of 20 and 40 get k = 0.5 and become 10 and 20;
                    // the middle column is then empty and piece skips it.
                    float k = rc.width / (l + ri);
                    l *= k;
                    ri *= k;
                }
                if (bo + t > rc.height && bo + t > 0) {
                    float k = rc.height / (bo + t);
                    bo *= k;
                    t *= k;
                }
                float xs[4] = {rc.x, rc.x + l, rc.x + rc.width - ri, rc.x + rc.width};
                float ys[4] = {rc.y, rc.y + bo, rc.y + rc.height - t, rc.y + rc.height};
                // The cuts in the picture use the border in sprite pixels, before any shrinking,
                // so small corners are scaled down and not cropped.
                float fx[4] = {0, b.x / sw, 1 - b.z / sw, 1};
                float fy[4] = {0, b.y / sh, 1 - b.w / sh, 1};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        if (i == 1 && j == 1 && !image.fillCenter) continue;
                        piece(xs[i], ys[j], xs[i + 1], ys[j + 1], fx[i], fy[j], fx[i + 1], fy[j + 1]);
                    }
                return;
            }
            break;
        case Image::Type::Tiled:
            if (sprite && sprite->width > 0 && sprite->height > 0) {
                float tw = static_cast<float>(sprite->width) * unitsPerPixel;
                float th = static_cast<float>(sprite->height) * unitsPerPixel;
                if (rc.width / tw * rc.height / th > kMaxTiles) {
                    // A 1000 × 1000 rect with 2 × 2 tiles would need 250000; the side becomes
                    // sqrt(1000000 / 4096) = 15.625, giving 64 × 64 tiles.
                    tw = th = std::sqrt(rc.width * rc.height / kMaxTiles);  // absurdly small tiles: cap them
                }
                // The small slack stops summed float error from adding a sliver of a tile at the
                // far edge.
                for (float y = rc.y; y < rc.y + rc.height - 1e-3f; y += th) {
                    float y1 = std::min(y + th, rc.y + rc.height);
                    for (float x = rc.x; x < rc.x + rc.width - 1e-3f; x += tw) {
                        float x1 = std::min(x + tw, rc.x + rc.width);
                        // The last tile is cropped, not squeezed: with tiles 100 wide in a rect of
                        // 250, the third shows the left half of the picture.
                        piece(x, y, x1, y1, 0, 0, (x1 - x) / tw, (y1 - y) / th);
                    }
                }
                return;
            }
            break;
        case Image::Type::Filled: {
            float f = image.fillFraction();
            if (f <= 0) return;
            float x0 = draw.x, y0 = draw.y, w = draw.width, h = draw.height;
            if (image.fillMethod == Image::FillMethod::Horizontal) {
                // Geometry and picture are cut by the same fraction, so filling reveals the image
                // without stretching it. With f = 0.25, w = 200 and origin 1, the piece starts at
                // x0 + 150 and shows the picture from 0.75 to 1.
                if (image.fillOrigin == 1)
                    piece(x0 + w * (1 - f), y0, x0 + w, y0 + h, 1 - f, 0, 1, 1);
                else
                    piece(x0, y0, x0 + w * f, y0 + h, 0, 0, f, 1);
                return;
            }
            if (image.fillMethod == Image::FillMethod::Vertical) {
                if (image.fillOrigin == 1)
                    piece(x0, y0 + h * (1 - f), x0 + w, y0 + h, 0, 1 - f, 1, 1);
                else
                    piece(x0, y0, x0 + w, y0 + h * f, 0, 0, 1, f);
                return;
            }
            if (f >= 1) {
                piece(x0, y0, x0 + w, y0 + h, 0, 0, 1, 1);
                return;
            }
            // Radial: a fan from the centre, swept from the origin side; its edge runs along the
            // rect's border, so it breaks at the corners (45° past each side's middle).
            static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
            // Angles grow anticlockwise because y points up, so a clockwise fill counts down.
            float dir = image.fillClockwise ? -1.0f : 1.0f;
            float sweep = f * 360;
            auto edge = [&](float t, Vec3& p, Vec2& uv) {
                float a = glm::radians(start + dir * t);
                float cx = std::cos(a), cy = std::sin(a);
                // Dividing by the larger component pushes the direction out to the border of a
                // square from -1 to 1: 30° gives (1, 0.577), a point on the right side 0.789 of
                // the way up. The square is stretched to the rect afterwards, so corners stay at
                // 45° whatever the rect's shape.
                float k = std::max(std::abs(cx), std::abs(cy));
                float sx = cx / k, sy = cy / k;
                p = map(x0 + (sx + 1) * 0.5f * w, y0 + (sy + 1) * 0.5f * h);
                uv = uvAt((sx + 1) * 0.5f, (sy + 1) * 0.5f);
            };
            Vec3 center = map(x0 + w / 2, y0 + h / 2);
            Vec2 centerUv = uvAt(0.5f, 0.5f);
            float stops[6] = {0, 45, 135, 225, 315, 0};
            int n = 1;
            // Keeps the corners the sweep passes, then closes with the sweep itself. At f = 0.4 it
            // is 144°, so the stops are 0, 45, 135, 144 and make three triangles; the longest case
            // fills all six slots.
            for (int i = 1; i < 5 && stops[i] < sweep; ++i) n = i + 1;
            stops[n++] = sweep;
            for (int i = 0; i + 1 < n; ++i) {
                Vec3 pa, pb;
                Vec2 ua, ub;
                edge(stops[i], pa, ua);
                edge(stops[i + 1], pb, ub);
                // Clockwise and anticlockwise fans wind in opposite ways; both show because
                // UiBegin turns culling off.
                UiTriangle(center, pa, pb, centerUv, ua, ub, color);
            }
            return;
        }
        case Image::Type::Simple:
            break;
    }
    piece(draw.x, draw.y, draw.x + draw.width, draw.y + draw.height, 0, 0, 1, 1);
}

void GlRenderer::Impl::EmitText(const Text& text, const UiGraphic& g) {
    if (text.text.empty() || text.fontSize <= 0) return;
    // The scale is divided by further down, so a vanishing one is replaced by 1.
    float scale = g.scale > 1e-6f ? g.scale : 1;
    text.GetRuns(g.color, runs);
    int a = static_cast<int>(text.alignment);
    TextLayoutParams p;
    // Layout works in screen pixels, so glyphs are asked for at their size on screen; the at
    // lambda divides the scale out again before mapping.
    p.pixelSize = static_cast<float>(text.fontSize) * scale;
    p.runSizeScale = scale;
    p.lineSpacing = text.lineSpacing;
    p.boxWidth = g.rect.width * scale;
    p.boxHeight = g.rect.height * scale;
    p.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    p.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    // The alignment counts in rows of three, left to right and top to bottom: 5 gives 5 % 3 = 2,
    // right, and 5 / 3 = 1, the middle row.
    p.alignX = static_cast<float>(a % 3) * 0.5f;
    p.alignY = static_cast<float>(a / 3) * 0.5f;
    // A text drawn at another size than last time is being scaled or resized: it is drawn from
    // the atlas's size steps until it holds still, then crisp at its own size again.
    TextSeen& seen = textsSeen[&text];
    p.sizeSteps = seen.frame >= 0 && std::abs(seen.pixelSize - p.pixelSize) > 1e-3f;
    // Stored only after the comparison above: a text going from 30 to 33 px uses size steps on
    // that draw, and its own size on the next one at 33.
    seen = {p.pixelSize, frame};
    layout.Layout(runs, p, *atlas, font, glyphs);
    if (glyphs.empty()) return;

    RectMap map(g, scale);
    // Box pixels (from the rect's top-left, y up) to rect units, then to the screen.
    float top = g.rect.y + g.rect.height;
    auto at = [&](float x, float y) { return map(g.rect.x + x / scale, top + y / scale); };
    // Upright and one rect pixel to one screen pixel: glyphs land on whole pixels, crisp.
    bool pixelExact = std::abs(map.ax.y) < 1e-4f && std::abs(map.ay.x) < 1e-4f &&
                      std::abs(map.ax.x / scale - 1) < 1e-3f && std::abs(map.ay.y / scale - 1) < 1e-3f;
    // The outline first, for every glyph (eight copies around each), then the glyphs over it:
    // all on the same atlas pages, so the rim costs no draw call.
    const float rim = text.outlineWidth * scale;
    // The diagonals use 0.7 on both axes, a distance of about 0.99, so the rim is equally thick
    // all round.
    static constexpr float kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    // Layer 0 is the outline and layer 1 the glyphs; without an outline the loop starts at 1.
    for (int layer = rim > 0 ? 0 : 1; layer < 2; ++layer) {
        for (const LaidGlyph& lg : glyphs) {
            const Glyph& gl = *lg.glyph;
            UiBegin(gl.region.texture);
            std::array<Vec2, 4> uv{Vec2{gl.region.u0, gl.region.v1}, Vec2{gl.region.u0, gl.region.v0},
                                   Vec2{gl.region.u1, gl.region.v0}, Vec2{gl.region.u1, gl.region.v1}};
            Color rimColor = text.outlineColor;
            // The rim fades along with its glyph.
            rimColor.a *= lg.color.a;
            const float width = gl.width * lg.scale, height = gl.height * lg.scale;
            for (int pass = 0; pass < (lg.boldOffset > 0 ? 2 : 1); ++pass) {
                float left = lg.x + gl.left * lg.scale + (pass ? lg.boldOffset : 0), topY = lg.y + gl.top * lg.scale;
                float lean = lg.italic ? 0.2f : 0;
                std::array<Vec3, 4> q;
                if (pixelExact && !lg.italic && std::abs(lg.scale - 1) < 1e-4f) {
                    Vec3 tl = at(left, topY);
                    // Layout has rounded within the box, but the rect itself may sit at a fraction
                    // of a pixel, so the mapped corner is rounded again. The other corners are
                    // built from it with the glyph's own size, so no rounding can stretch it.
                    float sx = std::round(tl.x), sy = std::round(tl.y);
                    q = {Vec3(sx, sy - height, 0), Vec3(sx, sy, 0), Vec3(sx + width, sy, 0), Vec3(sx + width, sy - height, 0)};
                } else {
                    float bottom = topY - height, right = left + width;
                    // The slant pivots on the baseline: a point 20 px above it moves 4 px right,
                    // one 5 px below moves 1 px left.
                    float shiftTop = (topY - lg.y) * lean, shiftBottom = (bottom - lg.y) * lean;
                    q = {at(left + shiftBottom, bottom), at(left + shiftTop, topY), at(right + shiftTop, topY),
                         at(right + shiftBottom, bottom)};
                }
                if (layer == 1) {
                    UiQuad(q, uv, lg.color);
                    continue;
                }
                for (const auto& d : kAround) {
                    // Added after mapping, in screen pixels, so the copies keep their directions
                    // even when the text is rotated.
                    const Vec3 shift(d[0] * rim, d[1] * rim, 0);
                    UiQuad({q[0] + shift, q[1] + shift, q[2] + shift, q[3] + shift}, uv, rimColor);
                }
            }
        }
    }
}

}  // namespace engine::gl
