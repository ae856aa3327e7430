/*
 * Draws a frame with OpenGL and keeps the GPU copies of meshes, textures and render targets it
 * needs. Impl holds the GL objects, while GlRenderer keeps just the framebuffer size, the game
 * viewport and the frame count, so that Impl can be dropped when the context is lost and built
 * afresh afterwards. RenderFrame clears the framebuffer, renders the shadow map, then the cameras
 * by depth, then the UI; recorded commands are replayed by Execute from shared vertex streams and
 * one instance buffer. A GL context must be current before an Impl is made. The blit callback
 * handed to Graphics points straight at the live Impl, so it is set and cleared together with it.
 */
#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/gl/RendererImpl.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::gl {
namespace {

// Also the interval between collections in RenderFrame. A mesh last drawn in frame 10 survives the
// pass at frame 300 (310 < 300 is false) and goes at frame 600.
constexpr std::int64_t kForgetAfterFrames = 300;  // GPU copies of meshes unseen this long go
// What glGetError says once the context is gone: GL_CONTEXT_LOST (robust contexts, GLES 3.2)
// and WebGL's CONTEXT_LOST_WEBGL.
constexpr GLenum kContextLostError = 0x0507, kWebGlContextLostError = 0x9242;

}  // namespace

Viewport Letterbox(int width, int height, float aspect) {
    Viewport v;
    if (width <= 0 || height <= 0 || aspect <= 0) return v;
    if (static_cast<float>(width) / static_cast<float>(height) > aspect) {
        v.height = height;
        // At least one pixel: a height of 1 at aspect 0.4 would round to a width of 0.
        v.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
    } else {
        v.width = width;
        // A 1000 × 3000 area at 9:21 gives 1000 / 0.4286, so 2333 rows, with y = 667 / 2 = 333.
        v.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / aspect)));
    }
    // Integer division: an odd pixel left over ends up at the right or, with the origin at the
    // bottom, at the top.
    v.x = (width - v.width) / 2;
    v.y = (height - v.height) / 2;
    return v;
}

Viewport PortraitViewport(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Inside the allowed range the clamp returns the window's own aspect, so Letterbox fills it
    // without bars: 1080 × 2160 is 0.5, between 0.4286 and 0.5625, and comes back as 1080 × 2160.
    const float aspect = std::clamp(static_cast<float>(width) / static_cast<float>(height), kTallestPortrait, kWidestPortrait);
    return Letterbox(width, height, aspect);
}

// ---- streams -------------------------------------------------------------------------------

namespace {

// The per-vertex layout of every mesh buffer (position, normal, uv, colour).
void SetMeshVertexAttributes() {
    // The caller must have bound the VAO and the vertex buffer: glVertexAttribPointer stores the
    // buffer bound to GL_ARRAY_BUFFER at that moment in the current VAO.
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, r)));
}

// Mesh VAOs read their placements per instance; where from is set before each draw.
void EnableInstanceAttributes() {
    // The loop walks attribute locations, so those from kInstanceModel to kInstanceTint must
    // belong to instance data alone; a per-vertex attribute numbered in between would advance once
    // per instance too.
    for (GLuint a = kInstanceModel; a <= kInstanceTint; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

void PointInstanceAttributes(GLuint buffer, std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    std::uintptr_t base = static_cast<std::uintptr_t>(firstInstance) * sizeof(InstanceData);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // A matrix attribute takes one location per column. The model's columns are four floats, so
    // column 2 starts 32 bytes into the matrix.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kInstanceModel + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + i * 16));
    // The normal matrix is packed tightly, three floats or 12 bytes a column, with no padding to
    // 16.
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kInstanceNormal + i, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal) + i * 12));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(kInstanceTint, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
}

}  // namespace

