#pragma once
// The colours of the game's look, and what the art's shaders do with a material's properties.
//
// Heaven is sky blue, white cloud and gold; Hell is red, ember orange and dark violet. Every
// mesh of the art is painted with vertex colours and flat-shaded, so one material serves many
// props and the facets read as clean planes under the soft sun.
//
// Shaders the art asks the renderer for:
//
//   "Standard"  albedo = vertex colour × _Color (white unless a prop is recoloured).
//
//   "Unlit/Vertex"  vertex colour × _Color as it is, no light: clouds, whose soft shading is
//               painted into their vertices so they stay bright on any side of the sun.
//
//   "Tinted"    the characters' bodies. albedo = mix(vertex colour, _Color, _Yellow), with
//               _Yellow a float: the painted skin, hair and clothes show unchanged while
//               _Yellow is 0, and raising it toward 1 floods the body with _Color, the tint.
//               The game writes both together: gold ("#9F7700") with _Yellow 1 as an angel
//               item appears and the runner nears Heaven, red ("#FF0000") with _Yellow 1 as a
//               devil item does, then _Yellow 0 again half a second later. _Color is never a
//               multiplier here: while _Yellow is 0, whatever it holds does not show. It
//               starts as kGold, so raising _Yellow alone turns the body gold.
//
//   Any lit shader also takes "_RimColor" (its alpha the strength) and "_RimPower" (how
//   tightly the rim hugs the silhouette; 0 or unset: no rim), a light on the edges seen side-on.
#include "engine/core/Math.h"

namespace content::art {

using engine::Color;

constexpr Color Rgb(unsigned hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}
constexpr Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
constexpr Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline constexpr const char* kStandardShader = "Standard";
inline constexpr const char* kUnlitShader = "Unlit/Vertex";
inline constexpr const char* kTintedShader = "Tinted";

// Heaven.
inline constexpr Color kSkyBlue = Rgb(0x51BBFF);
inline constexpr Color kSkyPale = Rgb(0xDDF2FF);
inline constexpr Color kCloud = Rgb(0xFBFCFF);
inline constexpr Color kCloudShade = Rgb(0xC9DDF2);  // the blue-grey undersides of clouds
inline constexpr Color kGold = Rgb(0xFFD24D);
inline constexpr Color kGoldDeep = Rgb(0xE0A526);
inline constexpr Color kFeather = Rgb(0xFFFFFF);
inline constexpr Color kFeatherShade = Rgb(0xE3ECF7);

// Hell.
inline constexpr Color kHellRed = Rgb(0xFF5157);
inline constexpr Color kEmber = Rgb(0xFF8A2B);
inline constexpr Color kEmberGlow = Rgb(0xFFC04A);
inline constexpr Color kViolet = Rgb(0x3B1452);
inline constexpr Color kVioletDeep = Rgb(0x1E0A2E);
inline constexpr Color kBlood = Rgb(0xB3202E);

// The scene's lights: a warm sun from over the runner's shoulder, and the rim that lifts the
// runner off the road.
inline constexpr Color kSunWarm = Rgb(0xFFE7C2);
inline constexpr Color kRunnerRim = Rgb(0xFFF1D6, 0.85f);
inline constexpr float kRunnerRimPower = 2.5f;

// Ink for faces and outlines.
inline constexpr Color kInk = Rgb(0x2A2438);
inline constexpr Color kBlush = Rgb(0xFF9AA8);

}  // namespace content::art
