#pragma once
// Inside the GL renderer: shared by GlRenderer.cpp (frame, targets, effects, screenshots),
// ScenePass.cpp (cameras and the world) and UiPass.cpp (canvases).
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/Atlas.h"
#include "engine/gl/Font.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Shaders.h"
#include "engine/gl/TextLayout.h"
#include "engine/render/Material.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Camera;
class Mesh;
class Renderer;
class Texture;
class ImageEffect;
class Image;
class Text;
struct RenderTexture;
}  // namespace engine

namespace engine::gl {

// Flat things: 24 bytes a corner.
struct QuadVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Meshes, as uploaded and as merged on the CPU.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};

// One placement of a mesh: model matrix, normal matrix, _Color, (_Yellow, tinted).
struct InstanceData {
    float model[16];
    float normal[9];
    float color[4];
    float tint[2];
};

// A vertex and an index buffer that grow as needed and are refilled every frame.
struct Stream {
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
    void Create(bool meshLayout);
    void Destroy();
    void Upload(const void* vertices, size_t vertexBytes, const std::vector<std::uint32_t>& indices);
};

struct MeshGpu {
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::int64_t lastUsed = 0;
};

struct TextureGpu {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GLuint id = 0;
    std::int64_t lastUsed = 0;
};

enum class CmdType : std::uint8_t { StaticMesh, MeshBatch, Quads };

// One draw, recorded while the frame is built and executed once its buffers are uploaded.
struct DrawCmd {
    CmdType type = CmdType::Quads;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    bool lit = true;
    bool fog = true;
    const Material* material = nullptr;  // identity, for merging
    GLuint texture = 0;
    Vec4 texST{1, 1, 0, 0};
    Color color = Color::White();  // quads
    float invert = 0;
    const MeshGpu* gpu = nullptr;
    std::uint32_t first = 0, count = 0;  // indices
    std::uint32_t firstInstance = 0, instances = 1;  // meshes
    bool receiveShadows = false;  // lit meshes: darkened where the shadow map says so
    Vec4 rim{0, 0, 0, 0};         // lit meshes: rim colour × strength, and its power (0: none)
};

// Two mesh draws that could go out as one: the same state in everything but placements and
// baked colours.
inline bool DrawnAlike(const DrawCmd& a, const DrawCmd& b) {
    return a.lit == b.lit && a.blend == b.blend && a.cull == b.cull && a.depthWrite == b.depthWrite &&
           a.texture == b.texture && a.texST == b.texST && a.invert == b.invert &&
           a.receiveShadows == b.receiveShadows && a.rim == b.rim;
}

enum class ItemKind : std::uint8_t { Mesh, Sprite, Text, Particles, Number };

struct SceneItem {
    ItemKind kind = ItemKind::Mesh;
    bool transparent = false;
    bool batchable = false;
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0;
    std::uint32_t sequence = 0;
    // Meshes whose draws differ in nothing but baked colours share a key, so they sort together
    // and merge (whatever material they come from).
    std::uint64_t stateKey = 0;
    const Material* material = nullptr;
    const MaterialProperties* block = nullptr;
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    size_t index = 0;  // which floating number
    bool receiveShadows = false;
};

// The key light's shadow map (ShadowPass.cpp): its target, the casters of this frame merged
// into one stream, and what lit draws need to read it.
struct ShadowMap {
    GLuint fbo = 0, depth = 0;
    int size = 0;
    Stream stream;
    std::vector<QuadVertex> vertices;  // positions only matter
    std::vector<std::uint32_t> indices;
    Mat4 matrix{1.0f};
    float strength = 0, texel = 0;
    bool active = false;  // drawn this frame
    void Destroy();
};