// With meshLayout the stream holds MeshVertex data and reads per-instance attributes as well;
// without it, QuadVertex data drawn without instances. No storage is allocated here: Upload does
// that on first use.
void Stream::Create(bool meshLayout) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is part of the VAO, so this has to come after the VAO is bound;
    // draws then find their indices by binding the VAO alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (meshLayout) {
        SetMeshVertexAttributes();
        EnableInstanceAttributes();
    } else {
        auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
        glEnableVertexAttribArray(kColor);
        // Colours are bytes here, and GL_TRUE normalises them, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    }
    // Unbound so that an index buffer bound later by other code does not replace the one recorded
    // in this VAO.
    glBindVertexArray(0);
}

// Clearing the names makes a second call do nothing.
void Stream::Destroy() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

// Replaces the stream's contents from the start, so commands recorded against the earlier contents
// must have been drawn by then. Empty input returns early and leaves the old data in place. The
// stream's VAO stays bound afterwards.
void Stream::Upload(const void* vertices, size_t vertexBytes, const std::vector<std::uint32_t>& indices) {
    if (vertexBytes == 0 || indices.empty()) return;
    // Must come before the index upload below: GL_ELEMENT_ARRAY_BUFFER means the bound VAO's index
    // buffer.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (vertexBytes > vboBytes) {
        // Grows by half again to avoid reallocating for every small increase: 100,000 bytes
        // reserve 150,000, and uploads up to that size then reuse the storage. Small streams start
        // at 64 KiB.
        vboBytes = std::max(vertexBytes + vertexBytes / 2, size_t{64 * 1024});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
    size_t indexBytes = indices.size() * sizeof(std::uint32_t);
    if (indexBytes > iboBytes) {
        // The same growth rule for indices; the 32 KiB minimum holds 8192 of them.
        iboBytes = std::max(indexBytes + indexBytes / 2, size_t{32 * 1024});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
}

// ---- set-up --------------------------------------------------------------------------------

GlRenderer::Impl::Impl() {
    // glGetString returns null without a current context, so this check comes before any object is
    // created.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) throw std::runtime_error("the renderer needs a current OpenGL context");
    // GLES contexts put "OpenGL ES" in their version string, desktop ones do not. Each program's
    // Build is told which of the two it is building for.
    gles = std::strstr(version, "OpenGL ES") != nullptr;
    lit.Build(gles);
    quad.Build(gles);
    sky.Build(gles);
    blit.Build(gles);
    volumeFog.Build(gles);
    // Undone in the destructor. Blit compares a material's shader with this same name to pick the
    // fog program.
    Shader::Register(VolumeFogProgram::kName);
    debugUi.Build(gles);
    depth.Build(gles);
    std::string error;
    if (!font.Load(Font::DefaultPath(), error)) throw std::runtime_error(error + " (set DESTINY_FONT to another font)");
    atlas = std::make_unique<Atlas>(font);
    // Holds no attributes. A core profile refuses to draw with no VAO bound, and Blit's triangle
    // has no vertex data of its own.
    glGenVertexArrays(1, &emptyVao);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // What ResolveTexture gives meshes that have no usable texture, so that the lit program can
    // sample a texture in every case.
    whiteTexture = CreateTexture(1, 1, white, false, true);
    meshStream.Create(true);
    glGenBuffers(1, &instanceBuffer);
    quadStream.Create(false);
    uiStream.Create(false);
    defaultOpaque = std::make_shared<Material>("Default", "Standard");
    defaultAlpha = std::make_shared<Material>("Default-Sprite", "Sprites/Default");
    defaultAlpha->blend = BlendMode::Alpha;
    items.reserve(1024);
    cmds.reserve(256);
    uiCmds.reserve(64);
    uiGraphics.reserve(256);
}

GlRenderer::Impl::~Impl() {
    // Nothing stays bound, so that every object below is gone once deleted (a program in use
    // would outlive its delete).
    glUseProgram(0);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (auto& [mesh, gpu] : meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    // GL ignores the name 0 in its delete calls, so entries whose object was never created need no
    // check.
    for (auto& [tex, gpu] : textures) glDeleteTextures(1, &gpu.id);
    for (auto& t : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteTextures(1, &t.depth);
    }
    meshStream.Destroy();
    shadow.Destroy();
    glDeleteBuffers(1, &instanceBuffer);
    quadStream.Destroy();
    uiStream.Destroy();
    atlas.reset();
    glDeleteTextures(1, &whiteTexture);
    glDeleteVertexArrays(1, &emptyVao);
    Shader::Unregister(VolumeFogProgram::kName);
    if (debugVao) glDeleteVertexArrays(1, &debugVao);
    if (debugVbo) glDeleteBuffers(1, &debugVbo);
    if (debugIbo) glDeleteBuffers(1, &debugIbo);
    if (debugFont) glDeleteTextures(1, &debugFont);
    // The casts give the list one element type, the common base that holds the program id.
    for (Program* p : {static_cast<Program*>(&lit), static_cast<Program*>(&quad), static_cast<Program*>(&sky),
                       static_cast<Program*>(&blit), static_cast<Program*>(&volumeFog), static_cast<Program*>(&debugUi),
                       static_cast<Program*>(&depth)})
        if (p->id) glDeleteProgram(p->id);
}

// The Impl comes first because its constructor throws when no context is current, before any state
// is queried here. A fresh context's viewport has the size of its surface, which serves as the
// target until SetTarget is called.
GlRenderer::GlRenderer() {
    auto impl = std::make_unique<Impl>();
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    framebufferWidth_ = vp[2];
    framebufferHeight_ = vp[3];
    game_ = Viewport{0, 0, vp[2], vp[3]};
    Adopt(std::move(impl));
}

// The callback holds a raw pointer to the Impl. This body runs before impl_ is destroyed, so
// Graphics never keeps a pointer to a freed one.
GlRenderer::~GlRenderer() { Graphics::SetBlitFunction(nullptr); }

// Gives a new Impl what outlived the previous one: the frame count, so numbering continues (lost
// after frame 500, the next is 501), and the target size. Both callers come here with impl_ null,
// so no live Impl is replaced.
void GlRenderer::Adopt(std::unique_ptr<Impl> impl) {
    impl_ = std::move(impl);
    impl_->frame = frame_;
    SetTarget(framebufferWidth_, framebufferHeight_, game_);
    Impl* raw = impl_.get();
    Graphics::SetBlitFunction([raw](const RenderTexture& source, RenderTexture& destination, const Material* material) {
        raw->Blit(source, destination, material);
    });
}

void GlRenderer::ContextLost() {
    if (!impl_) return;
    // Saved before the reset, as the running count lives in the Impl.
    frame_ = impl_->frame;
    Graphics::SetBlitFunction(nullptr);
    // Deleting on a context that is already gone is harmless (WebGL and EGL ignore it); on one
    // that is still there (a desktop test, a phone about to drop it) it frees the memory.
    impl_.reset();
    Log::Info("renderer: the GL context is lost; drawing stops until it is restored");
}

void GlRenderer::ContextRestored() {
    if (impl_) return;
    const auto start = std::chrono::steady_clock::now();
    // If the Impl constructor throws, Adopt is never entered: impl_ stays null and the saved frame
    // count and target are untouched.
    Adopt(std::make_unique<Impl>());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Infof("renderer: the GL context is restored; programs and font built again in ", static_cast<int>(ms + 0.5), " ms");
}

// May be called while the context is lost: the values are kept here and Adopt passes them on to
// the next Impl.
void GlRenderer::SetTarget(int framebufferWidth, int framebufferHeight, Viewport game) {
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
    game_ = game;
    if (!impl_) return;
    impl_->framebufferWidth = framebufferWidth;
    impl_->framebufferHeight = framebufferHeight;
    impl_->game = game;
}

const Viewport& GlRenderer::viewport() const { return game_; }

void GlRenderer::RenderFrame() {
    if (!impl_) return;
    impl_->RenderFrame();
    // The Impl just raises a flag, since deleting it from within its own RenderFrame would destroy
    // the object still running.
    if (impl_->contextGone) ContextLost();  // drawing stops now; the platform's restore brings it back
}

// The reference points into the Impl while there is one, so callers should not hold it across a
// context loss.
const RenderStats& GlRenderer::stats() const {
    static const RenderStats nothingDrawn;
    return impl_ ? impl_->stats : nothingDrawn;
}

// While an Impl exists its count is the current one; frame_ is brought up to date when the context
// is lost.
std::int64_t GlRenderer::framesRendered() const { return impl_ ? impl_->frame : frame_; }

// ---- the frame -----------------------------------------------------------------------------

void GlRenderer::Impl::RenderFrame() {
    // Advanced first, because uploads made during this frame stamp their lastUsed with it.
    ++frame;
    stats = {};
    atlas->BeginFrame();

    // Everything outside the game's viewport is black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor and the write masks. BindScreen left the scissor on in the frame
    // before, so without these resets the bars around the game might not be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);  // front faces wind clockwise (see Mesh.h)
    // Less-or-equal lets geometry at exactly the depth already stored draw over it.
    glDepthFunc(GL_LEQUAL);

    if (game.width > 0 && game.height > 0) {
        // The insertion sort below swaps on strictly greater depth only, which keeps it stable:
        // cameras A, B, C with depths 1, 0, 1 come out as B, A, C.
        cameras.clear();
        for (Camera* c : Camera::all())
            if (c && c->isActiveAndEnabled()) cameras.push_back(c);
        // By depth; the order they were enabled among equals.
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j) std::swap(cameras[j - 1], cameras[j]);
        stats.cameras = static_cast<int>(cameras.size());
        RenderShadowMap();  // once, for every camera that follows
        bool first = true;
        for (Camera* c : cameras) {
            RenderCamera(*c, first);
            first = false;
        }
        // A blit can leave an effect target bound, so the UI first goes back to the window's
        // framebuffer and the game's rectangle.
        BindScreen();
        RenderUi();
        RenderDebugUi();
    }
    FrameStats::drawCalls = stats.drawCalls;
    FrameStats::triangles = stats.triangles;
    stats.atlasPages = atlas->pageCount();
    stats.atlasGlyphs = static_cast<int>(atlas->glyphCount());
    // Collection and later code may bind index buffers; with no VAO bound they cannot alter one of
    // ours.
    glBindVertexArray(0);
    if (frame % kForgetAfterFrames == 0) CollectGarbage();
    // A GL error means a bug here; say so once, not every frame. A lost context is no bug:
    // the driver reports it before the platform hears (a browser queues its event), and the
    // frames drawn in between went nowhere.
    if (GLenum e = glGetError(); e == kContextLostError || e == kWebGlContextLostError) {
        contextGone = true;
    } else if (e != GL_NO_ERROR && !errorReported) {
        // The flag belongs to the Impl, so a renderer rebuilt after a context loss can report once
        // more.
        errorReported = true;
        Log::Errorf("OpenGL error 0x", std::hex, e, " while drawing frame ", std::dec, frame);
    }
}

// The scissor repeats the viewport's rectangle because glClear ignores the viewport: without it a
// camera's clear would paint over the black bars.
void GlRenderer::Impl::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(game.x, game.y, game.width, game.height);
    glScissor(game.x, game.y, game.width, game.height);
    glEnable(GL_SCISSOR_TEST);
}

