// Procedural meshes: every primitive is closed (or deliberately open), wound outward, the
// size it says; flat shading splits facets; the builder merges parts without breaking them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"
#include "support/Expect.h"

using namespace engine;

namespace {

// Judges meshes by measuring them instead of comparing vertex lists: edges show whether a surface
// is closed, signed volume whether it is wound outward and the right size, and normals whether
// shading agrees with the triangles. IsClosed and SignedVolume do this for the primitives, for
// flat-shaded copies and for meshes merged by the builder. IsClosed has to come before any trust
// in SignedVolume, since the volume of an open surface depends on where the origin lies. The final
// test covers what a mesh refuses and when its version changes.
constexpr float kPi = 3.14159265f;

using Key = std::tuple<long, long, long>;
// Rounds each coordinate to a ten-thousandth, so 0.50003 and 0.5 both become 5000. Vertices that
// were split to carry different normals meet again under one key, and small rounding differences
// between them do not matter.
Key Weld(const Vec3& p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Closed and consistently wound: with corners welded by position, every directed edge occurs
// exactly once and its reverse occurs too (two neighbours walking it in opposite directions).
::testing::AssertionResult IsClosed(const Mesh& m) {
    // The key is ordered, from corner to corner, so walking an edge the other way counts as a
    // different entry.
    std::map<std::pair<Key, Key>, int> edges;
    auto& v = m.vertices();
    auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{Weld(v[idx[t + k]].position), Weld(v[idx[t + (k + 1) % 3]].position)}];
    // A count of 2 means two neighbours are wound against each other or a triangle is doubled; a
    // missing reverse means the edge is a border of the surface. A lone quad fails on its outer
    // edges.
    for (auto& [edge, count] : edges) {
        if (count != 1) return ::testing::AssertionFailure() << "an edge is walked " << count << " times one way";
        if (!edges.count({edge.second, edge.first})) return ::testing::AssertionFailure() << "an edge has no neighbour";
    }
    return ::testing::AssertionSuccess();
}

// Positive when faces point outward (divergence theorem over the triangles).
float SignedVolume(const Mesh& m) {
    // Summed in double, since large positive and negative terms can cancel over many triangles.
    double sum = 0;
    auto& v = m.vertices();
    auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3)
        sum += glm::dot(v[idx[t]].position, glm::cross(v[idx[t + 1]].position, v[idx[t + 2]].position));
    // Each term is six times the signed volume of the tetrahedron from the origin to one triangle.
    // Corners at 1 on the x, y and z axes add 1, which makes a volume of 1/6.
    return static_cast<float>(sum / 6);
}

// Adds up one triangle per side, each ½·r²·sin(2π/sides). With 16 sides and radius 0.5 that is
// about 0.765, against 0.785 for the true circle, a gap far wider than the 1e-4 tolerance in the
// table.
float RegularPolygonArea(int sides, float radius) {
    return 0.5f * static_cast<float>(sides) * radius * radius * std::sin(2 * kPi / static_cast<float>(sides));
}

using testing_support::ExpectNear;

// One row of the primitive table. The volume limits sit 1e-4 either side of the exact value for
// flat-sided solids; for round ones they run from a rough lower limit up to the ideal solid, which
// an inscribed mesh cannot exceed. Open shapes leave both at 0, as they are not read.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    size_t triangles;
    Vec3 extents;  // bounds are centred on the origin
    bool closed;
    float volumeLo, volumeHi;
    // A point of the solid's core that every outward facet faces away from.
    std::function<Vec3(const Vec3&)> core = [](const Vec3&) { return Vec3(0); };
};