// The render targets image effects read and write; RenderTexture ids are index + 1.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct GlRenderer::Impl {
    Impl();
    ~Impl();

    // GlRenderer.cpp
    void RenderFrame();
    void BindScreen();
    void BindTarget(std::uint32_t id);
    Target& EnsureTarget(size_t index, int width, int height);
    void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material);
    void BlitThroughShader(const Target& source, const VolumeFogProgram& program, const Material& material);
    void CountDraw(GLsizei indices, bool ui, GLsizei instances = 1);
    void AddInstance(const Mat4& model, const Color& color, float yellow, bool tinted);
    void Execute(const std::vector<DrawCmd>& cmds, const Stream& meshStream, const Stream& quadStream,
                 const Mat4& viewProj, const Vec3& cameraPos, bool ui);
    GLuint ResolveTexture(const TextureProperty* slot, bool forMesh, TexRegion* region);
    const MeshGpu& UploadMesh(const Mesh& mesh);
    void CollectGarbage();

    // ScenePass.cpp
    void RenderCamera(Camera& camera, bool first);
    void CollectItems(Camera& camera, const Vec3& cameraPos, bool withNumbers);
    void BuildCommands(Camera& camera);
    void AddMesh(const SceneItem& item);
    void AddSprite(const SceneItem& item);
    void AddText(const SceneItem& item);
    void AddParticles(const SceneItem& item, const Vec3& right, const Vec3& up);
    void AddNumber(const SceneItem& item, const Vec3& right, const Vec3& up);
    DrawCmd& QuadCmd(const Material* material, GLuint texture, BlendMode blend, bool depthTest, bool fog,
                     float invert);
    void DrawSky(Camera& camera);

    // ShadowPass.cpp
    void RenderShadowMap();
    void EnsureShadowTarget(int size);

    // DebugUiPass.cpp
    void RenderDebugUi();

    // UiPass.cpp
    void RenderUi();
    void EmitImage(const Image& image, const UiGraphic& g);
    void EmitText(const Text& text, const UiGraphic& g);
    void UiBegin(GLuint texture);
    void UiQuad(const std::array<Vec3, 4>& p, const std::array<Vec2, 4>& uv, const Color& c);
    void UiTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub, const Vec2& uc,
                    const Color& color);

    bool gles = false;
    int framebufferWidth = 0, framebufferHeight = 0;
    Viewport game;
    RenderStats stats;
    std::int64_t frame = 0;
    bool errorReported = false;
    bool contextGone = false;  // the driver said the context is lost (before the platform does)

    LitProgram lit;
    QuadProgram quad;
    SkyProgram sky;
    BlitProgram blit;
    VolumeFogProgram volumeFog;
    DebugUiProgram debugUi;
    DepthProgram depth;
    ShadowMap shadow;
    GLuint debugVao = 0, debugVbo = 0, debugIbo = 0;
    GLuint debugFont = 0;
    const Camera* effectCamera = nullptr;  // whose picture the image effects are filtering
    GLuint emptyVao = 0;
    GLuint whiteTexture = 0;

    Font font;
    std::unique_ptr<Atlas> atlas;
    TextLayout layout;
    std::vector<LaidGlyph> glyphs;
    std::vector<TextRun> runs;
    // Each UI text's size when last drawn, to tell one that is changing size (UiPass.cpp).
    struct TextSeen {
        float pixelSize = 0;
        std::int64_t frame = -1;
    };
    std::unordered_map<const Text*, TextSeen> textsSeen;

    std::unordered_map<const Mesh*, MeshGpu> meshes;
    std::unordered_map<const Texture*, TextureGpu> textures;
    std::vector<Target> targets;
    std::vector<ImageEffect*> effects;
    std::vector<Camera*> cameras;

    // The frame being built: scene items and commands, and the CPU side of the streams.
    std::vector<SceneItem> items;
    std::vector<DrawCmd> cmds;
    std::vector<MeshVertex> meshVertices;
    std::vector<std::uint32_t> meshIndices;
    std::vector<QuadVertex> quadVertices;
    std::vector<std::uint32_t> quadIndices;
    std::vector<InstanceData> instanceData;
    Stream meshStream, quadStream, uiStream;
    GLuint instanceBuffer = 0;
    size_t instanceBytes = 0;

    std::vector<UiGraphic> uiGraphics;
    std::vector<DrawCmd> uiCmds;
    std::vector<QuadVertex> uiVertices;
    std::vector<std::uint32_t> uiIndices;

    // Scene settings of the camera being drawn.
    Vec3 lightDir{0, 1, 0};
    Color lightColor = Color::Black();
    Color ambient = Color::White();
    Vec4 fogParams{0, 0, 0, 0};
    Color fogColor = Color::White();
    std::array<Vec4, 6> frustum{};

    std::shared_ptr<Material> defaultOpaque, defaultAlpha;
};

}  // namespace engine::gl