// Index 0 here is render texture id 1; id 0 means the screen. A later call with a higher index may
// move the vector and leave the returned reference dangling. The framebuffer is bound only if the
// target was new or resized, so callers should bind it themselves.
Target& GlRenderer::Impl::EnsureTarget(size_t index, int width, int height) {
    if (targets.size() <= index) targets.resize(index + 1);
    Target& t = targets[index];
    if (t.fbo && t.width == width && t.height == height) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenTextures(1, &t.depth);
    }
    // A new size gives the same texture names new storage, so ids stay valid while the old picture
    // is lost.
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    // A depth texture, so that effects that want the scene's depth can have it.
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    SetTextureSampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("the image-effect render target is incomplete");
    return t;
}

// Ids count from 1, so id 2 is targets[1]. Zero and ids beyond the list fall back to the screen.
void GlRenderer::Impl::BindTarget(std::uint32_t id) {
    if (id == 0 || id > targets.size()) {
        BindScreen();
        return;
    }
    const Target& t = targets[id - 1];
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    // Covers the whole target; the game rectangle left by BindScreen would otherwise clip the
    // drawing.
    glScissor(0, 0, t.width, t.height);
    glEnable(GL_SCISSOR_TEST);
}

// Draws the source over the whole destination and replaces what was there, as blending and depth
// testing are off. A material naming the fog shader uses that program; any other goes through the
// plain blit with its "_Color" and "_Invert", and no material means white and not inverted.
void GlRenderer::Impl::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    if (source.id == 0 || source.id > targets.size()) return;  // the screen cannot be read as a texture
    // Sampling a texture while rendering into it is undefined in GL.
    if (destination.id == source.id) return;
    BindTarget(destination.id);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (material && material->shader == VolumeFogProgram::kName) {
        BlitThroughShader(targets[source.id - 1], volumeFog, *material);
    } else {
        glUseProgram(blit.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets[source.id - 1].color);
        glUniform1i(blit.mainTex, 0);
        Color c = material ? material->GetColor("_Color") : Color::White();
        glUniform4f(blit.color, c.r, c.g, c.b, c.a);
        glUniform1f(blit.invert, material ? material->GetFloat("_Invert") : 0.0f);
    }
    // One triangle with no vertex buffers behind it. It has no indices either, so it is counted
    // here by hand.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.sceneDrawCalls;
    stats.triangles += 1;
}

