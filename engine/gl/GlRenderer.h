#pragma once
// The OpenGL renderer (GL 3.3 core, or GLES 3.0 on a phone): sky dome or clear colour, lit
// meshes with fog, sorted transparencies, particles, sprites and world text, image effects,
// then the UI over everything. It is an engine module: install it with a GL context current
// and it draws each frame in OnRender; the app presents the frame afterwards.
//
//   auto window = engine::gl::GlWindow::Open(options, error);
//   auto& renderer = engine.AddModule<engine::gl::GlRenderer>();
//   renderer.SetTarget(drawableWidth, drawableHeight, gameViewport);
//
// Draws are batched: UI quads, glyphs and sprites share atlas pages and go out together in
// canvas order; small meshes drawn alike (whatever their colours) are merged on the CPU into one
// draw; big meshes are uploaded once (again when their version changes) and copies of one are
// instances of a single draw.
//
// A lost context (a browser dropping its WebGL context, a phone taking the GL context away
// while the game is in the background) takes every GL object with it. The renderer keeps all
// of its GL objects in one place, its GPU state, and makes each of them from what the engine
// keeps on the CPU side: programs from their sources, meshes from their vertices, textures from
// their pixels, glyphs from the font, sprites from their generators, render targets from the
// viewport. So recovering is one step, not a list: ContextLost lets the whole GPU state go,
// frames draw nothing while there is no context, and ContextRestored (with the new context
// current) builds the programs again; the rest comes back as the next frame asks for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int uiDrawCalls = 0;
    int sceneDrawCalls = 0;
    int cameras = 0;
    int meshUploads = 0;  // meshes (re)uploaded this frame
    // The glyph and sprite atlas after the frame: its pages and the glyphs it holds.
    int atlasPages = 0;
    int atlasGlyphs = 0;
};

// Where the game is drawn in the context's framebuffer, in pixels, origin bottom-left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of `aspect` (width / height) centred in a `width` × `height` area.
Viewport Letterbox(int width, int height, float aspect);
// The portrait game in a window: a phone from 9:16 down to a tall 9:21 is used whole; a wider
// window keeps 9:16 with bars at the sides, a still taller one bars above and below.
inline constexpr float kWidestPortrait = 9.0f / 16.0f, kTallestPortrait = 9.0f / 21.0f;
Viewport PortraitViewport(int width, int height);

class GlRenderer : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::Render; }
    // Needs a current context. Throws std::runtime_error when a shader does not build or the
    // font cannot be read.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The framebuffer's size and the part of it the game fills; the rest is cleared black.
    void SetTarget(int framebufferWidth, int framebufferHeight, Viewport game);
    const Viewport& viewport() const;

    // The context is gone (or about to go): every GL object of ours is let go of, and frames
    // draw nothing until ContextRestored. The target and the frame count stay as they are.
    void ContextLost();
    // A new context is current: the GPU state is built afresh. Throws std::runtime_error as
    // the constructor does (and the renderer then stays lost).
    void ContextRestored();
    bool contextLost() const { return !impl_; }

    void OnRender() override { RenderFrame(); }
    // Draws the whole frame into the framebuffer now.
    void RenderFrame();
    // What the last frame cost.
    const RenderStats& stats() const;
    std::int64_t framesRendered() const;

    // The game viewport of the last frame, RGBA rows from the top, alpha opaque.
    void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // The same, as a PNG. False (and `error` says why) when it cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    struct Impl;

private:
    void Adopt(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;  // null while the context is lost
    // What outlives a context.
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    Viewport game_;
    std::int64_t frame_ = 0;
};

}  // namespace engine::gl
