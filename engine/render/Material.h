#pragma once
// Materials: a shader name, how the result blends, and named properties ("_Color", "_Invert",
// "_MainTex"...) that the renderer hands to the shader as uniforms of the same names.
//
// Renderers share materials through shared_ptr, so everything drawn with one material can be
// batched. Changing one object's look goes through Renderer::material(), which gives that
// renderer a private copy the first time (see Renderer.h), or through a property block.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;  // engine/ui/Sprite.h

// Pixels made in code (gradients, noise, glyph atlases); the renderer uploads them when
// `version()` changes. RGBA, 8 bits a channel, rows from the bottom up as GL expects.
class Texture {
public:
    enum class Filter { Point, Bilinear };
    enum class Wrap { Clamp, Repeat };

    Texture() = default;
    Texture(std::string name, int width, int height);

    std::string name;
    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }

    // `rgba` must hold width × height × 4 bytes; throws std::invalid_argument otherwise.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    void SetPixel(int x, int y, const Color& color);  // out of range is ignored
    Color GetPixel(int x, int y) const;                // out of range reads clear

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

// A texture slot: pixels made in code, a sprite, or the name of either in the registries.
struct TextureProperty {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Sprite> sprite;
    std::string resource;  // looked up by the renderer when neither pointer is set
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    bool empty() const { return !texture && !sprite && resource.empty(); }
};

// Named values, in the order first set. Reading a missing name gives the fallback.
class MaterialProperties {
public:
    void SetColor(std::string_view name, const Color& value) { Set(colors_, name, value); }
    void SetFloat(std::string_view name, float value) { Set(floats_, name, value); }
    void SetVector(std::string_view name, const Vec4& value) { Set(vectors_, name, value); }
    void SetMatrix(std::string_view name, const Mat4& value) { Set(matrices_, name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Sprite> sprite);
    void SetTexture(std::string_view name, std::string resourceName);
    void SetTextureScale(std::string_view name, const Vec2& scale) { Slot(name).scale = scale; }
    void SetTextureOffset(std::string_view name, const Vec2& offset) { Slot(name).offset = offset; }

    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const {
        auto* v = Find(colors_, name);
        return v ? *v : fallback;
    }
    float GetFloat(std::string_view name, float fallback = 0) const {
        auto* v = Find(floats_, name);
        return v ? *v : fallback;
    }
    Vec4 GetVector(std::string_view name, const Vec4& fallback = Vec4(0)) const {
        auto* v = Find(vectors_, name);
        return v ? *v : fallback;
    }
    Mat4 GetMatrix(std::string_view name, const Mat4& fallback = Mat4(1.0f)) const {
        auto* v = Find(matrices_, name);
        return v ? *v : fallback;
    }
    const TextureProperty* GetTexture(std::string_view name) const { return Find(textures_, name); }

    bool HasColor(std::string_view name) const { return Find(colors_, name) != nullptr; }
    bool HasFloat(std::string_view name) const { return Find(floats_, name) != nullptr; }
    bool HasVector(std::string_view name) const { return Find(vectors_, name) != nullptr; }
    bool HasTexture(std::string_view name) const { return Find(textures_, name) != nullptr; }
    bool HasMatrix(std::string_view name) const { return Find(matrices_, name) != nullptr; }
    bool Has(std::string_view name) const {
        return HasColor(name) || HasFloat(name) || HasVector(name) || HasTexture(name) || HasMatrix(name);
    }
    bool empty() const {
        return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty() && matrices_.empty();
    }
    void Clear();

    // For the renderer, to set every uniform.
    template <class T> using List = std::vector<std::pair<std::string, T>>;
    const List<Color>& colors() const { return colors_; }
    const List<float>& floats() const { return floats_; }
    const List<Vec4>& vectors() const { return vectors_; }
    const List<TextureProperty>& textures() const { return textures_; }
    const List<Mat4>& matrices() const { return matrices_; }

private:
    template <class T> static const T* Find(const List<T>& list, std::string_view name) {
        for (auto& entry : list)
            if (entry.first == name) return &entry.second;
        return nullptr;
    }
    template <class T> static void Set(List<T>& list, std::string_view name, const T& value) {
        for (auto& entry : list)
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        list.emplace_back(std::string(name), value);
    }
    TextureProperty& Slot(std::string_view name);

    List<Color> colors_;
    List<float> floats_;
    List<Vec4> vectors_;
    List<TextureProperty> textures_;
    List<Mat4> matrices_;
};

enum class BlendMode {
    Opaque,    // writes depth, no blending
    Alpha,     // src·a + dst·(1 − a), drawn after the opaque queue, back to front
    Additive,  // src·a + dst: glows, sparks, halos
};

enum class CullMode { Back, Front, Off };

// Draw order buckets: lower draws first.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace render_queue

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = "Standard");
    // A copy is an independent material with the same settings and properties.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    // -1: from the blend mode (opaque → geometry, others → transparent).
    int renderQueue = -1;

    int renderQueueValue() const;
    bool transparent() const { return blend != BlendMode::Opaque; }

    // "_Color" is set to white when the material is made.
    void SetColor(std::string_view property, const Color& value) { properties_.SetColor(property, value); }
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const {
        return properties_.GetColor(property, fallback);
    }
    void SetFloat(std::string_view property, float value) { properties_.SetFloat(property, value); }
    float GetFloat(std::string_view property, float fallback = 0) const { return properties_.GetFloat(property, fallback); }
    void SetVector(std::string_view property, const Vec4& value) { properties_.SetVector(property, value); }
    Vec4 GetVector(std::string_view property, const Vec4& fallback = Vec4(0)) const {
        return properties_.GetVector(property, fallback);
    }
    void SetMatrix(std::string_view property, const Mat4& value) { properties_.SetMatrix(property, value); }
    Mat4 GetMatrix(std::string_view property, const Mat4& fallback = Mat4(1.0f)) const {
        return properties_.GetMatrix(property, fallback);
    }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
        properties_.SetTexture(property, std::move(texture));
    }
    void SetTexture(std::string_view property, std::shared_ptr<Sprite> sprite) {
        properties_.SetTexture(property, std::move(sprite));
    }
    void SetTexture(std::string_view property, std::string resourceName) {
        properties_.SetTexture(property, std::move(resourceName));
    }
    const TextureProperty* GetTexture(std::string_view property) const { return properties_.GetTexture(property); }
    bool HasProperty(std::string_view property) const { return properties_.Has(property); }

    // The usual names.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    const TextureProperty* mainTexture() const { return GetTexture("_MainTex"); }

    const MaterialProperties& properties() const { return properties_; }
    MaterialProperties& properties() { return properties_; }

private:
    MaterialProperties properties_;
};

}  // namespace engine