// A shader of our own over the picture: the material's properties go to the uniforms of the
// same names; the scene's depth (the first target's) is "_CameraDepthTexture".
void GlRenderer::Impl::BlitThroughShader(const Target& source, const VolumeFogProgram& program, const Material& material) {
    glUseProgram(program.id);
    glActiveTexture(GL_TEXTURE1);
    // There is a first target to read: Blit has already found source.id within the list.
    glBindTexture(GL_TEXTURE_2D, targets[0].depth);
    glUniform1i(program.depthTex, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);
    glUniform1i(program.mainTex, 0);
    // Without a camera these uniforms keep the values from the program's previous use, as GL
    // stores uniforms per program.
    if (effectCamera) {
        Vec3 p = effectCamera->transform().position();
        glUniform3f(program.cameraPos, p.x, p.y, p.z);
        // A sign of 1, near, far and 1 / far; a far plane of 100 gives 0.01 in the last component.
        glUniform4f(program.projectionParams, 1, effectCamera->nearClipPlane, effectCamera->farClipPlane,
                    1 / effectCamera->farClipPlane);
    }
    const MaterialProperties& props = material.properties();
    // Sent after the built-in values, so a property that names the same uniform wins.
    for (const auto& [name, v] : props.floats()) glUniform1f(program.Uniform(name.c_str()), v);
    for (const auto& [name, c] : props.colors()) glUniform4f(program.Uniform(name.c_str()), c.r, c.g, c.b, c.a);
    for (const auto& [name, v] : props.vectors()) glUniform4f(program.Uniform(name.c_str()), v.x, v.y, v.z, v.w);
    // Row-major: a shader indexing the matrix ([i]) reads the rows the material set.
    for (const auto& [name, m] : props.matrices()) glUniformMatrix4fv(program.Uniform(name.c_str()), 1, GL_TRUE, &m[0][0]);
}

