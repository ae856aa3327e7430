/*
 * Holds the GLSL text for each of the renderer's programs and turns it into linked GL programs.
 * Each Build method hands a vertex body and a fragment body to BuildProgram, which puts
 * ShaderPreamble's text in front, compiles both through Compile, fixes the attribute slots and
 * links. Build then caches uniform locations, which depend on the id BuildProgram has just
 * returned. The lit and quad fragments call ApplyFog, so their Build methods join kFogFunction on
 * ahead of the body. Compile and link failures surface as std::runtime_error carrying the driver's
 * log, after the GL objects made so far have been deleted.
 */
#include "engine/gl/Shaders.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {
namespace {

// Premultiplied alpha throughout: textures are stored premultiplied, shaders return
// premultiplied colour, and blending is (1, 1 - srcAlpha) or (1, 1) for additive.
// Fog: x mode (0 off, 1 linear, 2 exponential, 3 exponential squared), y start, z end, w density.
const char* kFogFunction = R"(
uniform vec4 uFogColor;
uniform vec4 uFogParams;
uniform float uAdditive;
float FogAmount(float d) {
    if (uFogParams.x < 0.5) return 0.0;
    if (uFogParams.x < 1.5) return clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    float k = uFogParams.w * d;
    if (uFogParams.x < 2.5) return 1.0 - exp(-k);
    return 1.0 - exp(-k * k);
}
vec4 ApplyFog(vec4 c, float d) {
    float f = FogAmount(d);
    if (uAdditive > 0.5) return vec4(c.rgb * (1.0 - f), c.a);
    return vec4(mix(c.rgb, uFogColor.rgb * c.a, f), c.a);
}
)";

// The model matrix arrives as four column vectors, so iModel3 carries the translation. Normals use
// their own 3x3 matrix and are normalized only in the fragment stage, after interpolation. vShadow
// stays homogeneous here because KeyLightShare does the divide by w. The instance values are flat
// since they are the same at every vertex of an instance.
const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec3 iNormal0;
in vec3 iNormal1;
in vec3 iNormal2;
in vec4 iColor;
in vec2 iTint;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec4 vShadow;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vInstanceColor;
flat out vec2 vTint;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = uShadowMatrix * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vInstanceColor = iColor;
    vTint = iTint;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points from the surface toward the light and must be unit length, as the dot products
// are used unscaled. The normal is flipped for back faces before any lighting, so both sides shade
// alike. In KeyLightShare, strength 0.6 with two of four taps lit gives 1 - 0.6 * (1 - 2 * 0.25) =
// 0.7. The bias runs from 0.0015 facing the light to 0.0055 edge-on. Inversion comes after
// lighting and rim, and fog last, so the fog colour itself is never inverted.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec4 vShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vInstanceColor;
flat in vec2 vTint;
uniform sampler2D _MainTex;
uniform float _Invert;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // x strength (0: no map, or this draw takes none), y one texel
uniform vec4 uRim;           // rgb the rim's colour × strength, w how tight it hugs the edge
out vec4 fragColor;
// How much of the key light reaches this point: 1 in the open, down to 1 - strength where the
// shadow map's casters stand in the way. Four filtered taps soften the edge.
float KeyLightShare(vec3 n) {
    if (uShadowParams.x <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned from the light need a larger bias before they stop shading themselves.
    float bias = 0.0015 + 0.004 * (1.0 - clamp(dot(n, uLightDir), 0.0, 1.0));
    float t = uShadowParams.y;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, p.z - bias));
    return 1.0 - uShadowParams.x * (1.0 - lit * 0.25);
}
void main() {
    // "Standard" multiplies the painted vertex colours by _Color; "Tinted" (the characters)
    // floods them with _Color as _Yellow goes from 0 to 1.
    vec4 tint = vTint.y > 0.5 ? vec4(mix(vColor.rgb, vInstanceColor.rgb, vTint.x), vColor.a) : vColor * vInstanceColor;
    vec4 c = texture(_MainTex, vUv) * vec4(tint.rgb * tint.a, tint.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse * KeyLightShare(n);
    // A rim: the edges turned away from the viewer catch a light of their own, which lifts a
    // character off whatever is behind it. Brighter where the edge faces up.
    if (uRim.w > 0.0) {
        vec3 v = normalize(uCameraPos - vWorld);
        float edge = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), uRim.w);
        c.rgb += uRim.rgb * c.a * edge * (0.6 + 0.4 * clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
    }
    // "_Invert" blends toward the negative picture (premultiplied: alpha minus colour).
    c.rgb = mix(c.rgb, vec3(c.a) - c.rgb, _Invert);
    fragColor = ApplyFog(c, distance(vWorld, uCameraPos));
}
)";

