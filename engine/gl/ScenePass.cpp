// The world as a camera sees it: sky or clear colour, opaque meshes grouped by material, then
// transparent things back to front (meshes, sprites, world text, particles), then the floating
// numbers over everything, then the camera's image effects.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gl/RendererImpl.h"
#include "engine/render/Camera.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine::gl {
namespace {

// Meshes up to this size are merged on the CPU with their neighbours of the same material;
// bigger ones are uploaded once and drawn where they stand.
constexpr size_t kBatchVertexLimit = 1024;
constexpr float kNumberHeight = 0.6f;  // world units of a floating number's line
constexpr int kNumberPixels = 64;

// Takes the six clip planes straight from the view-projection matrix. A point is inside when -w <=
// x <= w, and likewise for y and z, so row 3 plus row 0 is the left plane, row 3 minus row 0 the
// right one. GLM stores columns first, hence m[column][i] to gather a row. The planes are not
// normalised, which is fine for Visible, as it looks only at the sign.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Visible(const std::array<Vec4, 6>& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

// Matches part of the shader name, so any name containing "Unlit" counts; Tinted below needs the
// exact name.
bool Unlit(const Material& m) { return m.shader.find("Unlit") != std::string::npos; }
bool Tinted(const Material& m) { return m.shader == "Tinted"; }

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The renderer's own property block wins over the material it shares with others; the fallback is
// used only when neither gives a colour.
Color PropColor(const Material& m, const MaterialProperties* block, std::string_view name, const Color& fallback) {
    if (block && block->HasColor(name)) return block->GetColor(name);
    return m.GetColor(name, fallback);
}
float PropFloat(const Material& m, const MaterialProperties* block, std::string_view name) {
    if (block && block->HasFloat(name)) return block->GetFloat(name);
    return m.GetFloat(name, 0);
}

const TextureProperty* MainTexture(const Material& m, const MaterialProperties* block) {
    if (block)
        if (const TextureProperty* t = block->GetTexture("_MainTex")) return t;
    return m.mainTexture();
}

// The rim light a material asks for: colour × its alpha, and how tight it hugs the edge (a
// power of 0 or none at all: no rim).
Vec4 RimOf(const Material& m, const MaterialProperties* block) {
    Color c = PropColor(m, block, "_RimColor", Color::Black());
    float power = PropFloat(m, block, "_RimPower");
    if (power <= 0 || c.a <= 0) return Vec4(0);
    return Vec4(c.r * c.a, c.g * c.a, c.b * c.a, power);
}

// What a mesh draw is set up with, apart from colours (which batching bakes into vertices).
std::uint64_t MeshStateKey(const Material& m, const MaterialProperties* block, bool receiveShadows) {
    // Unlit sits in bit 0, cull from bit 1 and blend from bit 3; the rest is hashed on top. The
    // key only brings similar draws together in the sort. DrawnAlike still compares the actual
    // state before anything merges, so two different states that hash alike are never drawn as
    // one.
    std::uint64_t key = static_cast<std::uint64_t>(Unlit(m)) | static_cast<std::uint64_t>(m.cull) << 1 |
                        static_cast<std::uint64_t>(m.blend) << 3;
    auto mix = [&](std::uint64_t v) { key ^= v + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2); };
    if (const TextureProperty* t = MainTexture(m, block)) {
        // Addresses identify the texture and sprite, so the order of the groups can differ between
        // runs; only equal keys lying together matters.
        mix(reinterpret_cast<std::uintptr_t>(t->texture.get()));
        mix(reinterpret_cast<std::uintptr_t>(t->sprite.get()));
        mix(std::hash<std::string>{}(t->resource));
    }
    float invert = block && block->HasFloat("_Invert") ? block->GetFloat("_Invert") : m.GetFloat("_Invert", 0);
    Vec4 rim = RimOf(m, block);
    // Floats are mixed in by their bit patterns, copied with memcpy because reading a float
    // through an integer pointer is undefined behaviour.
    for (float f : {invert, rim.x, rim.y, rim.z, rim.w}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    }
    mix(receiveShadows ? 1 : 2);
    return key;
}