void GlRenderer::Impl::CountDraw(GLsizei indices, bool ui, GLsizei instances) {
    ++stats.drawCalls;
    (ui ? stats.uiDrawCalls : stats.sceneDrawCalls) += 1;
    // Widened before multiplying so that large instance counts do not overflow: 36 indices in 10
    // instances are 12 × 10 = 120 triangles.
    stats.triangles += static_cast<std::int64_t>(indices / 3) * instances;
}

// Appends one record. An instanced draw reads consecutive records from its firstInstance, so the
// instances of one command have to be added one after another.
void GlRenderer::Impl::AddInstance(const Mat4& model, const Color& color, float yellow, bool tinted) {
    InstanceData& d = instanceData.emplace_back();
    std::memcpy(d.model, &model[0][0], sizeof d.model);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
    // model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1). The shader must still normalise
    // the result.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(d.normal, &normal[0][0], sizeof d.normal);
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
    d.tint[0] = yellow;
    d.tint[1] = tinted ? 1.0f : 0.0f;
}

// ---- resources -----------------------------------------------------------------------------

const MeshGpu& GlRenderer::Impl::UploadMesh(const Mesh& mesh) {
    MeshGpu& gpu = meshes[&mesh];
    // Stamped even when nothing is uploaded, which is what keeps a mesh in use from being
    // collected.
    gpu.lastUsed = frame;
    if (gpu.vao && gpu.version == mesh.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        // Done once per mesh: the VAO remembers buffers and layout, so a new version replaces just
        // the buffer contents.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        SetMeshVertexAttributes();
        EnableInstanceAttributes();
    }
    // A mesh that is already known skips the set-up above, and binding its index buffer below
    // would otherwise change whichever VAO happened to be bound.
    glBindVertexArray(gpu.vao);
    std::vector<MeshVertex> data;  // only when a mesh is new or has changed
    data.reserve(mesh.vertexCount());
    for (const Vertex& v : mesh.vertices())
        data.push_back({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y,
                        v.color.r, v.color.g, v.color.b, v.color.a});
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
    // Recorded after the upload; until the mesh's version differs from this, later calls return
    // early.
    gpu.version = mesh.version();
    ++stats.meshUploads;
    return gpu;
}