// Positions are already in world space, so there is no model matrix. Colour is premultiplied per
// vertex, so interpolation runs on premultiplied values and a transparent vertex adds no colour of
// its own to its neighbours.
const char* kQuadVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Calls ApplyFog, so it compiles only with kFogFunction ahead of it. All three factors are
// premultiplied, which keeps the product premultiplied: an opaque white texel with vertex alpha
// 0.5 and _Color alpha 0.5 gives alpha 0.25 and colour scaled by 0.25.
const char* kQuadFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Invert;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor * vec4(_Color.rgb * _Color.a, _Color.a);
    c.rgb = mix(c.rgb, vec3(c.a) - c.rgb, _Invert);
    fragColor = ApplyFog(c, distance(vWorld, uCameraPos));
}
)";

// A triangle that covers the screen, from gl_VertexID alone (no buffers).
const char* kFullScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// uRight and uUp are not normalized here: their lengths relative to uForward set how far the view
// opens at the screen's edges. The blend is fully uBottom at dir.y -0.02 and below, half way at
// 0.15, and fully uTop from 0.32 up.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    // Pale at the horizon, deepening toward the zenith.
    float t = smoothstep(-0.02, 0.32, dir.y);
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, t), 1.0);
}
)";

// Treats the picture as opaque: inversion subtracts from 1 rather than from alpha, the output
// alpha is 1, and _Color's alpha has no effect.
const char* kBlitFragment = R"(
in vec2 vNdc;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Invert;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vNdc * 0.5 + 0.5);
    c.rgb = mix(c.rgb, vec3(1.0) - c.rgb, _Invert);
    fragColor = vec4(c.rgb * _Color.rgb, 1.0);
}
)";

// World positions come back from depth: the ray to the far plane's corner under the pixel,
// scaled by the pixel's depth over the far distance, from the camera. Fog grows from none at
// _WorldFogHeight to full at _FogHeight below it, and (when _FogDistance gives an end beyond its
// start) from none at the start distance to full at the end.
const char* kVolumeFogFragment = R"(
in vec2 vNdc;
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;  // depth needs every bit it has
uniform mat4 _ViewPortRay;
uniform float _WorldFogHeight;
uniform float _FogHeight;
uniform vec4 _FogColor;
uniform vec4 _FogDistance;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _ProjectionParams;
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec4 scene = texture(_MainTex, uv);
    float depth = texture(_CameraDepthTexture, uv).r;
    float n = _ProjectionParams.y;
    float f = _ProjectionParams.z;
    float eye = 2.0 * n * f / (f + n - (depth * 2.0 - 1.0) * (f - n));
    // Rows 0..3: top-left, top-right, bottom-left, bottom-right.
    vec3 top = mix(_ViewPortRay[0].xyz, _ViewPortRay[1].xyz, uv.x);
    vec3 bottom = mix(_ViewPortRay[2].xyz, _ViewPortRay[3].xyz, uv.x);
    vec3 world = _WorldSpaceCameraPos + mix(bottom, top, uv.y) * (eye / f);
    float height = clamp((_WorldFogHeight - world.y) / max(_FogHeight, 1e-4), 0.0, 1.0);
    float along = 1.0;
    if (_FogDistance.y > _FogDistance.x)
        along = clamp((eye - _FogDistance.x) / (_FogDistance.y - _FogDistance.x), 0.0, 1.0);
    float fog = height * along * _FogColor.a;
    fragColor = vec4(mix(scene.rgb, _FogColor.rgb, fog), 1.0);
}
)";