// Appends one quad as four vertices and two triangles. The caller gets its command from QuadCmd
// first, since that notes where the indices begin, and adds 6 to its count afterwards.
void PushQuad(std::vector<QuadVertex>& v, std::vector<std::uint32_t>& idx, const Vec3 (&p)[4], const Vec2 (&uv)[4],
              const Color& c) {
    // Taken before the vertices go in: with 8 already there, the indices are 8, 9, 10 and 8, 10,
    // 11.
    auto base = static_cast<std::uint32_t>(v.size());
    std::uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    for (int i = 0; i < 4; ++i) v.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, r, g, b, a});
    // Corners go bottom-left, top-left, top-right, bottom-right.
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

}  // namespace

void GlRenderer::Impl::DrawSky(Camera& camera) {
    const Transform& t = camera.transform();
    // Half the view's height at distance 1. With a 60 degree field of view this is about 0.577,
    // and at an aspect of 0.5625 the right vector is about 0.325 long, so forward plus or minus
    // right and up reaches the corners of the view.
    float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    Vec3 f = t.forward(), r = t.right() * tanHalf * camera.aspect(), u = t.up() * tanHalf;
    Color top = RenderSettings::SkyTop(), bottom = RenderSettings::SkyBottom();
    // The sky is a backdrop: it neither tests nor writes depth, so whatever is drawn next lands in
    // front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.id);
    glUniform3f(sky.forward, f.x, f.y, f.z);
    glUniform3f(sky.right, r.x, r.y, r.z);
    glUniform3f(sky.up, u.x, u.y, u.z);
    glUniform4f(sky.top, top.r, top.g, top.b, 1);
    glUniform4f(sky.bottom, bottom.r, bottom.g, bottom.b, 1);
    // There are no vertex attributes to read, but a core profile context still refuses to draw
    // without a vertex array bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(3, false);
    // Depth writes go back on, because both glClear and the opaque draws depend on the mask.
    glDepthMask(GL_TRUE);
}