// Looks for a picture in this order: the slot's texture, its sprite, then a sprite found by
// resource name; failing those, white. Meshes get a texture of their own, while quads may get part
// of an atlas page, described by region.
GLuint GlRenderer::Impl::ResolveTexture(const TextureProperty* slot, bool forMesh, TexRegion* region) {
    TexRegion full{0, 0, 1, 1, 0};
    // Set up front so that each early return leaves a usable region behind.
    if (region) *region = atlas->white();
    if (!slot || slot->empty()) return forMesh ? whiteTexture : atlas->white().texture;
    std::shared_ptr<Sprite> sprite = slot->sprite;
    if (slot->texture) {
        const Texture& tex = *slot->texture;
        if (tex.width() <= 0 || tex.height() <= 0 || tex.pixels().empty()) return forMesh ? whiteTexture : atlas->white().texture;
        TextureGpu& gpu = textures[&tex];
        // The map is keyed by address, and a new texture may be allocated where a freed one was.
        // The weak owner tells them apart, so the old picture is not shown for the new texture.
        if (gpu.owner.lock() != slot->texture) {
            if (gpu.id) glDeleteTextures(1, &gpu.id);
            gpu = TextureGpu{};
            gpu.owner = slot->texture;
        }
        gpu.lastUsed = frame;
        if (!gpu.id || gpu.version != tex.version()) {
            // A copy, because premultiplying changes the pixels and the Texture must keep its
            // originals. Execute's alpha blending expects colours already multiplied by alpha.
            std::vector<std::uint8_t> pixels(tex.pixels());  // only when the texture is new or changed
            Premultiply(pixels.data(), pixels.size() / 4);
            // Created again instead of updated, as the size may differ. Filter and wrap are read
            // here too, so changing them takes effect along with a new version.
            if (gpu.id) glDeleteTextures(1, &gpu.id);
            gpu.id = CreateTexture(tex.width(), tex.height(), pixels.data(), tex.filter == Texture::Filter::Bilinear,
                                   tex.wrap == Texture::Wrap::Repeat);
            gpu.version = tex.version();
        }
        full.texture = gpu.id;
        if (region) *region = full;
        return gpu.id;
    }
    if (!sprite && !slot->resource.empty() && Engine::Exists())
        sprite = Engine::Get().resources().sprites.Find(slot->resource);
    if (!sprite) return forMesh ? whiteTexture : atlas->white().texture;
    if (forMesh) {
        GLuint id = atlas->SpriteTexture(sprite);
        // A sprite that yields no texture falls back to white as well.
        return id ? id : whiteTexture;
    }
    TexRegion r = atlas->GetSprite(sprite);
    if (region) *region = r;
    return r.texture;
}

