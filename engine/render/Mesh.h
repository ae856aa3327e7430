#pragma once
// Triangle meshes made in code: vertices with position, normal, uv and colour, 32-bit indices.
//
// Front faces wind clockwise as seen from outside (the left-handed convention), so for a
// triangle (a, b, c) the outward normal is cross(b - a, c - a). On screen a front face is
// clockwise, which is why the GL renderer sets glFrontFace(GL_CW).
//
// Every change takes a fresh value from one process-wide counter, so the renderer can keep
// (mesh address, version) as the key of what it uploaded: a new mesh that happens to reuse a
// freed one's address never matches a stale upload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color color = Color::White();
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a different mesh to the renderer: it gets its own version.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }
    // In the mesh's own space; kept up to date by every change below.
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // Throws std::invalid_argument when the indices are not whole triangles of existing vertices.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    void Clear();
    // Direct access for code that reshapes a mesh in place; bounds and version follow after.
    template <class F> void Edit(F&& edit) {
        edit(vertices_, indices_);
        Changed();
    }

    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // Splits vertices so that no two triangles share one, each carrying its facet's normal:
    // the hard-edged low-poly look.
    void FlatShade();
    // Every vertex takes this colour.
    void SetColor(const Color& color);

    // A triangle's outward normal (not normalised; its length is twice the area).
    static Vec3 FacetNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return glm::cross(b - a, c - a); }

private:
    void Changed();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_;
};

// Procedural shapes, centred on the origin unless said otherwise, white, with smooth normals
// unless said otherwise. Segment counts are clamped to what makes a closed shape.
namespace primitives {

// A box of `size`, one flat quad per face.
Mesh Box(const Vec3& size = {1, 1, 1});
// A latitude/longitude sphere.
Mesh Sphere(float radius = 0.5f, int longitudeSegments = 16, int latitudeRings = 12);
// A subdivided icosahedron: 20 triangles at 0, ×4 per level. Flat by default (low-poly look).
Mesh IcoSphere(float radius = 0.5f, int subdivisions = 1, bool flat = true);
// Along y, from -height/2 to +height/2, with flat caps.
Mesh Cylinder(float radius = 0.5f, float height = 1, int segments = 16);
// Base circle at y = -height/2, tip at +height/2.
Mesh Cone(float radius = 0.5f, float height = 1, int segments = 16);
// Along y; `height` is the whole length including both rounded ends (at least 2 × radius).
Mesh Capsule(float radius = 0.5f, float height = 2, int segments = 16, int ringsPerCap = 4);
// In the xz plane facing +y (ground, water), with a grid of segments.
Mesh Plane(float width = 1, float depth = 1, int widthSegments = 1, int depthSegments = 1);
// In the xy plane facing -z, toward a camera that looks along +z (cards, billboards).
Mesh Quad(float width = 1, float height = 1);
// Lying in the xz plane around y: a halo. `majorRadius` to the tube's centre line.
Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int majorSegments = 24, int minorSegments = 8);
// A ramp filling the box of `size`: full height at the back (-z), down to nothing at the front.
Mesh Wedge(const Vec3& size = {1, 1, 1});
// A regular prism along y with `sides` flat sides; `radius` to the corners.
Mesh Prism(float radius = 0.5f, float height = 1, int sides = 6);

}  // namespace primitives

// Appends transformed, tinted parts into one mesh, so that a whole prop or a stretch of level
// is one draw with one material.
class MeshBuilder {
public:
    // `transform` moves the part; normals follow with the inverse transpose, and a mirroring
    // transform flips the winding so that faces stay outward. Vertex colours are multiplied by
    // `tint` (primitives are white, so this paints them).
    MeshBuilder& Add(const Mesh& part, const Mat4& transform = Mat4(1.0f), const Color& tint = Color::White());
    MeshBuilder& Add(const Mesh& part, const Vec3& position, const Vec3& eulerAngles, const Vec3& scale,
                     const Color& tint = Color::White());
    // A single triangle in builder space, wound as given (clockwise from the front).
    MeshBuilder& AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    void Reserve(size_t vertices, size_t indices);
    void Clear();

    // The merged mesh; the builder is empty afterwards.
    Mesh Build(std::string name = "Merged");
    std::shared_ptr<Mesh> BuildShared(std::string name = "Merged");

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
