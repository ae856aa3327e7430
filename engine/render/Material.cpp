/*
 * Stores texture pixels and the named values a material passes to its shader. Each accepted pixel
 * change takes a new number from one counter shared by all textures, so a reader can compare
 * versions to spot new content. Texture slots are found by name through Slot(), which creates a
 * missing one, and each SetTexture overload then fills one source and empties the other two.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
std::uint64_t NextTextureVersion() {
    static std::uint64_t counter = 0;
    return ++counter;
}
std::uint8_t ToByte(float v) {
    // Clamping comes first because casting a float outside the byte's range is undefined. Adding
    // 0.5 rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string n, int width, int height) : name(std::move(n)) {
    // Starts opaque white. A negative size counts as 0 here so that the buffer can be built, and
    // SetPixels then throws on it.
    SetPixels(width, height, std::vector<std::uint8_t>(static_cast<size_t>(std::max(0, width) * std::max(0, height)) * 4, 255));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes for " +
                                    std::to_string(width) + "x" + std::to_string(height));
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    version_ = NextTextureVersion();
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[at] = ToByte(c.r);
    pixels_[at + 1] = ToByte(c.g);
    pixels_[at + 2] = ToByte(c.b);
    pixels_[at + 3] = ToByte(c.a);
    version_ = NextTextureVersion();
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f, pixels_[at + 3] / 255.0f};
}

TextureProperty& MaterialProperties::Slot(std::string_view name) {
    for (auto& entry : textures_)
        if (entry.first == name) return entry.second;
    // The returned reference points into the vector, so adding another slot may invalidate it.
    textures_.emplace_back(std::string(name), TextureProperty{});
    return textures_.back().second;
}

void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Scale and offset stay as they were, so swapping the image keeps its tiling.
    TextureProperty& slot = Slot(name);
    slot.texture = std::move(texture);
    slot.sprite.reset();
    slot.resource.clear();
}

void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Sprite> sprite) {
    TextureProperty& slot = Slot(name);
    slot.sprite = std::move(sprite);
    slot.texture.reset();
    slot.resource.clear();
}

void MaterialProperties::SetTexture(std::string_view name, std::string resourceName) {
    TextureProperty& slot = Slot(name);
    slot.resource = std::move(resourceName);
    slot.texture.reset();
    slot.sprite.reset();
}

void MaterialProperties::Clear() {
    colors_.clear();
    floats_.clear();
    vectors_.clear();
    textures_.clear();
    matrices_.clear();
}

Material::Material(std::string n, std::string s) : name(std::move(n)), shader(std::move(s)) {
    properties_.SetColor("_Color", Color::White());
}

int Material::renderQueueValue() const {
    // 0 is an explicit queue too; only negative values fall back to the blend mode.
    if (renderQueue >= 0) return renderQueue;
    return transparent() ? render_queue::kTransparent : render_queue::kGeometry;
}

}  // namespace engine