TEST(MeshPrimitivesTest, AreTheirSizeClosedAndFaceOutward) {
    // The 16-sided base shared by the cylinder and the cone: about 0.765 × 2 = 1.531 for the
    // cylinder and 0.765 / 3 = 0.255 for the cone.
    const float cylinderArea = RegularPolygonArea(16, 0.5f);
    // Triangle counts follow from the segments. A 16 by 12 sphere has 16·12·2 = 384, less 32
    // because the quads touching the poles shrink to single triangles, so 352. An icosphere starts
    // with 20 faces and splits each into four per level: 20·4·4 = 320. The six-sided prism has 12
    // on its sides and 4 on each cap, 20 in all.
    const PrimitiveCase cases[] = {
        {"box", [] { return primitives::Box({2, 1, 3}); }, 12, {1, 0.5f, 1.5f}, true, 6 - 1e-4f, 6 + 1e-4f},
        {"sphere", [] { return primitives::Sphere(0.5f, 16, 12); }, 16 * 12 * 2 - 2 * 16, {0.5f, 0.5f, 0.5f}, true,
         0.49f, 4.0f / 3 * kPi * 0.125f},
        {"icosphere", [] { return primitives::IcoSphere(1, 2); }, 320, {0.0f, 0.0f, 0.0f}, true, 4.0f, 4.0f / 3 * kPi},
        {"cylinder", [] { return primitives::Cylinder(0.5f, 2, 16); }, 64, {0.5f, 1, 0.5f}, true,
         cylinderArea * 2 - 1e-4f, cylinderArea * 2 + 1e-4f},
        {"cone", [] { return primitives::Cone(0.5f, 1, 16); }, 32, {0.5f, 0.5f, 0.5f}, true,
         cylinderArea / 3 - 1e-4f, cylinderArea / 3 + 1e-4f},
        {"capsule", [] { return primitives::Capsule(0.5f, 2, 16, 4); }, 9 * 16 * 2 - 2 * 16, {0.5f, 1, 0.5f}, true,
         1.2f, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f},
        {"torus", [] { return primitives::Torus(1, 0.25f, 24, 8); }, 24 * 8 * 2, {1.25f, 0.25f, 1.25f}, true, 1.05f,
         2 * kPi * kPi * 0.0625f,
         [](const Vec3& p) { return glm::normalize(Vec3(p.x, 0, p.z)); }},
        {"wedge", [] { return primitives::Wedge({1, 1, 1}); }, 8, {0.5f, 0.5f, 0.5f}, true, 0.5f - 1e-4f, 0.5f + 1e-4f,
         [](const Vec3&) { return Vec3(0, -1.0f / 6, -1.0f / 6); }},  // its slope passes through the origin
        {"prism", [] { return primitives::Prism(1, 1, 6); }, 20, {1, 0.5f, 0.0f}, true, RegularPolygonArea(6, 1) - 1e-4f,
         RegularPolygonArea(6, 1) + 1e-4f},
        {"plane", [] { return primitives::Plane(2, 4, 2, 3); }, 12, {1, 0, 2}, false, 0, 0,
         [](const Vec3& p) { return p - Vec3(0, 1, 0); }},  // faces up
        {"quad", [] { return primitives::Quad(2, 1); }, 2, {1, 0.5f, 0}, false, 0, 0,
         [](const Vec3& p) { return p + Vec3(0, 0, 1); }},  // faces -z
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        EXPECT_EQ(m.triangleCount(), c.triangles);
        // Compared both ways, so the plane and the quad must fail the closed check just as the
        // solids must pass it.
        EXPECT_EQ(static_cast<bool>(IsClosed(m)), c.closed) << IsClosed(m).message();
        if (c.closed) {
            float volume = SignedVolume(m);
            EXPECT_GE(volume, c.volumeLo);
            EXPECT_LE(volume, c.volumeHi);
        }
        // Zero extents in the table mean "round, check against the radius only".
        ExpectNear(m.bounds().center, {0, 0, 0});
        // An axis with a zero extent is skipped, which for the icosphere means all three.
        for (int axis = 0; axis < 3; ++axis)
            if (c.extents[axis] > 0) {
                EXPECT_NEAR(m.bounds().extents[axis], c.extents[axis], 1e-4f) << "axis " << axis;
            }
        auto& v = m.vertices();
        auto& idx = m.indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 &a = v[idx[t]].position, &b = v[idx[t + 1]].position, &d = v[idx[t + 2]].position;
            Vec3 facet = glm::normalize(Mesh::FacetNormal(a, b, d));
            Vec3 centroid = (a + b + d) / 3.0f;
            // The facet must point away from the core, which for most solids is the origin. The
            // torus needs a point on its ring instead: a facet on the inner side near (0.75, 0, 0)
            // faces -x, toward the origin but away from the ring at (1, 0, 0).
            ASSERT_GT(glm::dot(facet, centroid - c.core(centroid)), 0) << "triangle " << t / 3 << " faces inward";
            for (int k = 0; k < 3; ++k) {
                ASSERT_NEAR(glm::length(v[idx[t + k]].normal), 1, 1e-4f);
                // Smooth normals lean away from their facet, so this only asks that the two lie
                // within about 72° of each other; a flipped normal would give a negative value.
                ASSERT_GT(glm::dot(v[idx[t + k]].normal, facet), 0.3f) << "vertex normal disagrees with its facet";
            }
        }
    }
    // The open ones face where their comments say: ground up, cards toward a camera on -z.
    Mesh plane = primitives::Plane();
    for (auto& vert : plane.vertices()) ExpectNear(vert.normal, {0, 1, 0});
    Mesh quad = primitives::Quad();
    // Taken from the winding, not from the stored normals, because the winding decides which side
    // is drawn when back faces are culled.
    ExpectNear(glm::normalize(Mesh::FacetNormal(quad.vertices()[quad.indices()[0]].position,
                                                quad.vertices()[quad.indices()[1]].position,
                                                quad.vertices()[quad.indices()[2]].position)),
               {0, 0, -1});
}