// Draws one camera from start to finish: choose a target, clear it, set the light and fog, collect
// and sort the items, turn them into commands, upload the buffers, execute, then run the image
// effects. The order matters, as each stage reads members the one before has filled.
void GlRenderer::Impl::RenderCamera(Camera& camera, bool first) {
    camera.CollectImageEffects(effects);
    bool offscreen = !effects.empty();
    if (offscreen) {
        // Index 0 is target id 1, since ids are index + 1 and id 0 stands for the screen.
        EnsureTarget(0, game.width, game.height);
        BindTarget(1);
    } else {
        BindScreen();
    }
    // glClear obeys the depth mask, so a mask left off by an earlier draw would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    // A target of our own starts with nothing worth keeping.
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
            // Only depth needs clearing here, as DrawSky paints over the colour.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera);
            break;
        case Camera::ClearFlags::SolidColor: {
            const Color& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::Depth:
        case Camera::ClearFlags::Nothing:
            // On the screen, colour is left alone so that this camera draws over the earlier ones.
            // The first camera has its depth cleared even with Nothing, since no earlier camera
            // has left depth for this frame.
            if (offscreen) {
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (camera.clearFlags == Camera::ClearFlags::Depth || first) {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            break;
    }

    Mat4 viewProj = camera.ProjectionMatrixGL() * camera.ViewMatrixGL();
    Vec3 cameraPos = camera.transform().position();
    if (Light* light = Light::main()) {
        // The direction is reversed to point back towards the light, and intensity is folded into
        // the colour so that draws need only one value.
        lightDir = -light->direction();
        lightColor = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                           light->color.b * light->intensity, 1};
    } else {
        lightDir = Vec3(0, 1, 0);
        lightColor = Color::Black();
    }
    ambient = RenderSettings::ambientLight;
    fogColor = RenderSettings::fogColor;
    // Fog kinds travel to the draws as a number in fogParams.x: 0 off, 1 linear, 2 exponential, 3
    // for the remaining mode.
    float mode = !RenderSettings::fog ? 0.0f
                 : RenderSettings::fogMode == FogMode::Linear      ? 1.0f
                 : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                   : 3.0f;
    fogParams = Vec4(mode, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    // Must be set before CollectItems, which culls against it.
    frustum = FrustumPlanes(viewProj);

    // Floating numbers go with the main camera alone, or a second camera would draw them again.
    CollectItems(camera, cameraPos, &camera == Camera::main());
    BuildCommands(camera);
    meshStream.Upload(meshVertices.data(), meshVertices.size() * sizeof(MeshVertex), meshIndices);
    if (!instanceData.empty()) {
        size_t bytes = instanceData.size() * sizeof(InstanceData);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The buffer grows by half as much again as is needed, and to no less than 16 KiB, so
        // small rises in the count do not reallocate each time. An instance is 31 floats, 124
        // bytes: 10 of them take 1240 bytes and get 16384, while 100 take 12400 and get 18600.
        // Growing drops the old contents, which the upload below replaces anyway.
        if (bytes > instanceBytes) {
            instanceBytes = std::max(bytes + bytes / 2, size_t{16 * 1024});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());
    }
    quadStream.Upload(quadVertices.data(), quadVertices.size() * sizeof(QuadVertex), quadIndices);
    Execute(cmds, meshStream, quadStream, viewProj, cameraPos, false);

    if (!offscreen) return;
    // The chain: the scene in target 1, then back and forth between 1 and 2, the last to the screen.
    RenderTexture source{1, game.width, game.height};
    effectCamera = &camera;
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        // With three effects the picture goes 1 to 2, 2 to 1, then 1 to the screen; with a single
        // effect it goes from 1 straight to the screen. Source and destination always differ,
        // because reading a texture while drawing into it is undefined in GL.
        std::uint32_t next = source.id == 1 ? 2 : 1;
        if (!last) EnsureTarget(next - 1, game.width, game.height);
        RenderTexture destination{last ? 0u : next, game.width, game.height};
        ImageEffect* effect = effects[i];
        Engine::Get().Invoke(effect, "OnRenderImage", [&] { effect->OnRenderImage(source, destination); });
        source = destination;
    }
    effectCamera = nullptr;
    // An effect may have left another target bound, so the screen is put back for whatever draws
    // next.
    BindScreen();
}

// Fills items with what this camera can see and sorts them into drawing order. Items hold plain
// pointers to renderers, meshes, materials and property blocks, so these have to stay alive until
// BuildCommands has gone through the list.
void GlRenderer::Impl::CollectItems(Camera& camera, const Vec3& cameraPos, bool withNumbers) {
    items.clear();
    std::uint32_t sequence = 0;
    // Fills in what sorting needs. The item's material has to be set before the call, since queue
    // and transparency are read from it.
    auto push = [&](SceneItem item, const Vec3& center) {
        const Material& m = *item.material;
        item.queue = m.renderQueueValue();
        item.transparent = m.transparent();
        item.distance = glm::length(center - cameraPos);
        item.sequence = sequence++;
        items.push_back(item);
    };
    for (Renderer* r : Renderer::all()) {
        if (!r || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject().layer();
        // Bit n of the mask admits layer n. A layer outside 0 to 31 has no bit, and shifting by it
        // would be undefined, so such an object skips the test and is drawn.
        if (layer >= 0 && layer < 32 && !((camera.cullingMask >> layer) & 1u)) continue;
        // An empty block is passed on as null, which sends every lookup straight to the material.
        const MaterialProperties* block = r->propertyBlock.empty() ? nullptr : &r->propertyBlock;
        // Depends on the shadow map having been dealt with before the cameras: without an active
        // map nothing receives shadows.
        const bool receives = r->receiveShadows && shadow.active;
        // A missing slot and an empty one both fall back to the default.
        auto materialAt = [&](size_t i, const std::shared_ptr<Material>& fallback) -> const Material* {
            if (i < r->sharedMaterials.size() && r->sharedMaterials[i]) return r->sharedMaterials[i].get();
            return fallback.get();
        };
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (!mr->mesh || mr->mesh->empty()) continue;
            Bounds b = mr->bounds();
            if (!Visible(frustum, b)) continue;
            // A mesh has one part: each extra material draws it again, over the first.
            size_t slots = std::max<size_t>(1, mr->sharedMaterials.size());
            for (size_t i = 0; i < slots; ++i) {
                SceneItem item;
                item.kind = ItemKind::Mesh;
                item.renderer = r;
                item.mesh = mr->mesh.get();
                item.model = mr->transform().localToWorldMatrix();
                item.material = materialAt(i, defaultOpaque);
                item.block = block;
                item.receiveShadows = receives && !Unlit(*item.material);  // unlit draws take no light to shade
                item.stateKey = MeshStateKey(*item.material, block, item.receiveShadows);
                item.batchable = mr->mesh->vertexCount() <= kBatchVertexLimit;
                push(item, b.center);
            }
        } else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            for (size_t p = 0; p < sk->parts.size(); ++p) {
                const auto& part = sk->parts[p];
                if (!part.mesh || part.mesh->empty()) continue;
                SceneItem item;
                item.kind = ItemKind::Mesh;
                item.renderer = r;
                item.mesh = part.mesh.get();
                item.model = sk->PartMatrix(part);
                // Parts have their own matrices, so each one is culled by its own box and some may
                // be skipped while others are drawn.
                Bounds b = part.mesh->bounds().Transformed(item.model);
                if (!Visible(frustum, b)) continue;
                item.material = materialAt(part.materialIndex, defaultOpaque);
                item.block = block;
                item.receiveShadows = receives && !Unlit(*item.material);  // unlit draws take no light to shade
                item.stateKey = MeshStateKey(*item.material, block, item.receiveShadows);
                item.batchable = part.mesh->vertexCount() <= kBatchVertexLimit;
                push(item, b.center);
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            Bounds b = sr->bounds();
            if (!Visible(frustum, b)) continue;
            SceneItem item;
            item.kind = ItemKind::Sprite;
            item.renderer = r;
            item.model = sr->transform().localToWorldMatrix();
            item.material = materialAt(0, defaultAlpha);
            item.block = block;
            push(item, b.center);
        } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
            // Text is not culled against the frustum, and its distance is measured to the
            // transform's position rather than to a box's centre.
            if (tm->text.empty()) continue;
            SceneItem item;
            item.kind = ItemKind::Text;
            item.renderer = r;
            item.model = tm->transform().localToWorldMatrix();
            item.material = materialAt(0, defaultAlpha);
            item.block = block;
            push(item, tm->transform().position());
        } else if (auto* pe = dynamic_cast<ParticleEffect*>(r)) {
            if (pe->particleCount() == 0) continue;
            Bounds b = pe->bounds();
            if (!Visible(frustum, b)) continue;
            SceneItem item;
            item.kind = ItemKind::Particles;
            item.renderer = r;
            item.model = pe->transform().localToWorldMatrix();
            item.material = materialAt(0, defaultAlpha);
            item.block = block;
            push(item, b.center);
        }
    }
    if (withNumbers && Engine::Exists()) {
        if (auto* numbers = Engine::Get().GetModule<FloatingNumbers>()) {
            auto live = numbers->live();
            for (size_t i = 0; i < live.size(); ++i) {
                // Numbers skip push because they have no renderer and take the overlay queue
                // instead of their material's. Only the index is kept, and AddNumber looks the
                // number up again.
                if (live[i].alpha <= 0) continue;
                SceneItem item;
                item.kind = ItemKind::Number;
                item.material = defaultAlpha.get();
                item.index = i;
                item.queue = render_queue::kOverlay;
                item.transparent = true;
                item.distance = glm::length(live[i].position - cameraPos);
                item.sequence = sequence++;
                items.push_back(item);
            }
        }
    }

    // Opaque: grouped by how they are drawn, so that neighbours merge. Transparent: far to near.
    std::sort(items.begin(), items.end(), [](const SceneItem& a, const SceneItem& b) {
        // Queue outranks everything else, so a material can place itself before or after others
        // whatever its distance.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent != b.transparent) return !a.transparent;
        if (!a.transparent) {
            if (a.stateKey != b.stateKey) return a.stateKey < b.stateKey;
            // Small meshes come first within a group, so the big ones do not split up the run that
            // merges into one batch.
            if (a.batchable != b.batchable) return a.batchable;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;  // copies of one mesh become instances
            // std::sort does not keep equal items in order; the sequence does, so draws that tie
            // do not swap places from frame to frame.
            return a.sequence < b.sequence;
        }
        // Sorting order outranks distance: order 0 is drawn before order 1 even when it is nearer.
        if (a.renderer && b.renderer && a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
}

// Turns the sorted items into commands and CPU-side vertices. The Add methods only ever try to
// extend the last command, so merging never changes the drawing order. Clearing the vectors keeps
// their memory for the next frame.
void GlRenderer::Impl::BuildCommands(Camera& camera) {
    cmds.clear();
    meshVertices.clear();
    meshIndices.clear();
    quadVertices.clear();
    quadIndices.clear();
    instanceData.clear();
    Vec3 right = camera.transform().right(), up = camera.transform().up();
    for (const SceneItem& item : items) {
        switch (item.kind) {
            case ItemKind::Mesh: AddMesh(item); break;
            case ItemKind::Sprite: AddSprite(item); break;
            case ItemKind::Text: AddText(item); break;
            case ItemKind::Particles: AddParticles(item, right, up); break;
            case ItemKind::Number: AddNumber(item, right, up); break;
        }
    }
}

// Adds one mesh in one of two ways. A big mesh stays in its own GPU buffers and gets an instance
// entry with its matrix and colours. A small one is transformed here and appended to the shared
// stream, where its neighbours of equal state join the same command.
void GlRenderer::Impl::AddMesh(const SceneItem& item) {
    const Material& m = *item.material;
    const MaterialProperties* block = item.block;
    Color color = PropColor(m, block, "_Color", Color::White());
    float yellow = PropFloat(m, block, "_Yellow");
    float invert = PropFloat(m, block, "_Invert");
    bool tinted = Tinted(m);
    const TextureProperty* slot = MainTexture(m, block);
    Vec4 texST = slot ? Vec4(slot->scale, slot->offset) : Vec4(1, 1, 0, 0);
    GLuint texture = ResolveTexture(slot, true, nullptr);
    // A negative determinant means an odd number of flipped axes: a scale of (-1,1,1) mirrors,
    // while (-1,-1,1) is only a rotation.
    bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    const Mesh& mesh = *item.mesh;

    DrawCmd c;
    c.blend = m.blend;
    c.cull = m.cull;
    c.depthWrite = !m.transparent();
    c.lit = !Unlit(m);
    c.material = &m;
    c.texture = texture;
    c.texST = texST;
    c.invert = invert;
    c.receiveShadows = item.receiveShadows;
    c.rim = RimOf(m, block);

    // A mirroring transform turns the winding over, so the other side faces out.
    if (mirrored && c.cull != CullMode::Off) c.cull = c.cull == CullMode::Back ? CullMode::Front : CullMode::Back;

    if (!item.batchable) {
        const MeshGpu& gpu = UploadMesh(mesh);
        DrawCmd* last = cmds.empty() ? nullptr : &cmds.back();
        // The same mesh again, drawn alike: one more instance of the last draw.
        if (last && last->type == CmdType::StaticMesh && last->gpu == &gpu && DrawnAlike(*last, c)) {
            ++last->instances;
        } else {
            c.type = CmdType::StaticMesh;
            c.gpu = &gpu;
            c.count = static_cast<std::uint32_t>(gpu.indexCount);
            // Read before AddInstance below appends this item's entry. A run's entries must lie
            // side by side: if one entry exists already, three copies start at 1 and take 1 to 3.
            // A batch adds an entry too, but it also becomes the last command, so it ends the run.
            c.firstInstance = static_cast<std::uint32_t>(instanceData.size());
            cmds.push_back(c);
        }
        AddInstance(item.model, color, yellow, tinted);
        return;
    }
    c.cull = m.cull;  // merged vertices are already turned the right way

    DrawCmd* target = nullptr;
    if (!cmds.empty()) {
        DrawCmd& last = cmds.back();
        if (last.type == CmdType::MeshBatch && DrawnAlike(last, c)) target = &last;
    }
    if (!target) {
        c.type = CmdType::MeshBatch;
        c.first = static_cast<std::uint32_t>(meshIndices.size());
        c.firstInstance = static_cast<std::uint32_t>(instanceData.size());
        cmds.push_back(c);
        // Taken again after push_back, which may have moved the commands elsewhere in memory.
        target = &cmds.back();
        AddInstance(Mat4(1.0f), Color::White(), 0, false);  // the vertices are in the world already
    }
    // Into world space here, with the colours worked out, so that the whole run is one draw.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    // A mesh's indices count from its own first vertex, so they are shifted: with 100 vertices
    // already merged, index 3 becomes 103.
    auto base = static_cast<std::uint32_t>(meshVertices.size());
    for (const Vertex& v : mesh.vertices()) {
        Vec3 p = Vec3(item.model * Vec4(v.position, 1));
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale. The
        // result is not unit length: a scale of (2,1,1) turns (1,1,0) into (0.5,1,0).
        Vec3 n = normalMatrix * v.normal;
        // A tinted mesh blends from its vertex colour towards _Color by _Yellow and keeps the
        // vertex alpha: red 0.2 towards 1 at 0.5 gives 0.6. Others multiply the two colours, alpha
        // included.
        Color k = tinted ? Color{v.color.r + (color.r - v.color.r) * yellow, v.color.g + (color.g - v.color.g) * yellow,
                                 v.color.b + (color.b - v.color.b) * yellow, v.color.a}
                         : Mul(v.color, color);
        meshVertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.uv.x, v.uv.y, k.r, k.g, k.b, k.a});
    }
    const auto& indices = mesh.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        meshIndices.push_back(base + indices[i]);
        // Mirrored: the winding turns over in world space; swap to keep faces outward.
        meshIndices.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        meshIndices.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
    // Counts whole triangles only, to match the loop above: 8 indices add 6, and the two left over
    // are dropped.
    target->count += static_cast<std::uint32_t>(indices.size() / 3 * 3);
}

// Returns the last command if this quad can join it, or starts a new one at the current end of
// quadIndices. The reference holds only until another command is added, so callers fetch it again
// whenever the texture may change.
DrawCmd& GlRenderer::Impl::QuadCmd(const Material* material, GLuint texture, BlendMode blend, bool depthTest, bool fog,
                                   float invert) {
    if (!cmds.empty()) {
        DrawCmd& last = cmds.back();
        if (last.type == CmdType::Quads && last.material == material && last.texture == texture && last.blend == blend &&
            last.depthTest == depthTest && last.fog == fog && last.invert == invert)
            return last;
    }
    DrawCmd& c = cmds.emplace_back();
    c.type = CmdType::Quads;
    c.material = material;
    c.texture = texture;
    c.blend = blend;
    c.cull = CullMode::Off;
    c.depthTest = depthTest;
    // Blended quads leave depth alone, so that their see-through parts do not hide what is drawn
    // after them.
    c.depthWrite = blend == BlendMode::Opaque;
    c.fog = fog;
    c.invert = invert;
    c.first = static_cast<std::uint32_t>(quadIndices.size());
    return c;
}

void GlRenderer::Impl::AddSprite(const SceneItem& item) {
    auto& sr = static_cast<SpriteRenderer&>(*item.renderer);
    const Material& m = *item.material;
    Color color = Mul(sr.color, PropColor(m, item.block, "_Color", Color::White()));
    if (color.a <= 0) return;
    TexRegion r = atlas->GetSprite(sr.sprite);
    // The pivot is a fraction of the size, measured from the lower left: pivot 0.5 and size 2 span
    // -1 to 1, pivot 0 spans 0 to 2.
    float x0 = -sr.pivot.x * sr.size.x, y0 = -sr.pivot.y * sr.size.y;
    float x1 = x0 + sr.size.x, y1 = y0 + sr.size.y;
    const Mat4& mm = item.model;
    Vec3 p[4] = {Vec3(mm * Vec4(x0, y0, 0, 1)), Vec3(mm * Vec4(x0, y1, 0, 1)), Vec3(mm * Vec4(x1, y1, 0, 1)),
                 Vec3(mm * Vec4(x1, y0, 0, 1))};
    // Flipping swaps only texture coordinates, so the quad keeps its place and its pivot. v0 is
    // the upper edge of the region.
    float ul = sr.flipX ? r.u1 : r.u0, ur = sr.flipX ? r.u0 : r.u1;
    float vt = sr.flipY ? r.v1 : r.v0, vb = sr.flipY ? r.v0 : r.v1;
    Vec2 uv[4] = {{ul, vb}, {ul, vt}, {ur, vt}, {ur, vb}};
    DrawCmd& c = QuadCmd(&m, r.texture, m.blend, true, true, PropFloat(m, item.block, "_Invert"));
    PushQuad(quadVertices, quadIndices, p, uv, color);
    c.count += 6;
}

// Lays the text out in raster pixels, then scales it into the object's own space and from there
// into the world. runs and glyphs are scratch space shared with the other text passes, so they
// have to be used up before the next layout.
void GlRenderer::Impl::AddText(const SceneItem& item) {
    auto& tm = static_cast<TextMesh&>(*item.renderer);
    const Material& m = *item.material;
    Color color = Mul(tm.color, PropColor(m, item.block, "_Color", Color::White()));
    if (color.a <= 0 || tm.fontSize <= 0) return;
    ParseRichText(tm.text, color, runs);
    int a = static_cast<int>(tm.anchor);
    TextLayoutParams params;
    params.pixelSize = static_cast<float>(tm.fontSize);
    params.lineSpacing = tm.lineSpacing;
    params.alignX = tm.alignment == TextMesh::Alignment::Left ? 0.0f : tm.alignment == TextMesh::Alignment::Center ? 0.5f : 1.0f;
    // The anchor counts across in threes, then down the rows: value 5 gives column 2 and row 1, so
    // anchorX 1 and alignY 0.5.
    params.anchorX = static_cast<float>(a % 3) * 0.5f;
    params.alignY = static_cast<float>(a / 3) * 0.5f;
    // Whole pixels mean nothing to text that is placed and turned freely in the world.
    params.snapToPixels = false;
    layout.Layout(runs, params, *atlas, font, glyphs);
    // World units a raster pixel covers: a line of text is characterSize tall.
    float unit = tm.characterSize / (static_cast<float>(tm.fontSize) * font.LineHeightFactor());
    const Mat4& mm = item.model;
    float invert = PropFloat(m, item.block, "_Invert");
    // The rim's eight copies of every glyph first, then the glyphs over them, on the same pages.
    static constexpr float kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    const bool outlined = tm.outlineWidth > 0;
    // Layer 0 is the rim and layer 1 the text itself, so without an outline the loop starts at 1.
    // The diagonal steps of 0.7 reach about 0.99 of the outline width, close to the straight ones.
    // A bold glyph with an outline costs 2 × 8 + 2 = 18 quads.
    for (int layer = outlined ? 0 : 1; layer < 2; ++layer) {
        for (const LaidGlyph& lg : glyphs) {
            const Glyph& g = *lg.glyph;
            // The rim takes on the glyph's alpha, so text that fades out takes its outline with
            // it.
            Color rimColor = Mul(tm.outlineColor, Color(1, 1, 1, lg.color.a));
            // Bold is made by drawing the glyph a second time, shifted by boldOffset.
            for (int pass = 0; pass < (lg.boldOffset > 0 ? 2 : 1); ++pass) {
                for (int around = 0; around < (layer == 0 ? 8 : 1); ++around) {
                    float dx = layer == 0 ? kAround[around][0] * tm.outlineWidth : 0;
                    float dy = layer == 0 ? kAround[around][1] * tm.outlineWidth : 0;
                    float left = lg.x + g.left * lg.scale + dx + (pass ? lg.boldOffset : 0);
                    float top = lg.y + g.top * lg.scale + dy;
                    float right = left + g.width * lg.scale, bottom = top - g.height * lg.scale;
                    float lean = lg.italic ? 0.2f : 0;
                    auto at = [&](float x, float y) {
                        // Italics shear around lg.y: a point 30 pixels above it moves 6 to the
                        // right, and one below it moves left.
                        return Vec3(mm * Vec4((x + (y - lg.y) * lean) * unit, y * unit, 0, 1));
                    };
                    Vec3 p[4] = {at(left, bottom), at(left, top), at(right, top), at(right, bottom)};
                    Vec2 uv[4] = {{g.region.u0, g.region.v1}, {g.region.u0, g.region.v0}, {g.region.u1, g.region.v0},
                                  {g.region.u1, g.region.v1}};
                    // Asked for per glyph because glyphs can lie on different atlas pages. An
                    // opaque material is switched to alpha blending, or the glyph's whole
                    // rectangle would show.
                    DrawCmd& c = QuadCmd(&m, g.region.texture, m.blend == BlendMode::Opaque ? BlendMode::Alpha : m.blend,
                                         true, true, invert);
                    PushQuad(quadVertices, quadIndices, p, uv, layer == 0 ? rimColor : lg.color);
                    c.count += 6;
                }
            }
        }
    }
}

// Builds a square for each particle along the camera's right and up axes, so that it faces the
// camera whatever way the effect is turned.
void GlRenderer::Impl::AddParticles(const SceneItem& item, const Vec3& right, const Vec3& up) {
    auto& pe = static_cast<ParticleEffect&>(*item.renderer);
    const Material& m = *item.material;
    Color tint = PropColor(m, item.block, "_Color", Color::White());
    const TextureProperty* slot =
        item.block && item.block->GetTexture("_MainTex") ? item.block->GetTexture("_MainTex") : m.mainTexture();
    TexRegion r;
    GLuint texture = ResolveTexture(slot, false, &r);
    bool local = pe.simulationSpace == ParticleEffect::SimulationSpace::Local;
    const Mat4& mm = item.model;
    // One command serves the whole effect: nothing else is added inside the loop, so the reference
    // stays good.
    DrawCmd& c = QuadCmd(&m, texture, m.blend, true, true, PropFloat(m, item.block, "_Invert"));
    Vec2 uv[4] = {{r.u0, r.v1}, {r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}};
    for (const Particle& p : pe.particles()) {
        Color color = Mul(p.color, tint);
        if (color.a <= 0 || p.size <= 0) continue;
        // Only the centre goes through the transform; the size is used as it is, so scaling the
        // object spreads local particles out without enlarging them.
        Vec3 center = local ? Vec3(mm * Vec4(p.position, 1)) : p.position;
        Vec3 rx = right * (p.size * 0.5f), uy = up * (p.size * 0.5f);
        Vec3 q[4] = {center - rx - uy, center - rx + uy, center + rx + uy, center + rx - uy};
        PushQuad(quadVertices, quadIndices, q, uv, color);
        c.count += 6;
    }
}

// Draws a floating number as camera-facing text, built directly in world space with no model
// matrix.
void GlRenderer::Impl::AddNumber(const SceneItem& item, const Vec3& right, const Vec3& up) {
    auto* numbers = Engine::Get().GetModule<FloatingNumbers>();
    // The index was noted in CollectItems, so it is checked again in case the list has become
    // shorter since.
    if (!numbers || item.index >= numbers->live().size()) return;
    const FloatingNumbers::Number& n = numbers->live()[item.index];
    // The run may still hold settings from the last text parsed, so its style is written out in
    // full here.
    runs.resize(1);
    runs[0].text.assign(n.text());
    runs[0].color = n.color;
    runs[0].bold = true;
    runs[0].italic = false;
    runs[0].size = 0;
    TextLayoutParams params;
    params.pixelSize = kNumberPixels;
    params.alignX = 0.5f;
    params.alignY = 0.5f;
    params.snapToPixels = false;
    layout.Layout(runs, params, *atlas, font, glyphs);
    // Layout runs at one raster size and scale acts only here: with a line height factor of 1.25,
    // a line is 80 pixels at 0.0075 units each, so scale 1 gives 0.6 units and scale 2 gives 1.2.
    float unit = kNumberHeight * n.scale / (kNumberPixels * font.LineHeightFactor());
    // A soft dark copy underneath keeps gold and red readable against any sky.
    Color shadow{0.1f, 0.05f, 0.15f, 0.55f * n.color.a};
    for (int layer = 0; layer < 2; ++layer) {
        // The offset is in raster pixels, 3 right and 3 down, so it grows and shrinks with the
        // number.
        float dx = layer == 0 ? 3.0f : 0.0f, dy = layer == 0 ? -3.0f : 0.0f;
        for (const LaidGlyph& lg : glyphs) {
            const Glyph& g = *lg.glyph;
            // Two passes without a check, since the run above is always bold.
            for (int pass = 0; pass < 2; ++pass) {
                float left = lg.x + g.left * lg.scale + dx + (pass ? lg.boldOffset : 0);
                float top = lg.y + g.top * lg.scale + dy;
                float rgt = left + g.width * lg.scale, bottom = top - g.height * lg.scale;
                auto at = [&](float x, float y) { return n.position + right * (x * unit) + up * (y * unit); };
                Vec3 p[4] = {at(left, bottom), at(left, top), at(rgt, top), at(rgt, bottom)};
                Vec2 uv[4] = {{g.region.u0, g.region.v1}, {g.region.u0, g.region.v0}, {g.region.u1, g.region.v0},
                              {g.region.u1, g.region.v1}};
                // No depth test and no fog, so numbers stay readable in front of walls and at a
                // distance.
                DrawCmd& c = QuadCmd(defaultAlpha.get(), g.region.texture, BlendMode::Alpha, false, false, 0);
                PushQuad(quadVertices, quadIndices, p, uv, layer == 0 ? shadow : lg.color);
                c.count += 6;
            }
        }
    }
}

}  // namespace engine::gl
