// The key light's shadow map: the meshes under the light's shadow focus (the runner), merged
// into one depth-only draw seen along the light, in a small square map fitted around them.
// Lit draws then test their points against it. One draw a frame, and none without a focus.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gl/RendererImpl.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine::gl {
namespace {

// Room around the casters, so their outline never touches the map's edge.
constexpr float kMargin = 0.25f;
// How far past the casters, away from the light, the map still reaches: the ground under a
// runner in the air included.
constexpr float kReachBeyond = 40;
// The map's half width goes up and down in steps of this, not with every swing of an arm.
constexpr float kRadiusStep = 0.5f;

}  // namespace

void ShadowMap::Destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteTextures(1, &depth);
    stream.Destroy();
    fbo = depth = 0;
    size = 0;
}

// The depth texture compares in the sampler (sampler2DShadow) with linear filtering, so one
// tap gives a softened edge; outside the map nothing is shaded.
void GlRenderer::Impl::EnsureShadowTarget(int size) {
    if (!shadow.stream.vao) shadow.stream.Create(false);
    if (shadow.fbo && shadow.size == size) return;
    if (!shadow.fbo) {
        glGenFramebuffers(1, &shadow.fbo);
        glGenTextures(1, &shadow.depth);
    }
    shadow.size = size;
    glBindTexture(GL_TEXTURE_2D, shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    SetTextureSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("the shadow map's target is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Impl::RenderShadowMap() {
    shadow.active = false;
    if (!shadow.depth) EnsureShadowTarget(64);  // lit draws always find a map, even a blank one
    Light* light = Light::main();
    Transform* focus = light && light->shadows && light->shadowStrength > 0 ? light->shadowFocus.get() : nullptr;
    if (!focus || !focus->gameObject().activeInHierarchy()) return;

    // The casters' triangles, in the world.
    shadow.vertices.clear();
    shadow.indices.clear();
    Bounds box{focus->position(), Vec3(0)};
    bool any = false;
    auto add = [&](const Mesh& mesh, const Mat4& model) {
        auto base = static_cast<std::uint32_t>(shadow.vertices.size());
        for (const Vertex& v : mesh.vertices()) {
            Vec3 p = Vec3(model * Vec4(v.position, 1));
            shadow.vertices.push_back({p.x, p.y, p.z, 0, 0, 255, 255, 255, 255});
            if (any) box.Encapsulate(p); else box = {p, Vec3(0)};
            any = true;
        }
        for (std::uint32_t i : mesh.indices()) shadow.indices.push_back(base + i);
    };
    for (Renderer* r : Renderer::all()) {
        if (!r || !r->castShadows || !r->isActiveAndEnabled() || !r->transform().IsChildOf(focus)) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (!mr->mesh || mr->mesh->empty()) continue;
            if (mr->sharedMaterial() && mr->sharedMaterial()->transparent()) continue;
            add(*mr->mesh, mr->transform().localToWorldMatrix());
        } else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            for (const auto& part : sk->parts)
                if (part.mesh && !part.mesh->empty()) add(*part.mesh, sk->PartMatrix(part));
        }
    }
    if (!any || shadow.indices.empty()) return;

    // Seen along the light: a square just wider than the casters, deep enough to reach the
    // ground under them. Its size moves in steps and its place by whole texels of a grid fixed
    // in the world, so that the shadow's edge stays still while the runner moves and swings
    // its arms (a map refitted freely each frame makes the edge crawl).
    const int size = std::clamp(light->shadowMapSize, 64, 2048);
    const Vec3 dir = light->direction();
    const float radius = std::ceil((glm::length(box.extents) + kMargin) / kRadiusStep) * kRadiusStep;
    const Vec3 up = std::abs(dir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(Vec3(0), dir, up);
    const Vec3 centre = Vec3(view * Vec4(box.center, 1));
    const float texel = 2 * radius / static_cast<float>(size);
    const float cx = std::floor(centre.x / texel) * texel, cy = std::floor(centre.y / texel) * texel;
    // The view looks down its -z: the casters lie about -centre.z ahead.
    const Mat4 proj = glm::ortho(cx - radius, cx + radius, cy - radius, cy + radius, -centre.z - radius - 1,
                                 -centre.z + radius + kReachBeyond);
    const Mat4 viewProj = proj * view;
    EnsureShadowTarget(size);

    shadow.stream.Upload(shadow.vertices.data(), shadow.vertices.size() * sizeof(QuadVertex), shadow.indices);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin parts (hair, wings) cast from either side
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth.id);
    glUniformMatrix4fv(depth.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(shadow.stream.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadow.indices.size()), GL_UNSIGNED_INT, nullptr);
    CountDraw(static_cast<GLsizei>(shadow.indices.size()), false);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    shadow.matrix = viewProj;
    shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    shadow.texel = 1.0f / static_cast<float>(size);
    shadow.active = true;
}

}  // namespace engine::gl