TEST(MeshFlatShadeTest, SplitsSharedVerticesAndGivesEachFacetItsOwnNormal) {
    for (Mesh smooth : {primitives::Sphere(1, 8, 6), primitives::IcoSphere(1, 1, false)}) {
        SCOPED_TRACE(smooth.name);
        const size_t triangles = smooth.triangleCount();
        // If no corners were shared, FlatShade would have nothing to split and the checks below
        // would prove nothing.
        ASSERT_LT(smooth.vertexCount(), triangles * 3);  // shared corners to begin with
        const auto before = smooth.version();
        const Bounds bounds = smooth.bounds();

        Mesh flat = smooth;
        flat.FlatShade();
        EXPECT_EQ(flat.vertexCount(), triangles * 3);
        EXPECT_EQ(flat.triangleCount(), triangles);
        EXPECT_NE(flat.version(), before);
        ExpectNear(flat.bounds().extents, bounds.extents);
        // Splitting adds vertices but moves none, so corners welded by position still close the
        // surface.
        EXPECT_TRUE(IsClosed(flat));
        EXPECT_GT(SignedVolume(flat), 0);
        auto& v = flat.vertices();
        auto& idx = flat.indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 facet = glm::normalize(Mesh::FacetNormal(v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position));
            // Much stricter than the limit for smooth meshes: 0.9999 allows less than one degree
            // between a corner's normal and its facet.
            for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(v[idx[t + k]].normal, facet), 0.9999f);
        }
    }
    // The low-poly default of the icosphere is already flat; the smooth one shares its 42 corners.
    EXPECT_EQ(primitives::IcoSphere(1, 1, false).vertexCount(), 42u);
    // One subdivision gives 20·4 = 80 triangles, and 240 is three separate corners for each.
    // Smooth, the same shape needs only the 12 original corners and a midpoint on each of the 30
    // edges, 42 in all.
    EXPECT_EQ(primitives::IcoSphere(1, 1).vertexCount(), 240u);
}