// Called at the end of RenderFrame, when the frame's commands, which point at GPU mesh copies,
// have been drawn. Anything dropped here is uploaded again if it is asked for later.
void GlRenderer::Impl::CollectGarbage() {
    std::erase_if(textsSeen, [&](const auto& seen) { return seen.second.frame + kForgetAfterFrames < frame; });
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.lastUsed + kForgetAfterFrames < frame) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        // A texture whose owner is gone is freed at once, however recently it was drawn.
        if (it->second.owner.expired() || it->second.lastUsed + kForgetAfterFrames < frame) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- drawing recorded commands -------------------------------------------------------------

void GlRenderer::Impl::Execute(const std::vector<DrawCmd>& list, const Stream& batches, const Stream& quads,
                               const Mat4& viewProj, const Vec3& cameraPos, bool ui) {
    // Zero matches no real program or VAO, so the first command binds both whatever was bound
    // before the call.
    GLuint program = 0;
    GLuint vao = 0;
    // Uniforms stay with their program, so the camera and fog colour values are sent once per
    // list, even when commands alternate between the two programs.
    bool litReady = false, quadReady = false;
    for (const DrawCmd& c : list) {
        if (c.count == 0) continue;
        switch (c.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // For premultiplied colours: half-transparent red is (0.5, 0, 0, 0.5), and over
                // white it gives (0.5 + 0.5, 0.5, 0.5), a light red.
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE);
                break;
        }
        if (c.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        glDepthMask(c.depthWrite ? GL_TRUE : GL_FALSE);
        if (c.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(c.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        // Sent with each command, since the program would otherwise keep the fog of the command
        // before it.
        Vec4 fog = c.fog ? fogParams : Vec4(0);
        if (c.type == CmdType::Quads) {
            if (program != quad.id) {
                program = quad.id;
                glUseProgram(program);
                if (!quadReady) {
                    glUniformMatrix4fv(quad.viewProj, 1, GL_FALSE, &viewProj[0][0]);
                    glUniform3f(quad.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
                    glUniform4f(quad.fogColor, fogColor.r, fogColor.g, fogColor.b, 1);
                    glUniform1i(quad.mainTex, 0);
                    quadReady = true;
                }
            }
            glUniform4f(quad.fogParams, fog.x, fog.y, fog.z, fog.w);
            glUniform4f(quad.color, c.color.r, c.color.g, c.color.b, c.color.a);
            glUniform1f(quad.invert, c.invert);
            glUniform1f(quad.additive, c.blend == BlendMode::Additive ? 1.0f : 0.0f);
            if (vao != quads.vao) glBindVertexArray(vao = quads.vao);
        } else {
            if (program != lit.id) {
                program = lit.id;
                glUseProgram(program);
                if (!litReady) {
                    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &viewProj[0][0]);
                    glUniform3f(lit.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
                    glUniform4f(lit.fogColor, fogColor.r, fogColor.g, fogColor.b, 1);
                    glUniform1i(lit.mainTex, 0);
                    // The shadow map sits on unit 1 for every lit draw, even unused: a
                    // comparing sampler must always find a comparing depth texture.
                    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, &shadow.matrix[0][0]);
                    glUniform1i(lit.shadowMap, 1);
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, shadow.depth);
                    litReady = true;
                }
            }
            // Unlit commands share the lit program: no light and a full white ambient take the
            // place of the scene's lighting.
            if (c.lit) {
                glUniform3f(lit.lightDir, lightDir.x, lightDir.y, lightDir.z);
                glUniform3f(lit.lightColor, lightColor.r, lightColor.g, lightColor.b);
                glUniform3f(lit.ambient, ambient.r, ambient.g, ambient.b);
            } else {
                glUniform3f(lit.lightColor, 0, 0, 0);
                glUniform3f(lit.ambient, 1, 1, 1);
            }
            glUniform4f(lit.fogParams, fog.x, fog.y, fog.z, fog.w);
            glUniform1f(lit.additive, c.blend == BlendMode::Additive ? 1.0f : 0.0f);
            glUniform1f(lit.invert, c.invert);
            glUniform4f(lit.texST, c.texST.x, c.texST.y, c.texST.z, c.texST.w);
            // A command that takes no shadows gets strength 0; the map stays bound all the same.
            const bool shaded = c.lit && c.receiveShadows && shadow.active;
            glUniform4f(lit.shadowParams, shaded ? shadow.strength : 0.0f, shadow.texel, 0, 0);
            const Vec4 rim = c.lit ? c.rim : Vec4(0);
            glUniform4f(lit.rim, rim.x, rim.y, rim.z, rim.w);
            // A big mesh has its own VAO, while merged small ones come from the batch stream.
            GLuint want = c.type == CmdType::StaticMesh ? c.gpu->vao : batches.vao;
            if (vao != want) glBindVertexArray(vao = want);
            // Has to follow the VAO bind, as the pointers are stored in the bound VAO. It is
            // repeated for each draw because two commands may share a VAO and start at different
            // instances.
            PointInstanceAttributes(instanceBuffer, c.firstInstance);
        }
        // The lit set-up leaves unit 1 active; without switching back, this texture would replace
        // the shadow map there.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.texture);
        // GL wants a byte offset into the index buffer, whereas first counts indices: 6 becomes
        // 24.
        auto* offset = reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.first) * sizeof(std::uint32_t));
        if (c.type == CmdType::Quads) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT, offset);
            CountDraw(static_cast<GLsizei>(c.count), ui);
        } else {
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT, offset,
                                    static_cast<GLsizei>(c.instances));
            CountDraw(static_cast<GLsizei>(c.count), ui, static_cast<GLsizei>(c.instances));
        }
    }
    // Put back because glClear cannot clear depth while depth writes are off, which the last
    // command may have left so.
    glDepthMask(GL_TRUE);
}

// ---- reading the picture -------------------------------------------------------------------

void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    // Reads the window's framebuffer, so call it after drawing and before the frame is presented:
    // a swap may leave the back buffer undefined. With no context or an empty viewport the result
    // is empty and no GL call is made.
    const Viewport& v = game_;
    width = impl_ ? v.width : 0;  // no context, no picture
    height = impl_ ? v.height : 0;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // RGBA rows are multiples of four bytes at any width, so this alignment adds no padding and
    // raw can be packed tightly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> raw(rgba.size());
    glReadPixels(v.x, v.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // GL reads bottom up; pictures go top down
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    // Blending leaves arbitrary alpha in the framebuffer, which would make parts of the picture
    // see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ReadPixels(rgba, w, h);
    if (w <= 0 || h <= 0) {
        // ReadPixels reports both cases as an empty size, so the Impl tells which message fits.
        error = impl_ ? "nothing has been drawn yet" : "the GL context is lost";
        return false;
    }
    // Alpha is 255 throughout by now, so it is dropped and the file stores three bytes a pixel.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    // The last argument is the row length in bytes, with no padding; stb returns 0 when writing
    // fails.
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::gl
