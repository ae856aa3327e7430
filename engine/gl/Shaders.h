#pragma once
// The renderer's shader programs. Sources are written once in the subset GLSL 3.30 core and
// GLSL ES 3.00 share; the version line (and, on GLES, the precision lines) is chosen when the
// program is built, from the context we run on.
#include <string>

#include "engine/gl/GlApi.h"

namespace engine::gl {

// Vertex attribute slots, bound by name before linking so every program agrees.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    // Per instance (meshes): the model matrix's columns, the normal matrix's, _Color, and
    // (_Yellow, tinted).
    kInstanceModel = 4,   // 4..7
    kInstanceNormal = 8,  // 8..10
    kInstanceColor = 11,
    kInstanceTint = 12,
};

struct Program {
    GLuint id = 0;
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// Compiles and links; throws std::runtime_error with the driver's log when it cannot.
Program BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles);
// The version (and precision) preamble for this context.
std::string ShaderPreamble(bool gles, bool fragment);

// Meshes: one directional light (none for the "Unlit" shaders), ambient, fog, an optional
// "_MainTex", and the art's colour rules: "Standard" is vertex colour × "_Color", "Tinted" is
// mix(vertex colour, "_Color", "_Yellow"); "_Invert" blends toward the negative.
// Every mesh draw is instanced: one mesh many times, each with its own placement and colours
// (a CPU-merged batch is one instance, already in world space).
// Lit draws also take the key light's shadow map (see Light::shadowFocus) and an optional rim
// light ("_RimColor" × its alpha, tightened by "_RimPower").
struct LitProgram : Program {
    GLint viewProj, texST, mainTex, invert;
    GLint lightDir, lightColor, ambient, cameraPos, fogColor, fogParams, additive;
    GLint shadowMatrix, shadowMap, shadowParams, rim;
    void Build(bool gles);
};

// Flat pictures: sprites, glyphs, particles, and the whole UI. Vertex colours carry the tint.
struct QuadProgram : Program {
    GLint viewProj, mainTex, color, invert, cameraPos, fogColor, fogParams, additive;
    void Build(bool gles);
};

// The sky dome: a gradient by elevation behind everything.
struct SkyProgram : Program {
    GLint forward, right, up, top, bottom;
    void Build(bool gles);
};

// Image effects: a full-screen copy through "_Color" and "_Invert".
struct BlitProgram : Program {
    GLint mainTex, color, invert;
    void Build(bool gles);
};

// "PLN/volume fog": height fog over the camera's picture, from the scene's depth. Uniforms are
// the material's own names (see ScreenSpaceHeightFog) plus the camera's position and planes.
struct VolumeFogProgram : Program {
    static constexpr const char* kName = "PLN/volume fog";
    GLint mainTex, depthTex, cameraPos, projectionParams;
    void Build(bool gles);
};

// The shadow map's casters: depth only.
struct DepthProgram : Program {
    GLint viewProj;
    void Build(bool gles);
};

// The debug overlay's triangles: 2D positions in overlay pixels, a texture, vertex colours.
struct DebugUiProgram : Program {
    GLint projection, mainTex;
    void Build(bool gles);
};

}  // namespace engine::gl