TEST(MeshBuilderTest, MergesTintedTransformedPartsIntoOneIntactMesh) {
    Mesh box = primitives::Box();
    Mesh ball = primitives::IcoSphere(0.5f, 1);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    MeshBuilder builder;
    builder.Add(box, {3, 0, 0}, {0, 0, 0}, {1, 1, 1}, red);
    builder.Add(ball, {-3, 0, 0}, {0, 0, 0}, {2, 2, 2}, blue);
    Mesh merged = builder.Build("prop");
    EXPECT_EQ(builder.vertexCount(), 0u);  // emptied for the next prop

    ASSERT_EQ(merged.vertexCount(), box.vertexCount() + ball.vertexCount());
    ASSERT_EQ(merged.triangleCount(), box.triangleCount() + ball.triangleCount());
    EXPECT_TRUE(IsClosed(merged));  // two closed parts: their indices were offset correctly
    // The box has volume 1. The ball is doubled along each axis, so its volume grows by 2·2·2 = 8.
    EXPECT_NEAR(SignedVolume(merged), 1 + SignedVolume(ball) * 8, 1e-3f);
    // The ball of radius 0.5 becomes 1 after scaling and sits at x = -3, so it reaches -4; the
    // unit box at x = 3 reaches 3.5.
    ExpectNear(merged.bounds().min(), {-4, -1, -1}, 1e-3f);
    ExpectNear(merged.bounds().max(), {3.5f, 1, 1}, 1e-3f);
    for (size_t i = 0; i < merged.vertexCount(); ++i) {
        const Vertex& v = merged.vertices()[i];
        // The parts lie on opposite sides of x = 0, so the sign of x tells which tint a vertex
        // should carry.
        EXPECT_EQ(v.color, v.position.x > 0 ? red : blue) << "vertex " << i;
    }
}

TEST(MeshBuilderTest, KeepsNormalsPerpendicularAndFacesOutwardUnderAnyTransform) {
    struct Case {
        const char* name;
        Vec3 euler, scale;
    };
    const Case cases[] = {
        {"turned", {0, 90, 0}, {1, 1, 1}},
        {"stretched", {0, 0, 0}, {3, 0.5f, 1}},
        {"mirrored", {0, 0, 0}, {-1, 1, 1}},
        {"turned, stretched and mirrored", {30, 45, 10}, {2, -1, 0.5f}},
    };
    // A wedge is used for its slope. An axis-aligned box keeps its normals under uneven scaling,
    // but a sloped face turns, and a normal scaled like a position would no longer be
    // perpendicular to it.
    Mesh wedge = primitives::Wedge();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = MeshBuilder().Add(wedge, {0, 0, 0}, c.euler, c.scale).Build();
        EXPECT_TRUE(IsClosed(m));
        // A mirroring scale turns triangles inside out unless their winding is reversed, which
        // would give -0.5 in the mirrored row. The absolute value demands a positive result
        // throughout: stretching by 3, 0.5 and 1 gives 0.5·1.5 = 0.75.
        EXPECT_NEAR(SignedVolume(m), 0.5f * std::abs(c.scale.x * c.scale.y * c.scale.z), 1e-4f);
        auto& v = m.vertices();
        auto& idx = m.indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 facet = glm::normalize(Mesh::FacetNormal(v[idx[t]].position, v[idx[t + 1]].position, v[idx[t + 2]].position));
            for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(v[idx[t + k]].normal, facet), 0.9999f);
        }
    }
}

TEST(MeshTest, RejectsBrokenGeometryAndVersionsEveryChange) {
    Mesh m("strip");
    std::vector<Vertex> three(3);
    // Two indices do not make a whole triangle, and in the next call index 3 is one past the last
    // of three vertices. Neither attempt may leave anything behind in the mesh.
    EXPECT_THROW(m.SetGeometry(three, {0, 1}), std::invalid_argument);
    EXPECT_THROW(m.SetGeometry(three, {0, 1, 3}), std::invalid_argument);
    EXPECT_TRUE(m.empty());

    auto v0 = m.version();
    three[1].position = {1, 0, 0};
    three[2].position = {0, 0, 1};
    // The order 0, 2, 1 makes the triangle face up: going from the origin to +z and then to +x
    // gives a normal along +y.
    m.SetGeometry(three, {0, 2, 1});
    auto v1 = m.version();
    EXPECT_NE(v1, v0);
    // Edit hands out the mesh's own arrays, so the version and the bounds have to be refreshed
    // once the callback is done; here the rightmost corner moves from 1 to 5.
    m.Edit([](std::vector<Vertex>& verts, std::vector<std::uint32_t>&) { verts[1].position.x = 5; });
    EXPECT_NE(m.version(), v1);
    EXPECT_NEAR(m.bounds().max().x, 5, 1e-6f);  // bounds follow an edit
    Mesh copy = m;
    EXPECT_NE(copy.version(), m.version());  // a copy is a separate upload
}

}  // namespace
