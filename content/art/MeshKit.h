#pragma once
// Small tools the art's mesh builders share: placement matrices, shapes the primitives lack
// (surfaces of revolution, tubes along a curve, two-sided panels) and the finishing pass that
// gives every prop its faceted, hand-painted look.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::art {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;

// Translate · rotate (Euler degrees, the engine's order) · scale.
Mat4 Trs(const Vec3& position, const Vec3& eulerDegrees = {0, 0, 0}, const Vec3& scale = {1, 1, 1});

// A surface of revolution around y: `profile` holds (radius, y) from the bottom up. Ends with a
// radius above zero are capped. `flattenZ` squashes the section into an ellipse (a torso is
// deeper side to side than front to back).
Mesh Lathe(const std::vector<Vec2>& profile, int segments, float flattenZ = 1);

// A tube through `points` whose radius goes from radii.front() to radii.back() (one radius a
// point), capped at both ends.
Mesh Tube(const std::vector<Vec3>& points, const std::vector<float>& radii, int segments);

// Appends a flat polygon (a fan around its first corner) seen from both sides, for thin things
// like wing membranes that the camera sees from front and back.
void AddPanel(MeshBuilder& builder, const std::vector<Vec3>& corners, const Color& color);

// Paints every vertex by its height: `bottom` at y0 or below, `top` at y1 or above.
void GradientY(Mesh& mesh, float y0, float y1, const Color& bottom, const Color& top);

// The finishing pass: splits the mesh into flat facets and varies each facet's brightness a
// little (by up to ±`jitter`, the same every run) so the planes read like cut paper.
void Facet(Mesh& mesh, float jitter = 0.03f);

// Builds, finishes and shares the builder's mesh.
std::shared_ptr<Mesh> Finish(MeshBuilder& builder, std::string name, float jitter = 0.03f);

}  // namespace content::art
