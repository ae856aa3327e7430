#pragma once
// What the renderer draws: meshes, body-part meshes, sprites and 3D text. Plain data: the GL
// renderer walks Renderer::all() each frame and reads these fields.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Sprite;  // engine/ui/Sprite.h

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials (instances included) but owns none of them: its
    // first write through material() makes its own copy.
    Renderer(const Renderer& other);

    // One per submesh or part; what batching groups by.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  // within a render queue, for transparent things that overlap
    // Per-renderer values laid over the material's when drawing; the material stays shared.
    MaterialProperties propertyBlock;

    // The first shared material (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot `index`, made from the shared one the first time it is
    // asked for, and kept until that slot is given another material. Writing to it changes
    // only this renderer. An empty slot gets a fresh default material.
    Material& material(size_t index = 0);
    // Every slot made this renderer's own.
    const std::vector<std::shared_ptr<Material>>& materials();
    bool HasInstancedMaterial(size_t index = 0) const;

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;

    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<Renderer*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> instances_;  // parallel to sharedMaterials
};

class MeshRenderer : public Renderer {
public:
    COMPONENT_CLONE(MeshRenderer)
    std::shared_ptr<Mesh> mesh;
    Bounds bounds() const override;
};

// A character made of rigid body parts: each part is a mesh that follows its own transform
// (a bone), drawn with sharedMaterials[materialIndex]. The art's pose code moves the bones.
class SkinnedMeshRenderer : public Renderer {
public:
    COMPONENT_CLONE(SkinnedMeshRenderer)
    struct Part {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        Ref<Transform> bone;  // null: this renderer's transform
        size_t materialIndex = 0;
    };
    std::vector<Part> parts;

    Part* FindPart(std::string_view name);
    // Where a part is drawn (its bone's, or this object's, local-to-world matrix).
    Mat4 PartMatrix(const Part& part) const;
    Bounds bounds() const override;
};

// A flat picture in the object's xy plane, facing -z like primitives::Quad.
class SpriteRenderer : public Renderer {
public:
    COMPONENT_CLONE(SpriteRenderer)
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1, 1};         // world units, before the transform's scale
    Vec2 pivot{0.5f, 0.5f};  // 0..1 across the picture; the transform's origin sits there
    Bounds bounds() const override;
};

// Text floating in the world (CJK included): a line is `characterSize` world units tall;
// `fontSize` is only the glyph raster size, so bigger means crisper, not larger.
class TextMesh : public Renderer {
public:
    COMPONENT_CLONE(TextMesh)
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class Alignment { Left, Center, Right };

    std::string text;  // UTF-8; '\n' breaks lines
    float characterSize = 1;
    int fontSize = 64;
    float lineSpacing = 1;
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    Color color = Color::White();
    std::string font;  // empty: the game's CJK font
    // A dark rim around every glyph, `outlineWidth` raster pixels wide at `fontSize` (0: none),
    // so a sign reads against the sky and the road behind it. Its alpha fades with the text.
    float outlineWidth = 0;
    Color outlineColor{0.1f, 0.06f, 0.14f, 0.9f};

    int lineCount() const;
    // Rough, for culling: full-width glyphs are one line-height wide, others half.
    Bounds bounds() const override;

    // Appends the code points of UTF-8 `text` to `out`; a broken sequence reads as U+FFFD.
    static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
};

}  // namespace engine