// The shadow map: depth only, positions already in the world.
const char* kDepthVertex = R"(
in vec3 aPosition;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The body is empty because depth is written without a colour output; GLES still needs a fragment
// stage for the program to link.
const char* kDepthFragment = R"(
void main() {}
)";

// The z of aPosition is dropped and depth is fixed at 0. Colour passes through with straight
// alpha, since the fragment stage premultiplies after the texture lookup.
const char* kDebugUiVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition.xy, 0.0, 1.0);
}
)";

// The overlay's colours are straight alpha; our blending wants them premultiplied.
const char* kDebugUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(_MainTex, vUv);
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// On success the caller owns the returned shader and must delete it. The name and stage serve the
// error message only.
GLuint Compile(const char* name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // GL copies the text during this call, so source need not outlive the function; the null
    // length array makes GL read up to the terminator.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zeroed byte makes log.data() a valid empty string in that case.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

// The version line has to come first in the source, so this text goes ahead of everything else,
// including kFogFunction.
std::string ShaderPreamble(bool gles, bool fragment) {
    if (!gles) return "#version 330 core\n";
    // GLES fragment shaders have no default float precision, so one must be declared before any
    // float is used.
    std::string s = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // Raises the GLES default of lowp for sampler2D. A sampler that needs more, such as the depth
    // texture, states highp itself; sampler2DShadow has no default and must always state one.
    if (fragment) s += "precision mediump sampler2D;\n";
    return s;
}

// Needs a current GL context. The returned Program's id belongs to the caller.
Program BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, ShaderPreamble(gles, false) + vertexBody);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, ShaderPreamble(gles, true) + fragmentBody);
    } catch (...) {
        // Compile has already removed its own failed shader, so only the vertex shader is left to
        // release before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Slot bindings take effect at the next link, so they must all precede glLinkProgram. Names a
    // shader doesn't declare are ignored, which lets one list serve every program.
    glBindAttribLocation(p.id, kPosition, "aPosition");
    glBindAttribLocation(p.id, kNormal, "aNormal");
    glBindAttribLocation(p.id, kUv, "aUv");
    glBindAttribLocation(p.id, kColor, "aColor");
    // A matrix is fed as one attribute per column: i = 2 binds "iModel2" to slot 4 + 2 = 6.
    for (GLuint i = 0; i < 4; ++i)
        glBindAttribLocation(p.id, kInstanceModel + i, (std::string("iModel") + static_cast<char>('0' + i)).c_str());
    // Takes slots 8 to 10, directly after the model columns and before kInstanceColor at 11.
    for (GLuint i = 0; i < 3; ++i)
        glBindAttribLocation(p.id, kInstanceNormal + i, (std::string("iNormal") + static_cast<char>('0' + i)).c_str());
    glBindAttribLocation(p.id, kInstanceColor, "iColor");
    glBindAttribLocation(p.id, kInstanceTint, "iTint");
    glLinkProgram(p.id);
    // The shaders are still attached, so this only marks them; GL frees them when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p.id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(p.id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(p.id);
        throw std::runtime_error(std::string("the ") + name + " shaders do not link: " + log.data());
    }
    return p;
}

