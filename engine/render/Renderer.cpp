/*
 * Tracks the enabled renderers, gives each its own material copies on request, and measures a
 * world-space box for several kinds of drawable. A slot counts as owned when sharedMaterials and
 * instances_ hold the same pointer; material() sets up that match, and putting another material in
 * the slot breaks it. The boxes are computed on each call from the current transform, mostly by
 * building a local box and carrying it through a local-to-world matrix.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ActiveList.h"

namespace engine {

// ---- Renderer -----------------------------------------------------------------------------

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder),
      propertyBlock(other.propertyBlock) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

// Touches only the first slot. An earlier instance there no longer matches, so the next material()
// call copies the new material.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
}

// The null check matters: an empty slot beside an empty instance would otherwise compare equal and
// pass as owned.
bool Renderer::HasInstancedMaterial(size_t index) const {
    return index < sharedMaterials.size() && index < instances_.size() && instances_[index] &&
           instances_[index] == sharedMaterials[index];
}

Material& Renderer::material(size_t index) {
    // Asking for slot 2 of a renderer without materials makes three slots and leaves 0 and 1 null.
    if (sharedMaterials.size() <= index) sharedMaterials.resize(index + 1);
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    if (!HasInstancedMaterial(index)) {
        // The slot holds someone else's material (or was reassigned since): copy it.
        const auto& shared = sharedMaterials[index];
        auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        if (shared) copy->name = shared->name + " (Instance)";
        // `shared` refers to this very slot, so the copy and its name have to be made before this
        // assignment.
        sharedMaterials[index] = copy;
        instances_[index] = std::move(copy);
    }
    return *sharedMaterials[index];
}

// Not a plain getter: it replaces shared materials with copies and fills null slots with default
// ones.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) material(i);
    return sharedMaterials;
}

const std::vector<Renderer*>& Renderer::all() { return detail::ActiveList<Renderer>(); }
// An override has to call this one too, or the renderer never enters all().
void Renderer::OnEnable() { detail::AddActive<Renderer>(this); }
void Renderer::OnDisable() { detail::RemoveActive<Renderer>(this); }

// ---- MeshRenderer -------------------------------------------------------------------------

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), Vec3(0)};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

// ---- SkinnedMeshRenderer ------------------------------------------------------------------

SkinnedMeshRenderer::Part* SkinnedMeshRenderer::FindPart(std::string_view partName) {
    for (auto& p : parts)
        if (p.name == partName) return &p;
    return nullptr;
}

Mat4 SkinnedMeshRenderer::PartMatrix(const Part& part) const {
    if (Transform* bone = part.bone.get()) return bone->localToWorldMatrix();
    return transform().localToWorldMatrix();
}

Bounds SkinnedMeshRenderer::bounds() const {
    bool any = false;
    Bounds out{transform().position(), Vec3(0)};
    for (auto& p : parts) {
        if (!p.mesh) continue;
        Bounds b = p.mesh->bounds().Transformed(PartMatrix(p));
        // The first box replaces the placeholder; merging with it would stretch the result to the
        // object's origin even when no part is near.
        if (any)
            out.Encapsulate(b);
        else
            out = b;
        any = true;
    }
    return out;
}

// ---- SpriteRenderer -----------------------------------------------------------------------

Bounds SpriteRenderer::bounds() const {
    // A 2 by 1 sprite with pivot (0.5, 0.5) spans -1..1 by -0.5..0.5; with pivot (0, 0) it spans
    // 0..2 by 0..1.
    Vec3 lo{-pivot.x * size.x, -pivot.y * size.y, 0};
    Vec3 hi{(1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0};
    return Bounds::FromMinMax(lo, hi).Transformed(transform().localToWorldMatrix());
}

// ---- TextMesh -----------------------------------------------------------------------------

void TextMesh::DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    // Indexed by the number of continuation bytes: the smallest code point that needs that length.
    // Anything lower is overlong, such as C0 80 for zero.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // A stray continuation byte, or a lead byte of F8 and up, gives -1 and is treated as
        // broken.
        int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < s.size();
        // The mask keeps the lead byte's payload and each further byte adds six bits: E4 B8 AD
        // goes 0x4, 0x138, 0x4E2D.
        char32_t cp = ok ? static_cast<char32_t>(b0 & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms and surrogates are not text.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            // Only one byte is skipped, so valid text after a broken lead survives; a cut-off E4
            // B8 at the end yields two replacements.
            out.push_back(kReplacement);  // resynchronise on the next byte
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

int TextMesh::lineCount() const {
    if (text.empty()) return 0;
    // Counting raw bytes works because UTF-8 never uses '\n' inside a longer sequence. A trailing
    // newline adds a line: "a\n" has two.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Bounds TextMesh::bounds() const {
    std::vector<char32_t> cps;
    DecodeUtf8(text, cps);
    float widest = 0, line = 0;
    for (char32_t c : cps) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        bool wide = c >= 0x1100 && !(c >= 0xFF61 && c <= 0xFFDC);  // half-width forms stay half
        line += wide ? 1.0f : 0.5f;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, line) * characterSize;
    int lines = lineCount();
    // Spacing applies between lines only: three lines of size 2 at spacing 1.5 are 2 * (1 + 2 *
    // 1.5) = 8 tall.
    float height = lines == 0 ? 0 : characterSize * (1 + static_cast<float>(lines - 1) * lineSpacing);
    // Relies on Anchor's order, three columns per row from the top: MiddleRight is 5, giving fx 1
    // and fy 0.5.
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right: where the origin sits
    float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    Vec3 lo{-fx * widest, -fy * height, 0}, hi{(1 - fx) * widest, (1 - fy) * height, 0};
    return Bounds::FromMinMax(lo, hi).Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
