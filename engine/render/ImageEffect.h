#pragma once
// Full-screen passes after a camera has rendered (colour inversion, fades). The renderer hands
// each enabled ImageEffect on the camera's object, in component order, the picture so far and
// a target to fill; effects fill it with Graphics::Blit.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class Material;

// A handle to a picture the renderer owns; id 0 is the screen.
struct RenderTexture {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
};

class ImageEffect : public Component {
public:
    // Must write `destination`, usually Graphics::Blit(source, destination, someMaterial).
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

// Drawing calls that image effects make; the GL renderer installs the implementation. With
// none installed (headless, tests) they do nothing.
class Graphics {
public:
    // Draws `source` over all of `destination` through `material` (null: a plain copy). The
    // material's shader reads the source as "_MainTex".
    using BlitFunction = std::function<void(const RenderTexture& source, RenderTexture& destination, const Material* material)>;
    static void SetBlitFunction(BlitFunction blit);
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace engine