void LitProgram::Build(bool gles) {
    std::string fragment = std::string(kFogFunction) + kLitFragment;
    // Assigns only the base part, the id. It must run before the lookups below, which query that
    // id.
    static_cast<Program&>(*this) = BuildProgram("lit", kLitVertex, fragment.c_str(), gles);
    // A name the linker dropped yields -1, which glUniform calls silently ignore. Locations hold
    // for this link only, so a rebuild has to fetch them again.
    viewProj = Uniform("uViewProj");
    // Scale in xy, offset in zw: (2, 2, 0.5, 0) takes u = 0.25 to 1.0.
    texST = Uniform("uTexST");
    mainTex = Uniform("_MainTex");
    invert = Uniform("_Invert");
    lightDir = Uniform("uLightDir");
    lightColor = Uniform("uLightColor");
    ambient = Uniform("uAmbient");
    cameraPos = Uniform("uCameraPos");
    fogColor = Uniform("uFogColor");
    // Mode 1 with start 10 and end 30 gives a point at distance 15 a fog amount of 0.25.
    fogParams = Uniform("uFogParams");
    // Above 0.5, fog fades the colour toward black instead of toward uFogColor, so overlapping
    // additive draws don't each add the fog colour again.
    additive = Uniform("uAdditive");
    shadowMatrix = Uniform("uShadowMatrix");
    shadowMap = Uniform("uShadowMap");
    shadowParams = Uniform("uShadowParams");
    // A w of 0 skips the rim term altogether; larger values narrow it.
    rim = Uniform("uRim");
}

void QuadProgram::Build(bool gles) {
    // The joined string has to stay alive through BuildProgram, which receives only a pointer into
    // it.
    std::string fragment = std::string(kFogFunction) + kQuadFragment;
    static_cast<Program&>(*this) = BuildProgram("quad", kQuadVertex, fragment.c_str(), gles);
    viewProj = Uniform("uViewProj");
    mainTex = Uniform("_MainTex");
    color = Uniform("_Color");
    invert = Uniform("_Invert");
    cameraPos = Uniform("uCameraPos");
    fogColor = Uniform("uFogColor");
    fogParams = Uniform("uFogParams");
    additive = Uniform("uAdditive");
}

void SkyProgram::Build(bool gles) {
    static_cast<Program&>(*this) = BuildProgram("sky", kFullScreenVertex, kSkyFragment, gles);
    forward = Uniform("uForward");
    right = Uniform("uRight");
    up = Uniform("uUp");
    top = Uniform("uTop");
    bottom = Uniform("uBottom");
}

void BlitProgram::Build(bool gles) {
    static_cast<Program&>(*this) = BuildProgram("blit", kFullScreenVertex, kBlitFragment, gles);
    mainTex = Uniform("_MainTex");
    color = Uniform("_Color");
    invert = Uniform("_Invert");
}

// Caches just four locations. The fog's height, colour, distance and corner-ray uniforms keep the
// names in the shader and can be found through Uniform.
void VolumeFogProgram::Build(bool gles) {
    static_cast<Program&>(*this) = BuildProgram("volume fog", kFullScreenVertex, kVolumeFogFragment, gles);
    mainTex = Uniform("_MainTex");
    depthTex = Uniform("_CameraDepthTexture");
    cameraPos = Uniform("_WorldSpaceCameraPos");
    // The near plane is read from y and the far plane from z to turn depth into eye distance. With
    // 1 and 100, depth 0 gives 1, depth 0.5 gives about 1.98 and depth 1 gives 100.
    projectionParams = Uniform("_ProjectionParams");
}

void DepthProgram::Build(bool gles) {
    static_cast<Program&>(*this) = BuildProgram("shadow depth", kDepthVertex, kDepthFragment, gles);
    viewProj = Uniform("uViewProj");
}

// No fog or camera uniforms here: the projection alone places the overlay.
void DebugUiProgram::Build(bool gles) {
    static_cast<Program&>(*this) = BuildProgram("debug overlay", kDebugUiVertex, kDebugUiFragment, gles);
    projection = Uniform("uProjection");
    mainTex = Uniform("_MainTex");
}

}  // namespace engine::gl
