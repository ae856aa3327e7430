/*
 * Holds triangle meshes, generates basic shapes and merges meshes into one. The shape functions
 * collect vertices and triangles in a Geometry, which settles the winding, and hand them to
 * Mesh::SetGeometry() through Finish(); MeshBuilder gathers transformed copies of meshes and ends
 * in the same call. SetGeometry() checks the indices, then Changed() refreshes the bounds and
 * takes a new version number. Any other edit to a mesh's vertices or indices must also end in
 * Changed(), or bounds and version go stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// One atomic counter serves all meshes, so each number is handed out once even when meshes are
// built on several threads. The first is 1.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Mesh::Mesh() : version_(NextVersion()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), version_(NextVersion()) {}
// A copy takes its own version although the content is equal, so the two can be told apart once
// either changes.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), indices_(o.indices_), bounds_(o.bounds_), version_(NextVersion()) {}
Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name = o.name;
        vertices_ = o.vertices_;
        indices_ = o.indices_;
        bounds_ = o.bounds_;
        version_ = NextVersion();
    }
    return *this;
}
Mesh::Mesh(Mesh&& o) noexcept
    : name(std::move(o.name)), vertices_(std::move(o.vertices_)), indices_(std::move(o.indices_)),
      bounds_(o.bounds_), version_(NextVersion()) {
    // The source is left as a valid empty mesh: its bounds are reset to match, and a new version
    // shows that its geometry has gone.
    o.vertices_.clear();
    o.indices_.clear();
    o.bounds_ = {};
    o.version_ = NextVersion();
}
Mesh& Mesh::operator=(Mesh&& o) noexcept {
    if (this != &o) {
        name = std::move(o.name);
        vertices_ = std::move(o.vertices_);
        indices_ = std::move(o.indices_);
        bounds_ = o.bounds_;
        version_ = NextVersion();
        o.vertices_.clear();
        o.indices_.clear();
        o.bounds_ = {};
        o.version_ = NextVersion();
    }
    return *this;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    // Both checks run before anything is stored, so a throw leaves the old geometry in place.
    // Empty lists pass.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh '" + name + "': index count " + std::to_string(indices.size()) +
                                    " is not a whole number of triangles");
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("mesh '" + name + "': index " + std::to_string(i) + " past " +
                                        std::to_string(vertices.size()) + " vertices");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    indices_.clear();
    Changed();
}

void Mesh::Changed() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from a real vertex rather than zero keeps the origin out of the box when the
        // mesh lies away from it.
        Vec3 lo = vertices_.front().position, hi = lo;
        for (auto& v : vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    version_ = NextVersion();
}

void Mesh::RecalculateNormals() {
    // Sums the facet normals of the triangles around each vertex, then normalizes. Only triangles
    // that share an index are smoothed together; vertices duplicated at one position, as along a
    // seam or a box edge, keep separate normals.
    std::vector<Vec3> sum(vertices_.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        Vec3 n = FacetNormal(vertices_[a].position, vertices_[b].position, vertices_[c].position);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    // A vertex that no triangle uses, or whose facet normals cancel out, keeps its old normal,
    // since normalizing a near-zero vector would give garbage.
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (glm::length(sum[i]) > 1e-12f) vertices_[i].normal = glm::normalize(sum[i]);
    Changed();
}

void Mesh::FlatShade() {
    // Gives each triangle three vertices of its own so that no normal is shared. A box with 24
    // vertices and 36 indices ends up with 36 of each. Vertices that no triangle uses are dropped.
    std::vector<Vertex> flat;
    std::vector<std::uint32_t> indices;
    flat.reserve(indices_.size());
    indices.reserve(indices_.size());
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        Vertex a = vertices_[indices_[t]], b = vertices_[indices_[t + 1]], c = vertices_[indices_[t + 2]];
        Vec3 n = FacetNormal(a.position, b.position, c.position);
        // A triangle without area keeps the normals its corners already had.
        if (glm::length(n) > 1e-12f) a.normal = b.normal = c.normal = glm::normalize(n);
        for (const Vertex* v : {&a, &b, &c}) {
            indices.push_back(static_cast<std::uint32_t>(flat.size()));
            flat.push_back(*v);
        }
    }
    vertices_ = std::move(flat);
    indices_ = std::move(indices);
    Changed();
}

void Mesh::SetColor(const Color& color) {
    for (auto& v : vertices_) v.color = color;
    Changed();
}

// ---- primitives ---------------------------------------------------------------------------

namespace primitives {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2 * kPi;

// Collects vertices and triangles. Triangles are wound from the normal they should face, so
// every shape gets its winding right in one place.
struct Geometry {
    // Finish() moves both lists out, so one Geometry makes one mesh.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vertex& v) {
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Drops triangles with two corners in one place (the poles of a sphere, the tip of a cone).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const Vec3 &pa = vertices[a].position, &pb = vertices[b].position, &pc = vertices[c].position;
        // The tolerance is an absolute distance, not relative to the shape, so triangles with
        // edges under 1e-6 units vanish as well.
        auto same = [](const Vec3& p, const Vec3& q) { return glm::length(p - q) < 1e-6f; };
        if (same(pa, pb) || same(pb, pc) || same(pa, pc)) return;
        // Swapping two corners reverses the facing. Callers may therefore list corners in either
        // direction, as long as `outward` points to the visible side.
        if (glm::dot(Mesh::FacetNormal(pa, pb, pc), outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A (rows+1) × (cols+1) sheet of vertices from `at(row, col)`; each cell becomes two
    // triangles facing along the corners' normals.
    template <class F> void Grid(int rows, int cols, F&& at) {
        // Indices are offset by what is already stored, so several grids, discs and polygons can
        // share one Geometry.
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) Add(at(r, c));
        // Each row holds cols + 1 vertices: with cols = 4, row 1, column 2 is base + 7.
        auto index = [&](int r, int c) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // a, b, d, e run around the cell, and both triangles share the diagonal a–d. Where
                // one edge of the cell shrinks to a point, Triangle() drops one of the two and the
                // other still fills the cell.
                std::uint32_t a = index(r, c), b = index(r + 1, c), d = index(r + 1, c + 1), e = index(r, c + 1);
                Vec3 n = vertices[a].normal + vertices[b].normal + vertices[d].normal + vertices[e].normal;
                Triangle(a, b, d, n);
                Triangle(a, d, e, n);
            }
    }
    // A flat convex polygon (a fan), facing away from `inside`.
    void Polygon(const std::vector<Vec3>& corners, const Vec3& inside) {
        // Needs at least three corners, in order around the edge, with the first three not on one
        // line, because they define the plane. `inside` must lie off that plane, or the sign test
        // below cannot choose a side.
        Vec3 centre(0);
        for (auto& p : corners) centre += p;
        centre /= static_cast<float>(corners.size());
        Vec3 n = Mesh::FacetNormal(corners[0], corners[1], corners[2]);
        if (glm::dot(n, centre - inside) < 0) n = -n;
        n = glm::normalize(n);
        // u follows the first edge and v is perpendicular to it within the plane. Texture
        // coordinates are thus distances from the first corner in mesh units: a 2 × 3 rectangle
        // spans 2 and 3, not 0 to 1.
        Vec3 u = glm::normalize(corners[1] - corners[0]), v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (auto& p : corners) {
            Vertex vert;
            vert.position = p;
            vert.normal = n;
            vert.uv = {glm::dot(p - corners[0], u), glm::dot(p - corners[0], v)};
            Add(vert);
        }
        // Four corners give the triangles 0-1-2 and 0-2-3.
        for (size_t k = 1; k + 1 < corners.size(); ++k)
            Triangle(base, base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>(k + 1), n);
    }
    // A flat disc at height y facing `up` (+1 or -1).
    void Disc(float radius, float y, int segments, float up) {
        Vertex centre;
        centre.position = {0, y, 0};
        centre.normal = {0, up, 0};
        centre.uv = {0.5f, 0.5f};
        // The disc adds its own rim vertices instead of reusing those of a side wall, so its flat
        // normals leave a hard edge there.
        std::uint32_t mid = Add(centre);
        auto base = static_cast<std::uint32_t>(vertices.size());
        for (int s = 0; s < segments; ++s) {
            float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex v;
            v.position = {radius * std::cos(a), y, radius * std::sin(a)};
            v.normal = {0, up, 0};
            v.uv = {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
            Add(v);
        }
        // The modulo closes the fan: with 4 segments, the last triangle joins rim vertices 3 and
        // 0.
        for (int s = 0; s < segments; ++s)
            Triangle(mid, base + static_cast<std::uint32_t>(s), base + static_cast<std::uint32_t>((s + 1) % segments),
                     {0, up, 0});
    }
    Mesh Finish(std::string name) {
        Mesh m(std::move(name));
        m.SetGeometry(std::move(vertices), std::move(indices));
        return m;
    }
};

// An angle around a circle of `segments` steps; the last column lands exactly on the first so
// that seams close.
float Around(int step, int segments) { return kTwoPi * static_cast<float>(step % segments) / static_cast<float>(segments); }

Vertex MakeVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    return v;
}

// A sphere-like surface of revolution from rings of (latitude, height offset): spheres and capsules.
Mesh RoundShape(std::string name, float radius, int segments, const std::vector<std::pair<float, float>>& rings,
                float totalHeight) {
    Geometry g;
    // Grid() counts cells, so n rings make n - 1 rows. The first ring must be the south pole and
    // the last the north pole.
    int rows = static_cast<int>(rings.size()) - 1;
    g.Grid(rows, segments, [&](int r, int c) {
        auto [lat, offset] = rings[static_cast<size_t>(r)];
        float s = Around(c, segments);
        bool pole = r == 0 || r == rows;
        // Poles use exact values because the cosine of a float π/2 is not quite zero. The small
        // remainder, scaled by a large radius, could spread the pole vertices too far apart for
        // Triangle() to drop the collapsed triangles.
        float cl = pole ? 0.0f : std::cos(lat), sl = pole ? (r == 0 ? -1.0f : 1.0f) : std::sin(lat);
        Vec3 n{cl * std::cos(s), sl, cl * std::sin(s)};
        // The offset moves the ring up or down but leaves the normal alone, so a cap stays round
        // wherever it sits.
        Vec3 p = n * radius + Vec3(0, offset, 0);
        // v follows height, not latitude. For a capsule of radius 0.5 and height 2, the bottom at
        // y = -1 gives 0 and the lower cap's edge at y = -0.5 gives 0.25.
        Vec2 uv{static_cast<float>(c) / static_cast<float>(segments), (p.y + totalHeight * 0.5f) / totalHeight};
        return MakeVertex(p, n, uv);
    });
    return g.Finish(std::move(name));
}

}  // namespace

Mesh Box(const Vec3& size) {
    Geometry g;
    Vec3 h = size * 0.5f;
    // Each face: its normal and two axes across it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Each face gets four vertices of its own, 24 in all, so that edges stay sharp and every face
    // spans the full 0 to 1 in uv.
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // For size (2, 4, 6), h is (1, 2, 3). The +x face is then centred at (1, 0, 0), with du =
        // (0, 0, 3) and dv = (0, 2, 0).
        Vec3 c = n * h;
        Vec3 du = u * h, dv = v * h;
        auto base = static_cast<std::uint32_t>(g.vertices.size());
        g.Add(MakeVertex(c - du - dv, n, {0, 0}));
        g.Add(MakeVertex(c - du + dv, n, {0, 1}));
        g.Add(MakeVertex(c + du + dv, n, {1, 1}));
        g.Add(MakeVertex(c + du - dv, n, {1, 0}));
        g.Triangle(base, base + 1, base + 2, n);
        g.Triangle(base, base + 2, base + 3, n);
    }
    return g.Finish("Box");
}

Mesh Sphere(float radius, int longitudeSegments, int latitudeRings) {
    // Fewer than 3 segments or 2 rings would enclose no volume. Two rings give latitudes of -90°,
    // 0° and 90°.
    int segments = std::max(3, longitudeSegments), rings = std::max(2, latitudeRings);
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= rings; ++r) rows.push_back({-kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f});
    return RoundShape("Sphere", radius, segments, rows, 2 * radius);
}

Mesh Capsule(float radius, float height, int segments, int ringsPerCap) {
    segments = std::max(3, segments);
    int k = std::max(1, ringsPerCap);
    // Height includes both caps, so it cannot be less than the diameter. At that limit the offset
    // is 0 and the capsule becomes a sphere.
    height = std::max(height, 2 * radius);
    float offset = height * 0.5f - radius;
    std::vector<std::pair<float, float>> rows;
    // The equator is listed twice, once at -offset and once at +offset, and the grid row between
    // the two forms the straight wall. With k = 2 the latitudes are -90°, -45°, 0°, 0°, 45°, 90°.
    // If the offset is 0, that row has no height and Triangle() drops it.
    for (int r = 0; r <= k; ++r) rows.push_back({-kPi / 2 + kPi / 2 * static_cast<float>(r) / static_cast<float>(k), -offset});
    for (int r = 0; r <= k; ++r) rows.push_back({kPi / 2 * static_cast<float>(r) / static_cast<float>(k), offset});
    return RoundShape("Capsule", radius, segments, rows, height);
}

Mesh IcoSphere(float radius, int subdivisions, bool flat) {
    // The golden ratio places the 12 corners of a regular icosahedron, which are then pushed onto
    // the unit sphere. The radius is applied only when the vertices are made.
    const float p = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> points = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0}, {0, -1, p}, {0, 1, p},
                                {0, -1, -p}, {0, 1, -p}, {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
    for (auto& q : points) q = glm::normalize(q);
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each level splits every face into four: 20, 80, 320 and so on. The cap of 6 limits this to
    // 81,920 faces.
    for (int level = 0; level < std::clamp(subdivisions, 0, 6); ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto mid = [&](std::uint32_t a, std::uint32_t b) {
            // The pair is sorted so that both faces on an edge find the same midpoint, whichever
            // way they run along it. Without this, each would add its own vertex and smooth
            // shading would break at the edge.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            auto index = static_cast<std::uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (auto& f : faces) {
            std::uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one, all keeping the winding of the parent.
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    Geometry g;
    for (auto& q : points) {
        // Rounding can leave q.y just beyond ±1, where asin returns NaN; the clamp prevents that.
        float u = 0.5f + std::atan2(q.z, q.x) / kTwoPi, v = 0.5f + std::asin(std::clamp(q.y, -1.0f, 1.0f)) / kPi;
        g.Add(MakeVertex(q * radius, q, {u, v}));
    }
    // The sum of the corners points away from the centre, which serves as the outward direction.
    for (auto& f : faces) g.Triangle(f[0], f[1], f[2], points[f[0]] + points[f[1]] + points[f[2]]);
    Mesh m = g.Finish("IcoSphere");
    // Runs last because it needs the finished triangles. It replaces the smooth normals and stops
    // sharing vertices: 20 faces become 60 vertices.
    if (flat) m.FlatShade();
    return m;
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Geometry g;
    float h = height * 0.5f;
    // One row of cells makes the wall, from y = -h to y = h, with horizontal normals. The discs
    // below use the same angles, so their rims meet it exactly.
    g.Grid(1, segments, [&](int r, int c) {
        float s = Around(c, segments);
        Vec3 n{std::cos(s), 0, std::sin(s)};
        return MakeVertex(n * radius + Vec3(0, r == 0 ? -h : h, 0), n,
                          {static_cast<float>(c) / static_cast<float>(segments), static_cast<float>(r)});
    });
    g.Disc(radius, h, segments, 1);
    g.Disc(radius, -h, segments, -1);
    return g.Finish("Cylinder");
}

Mesh Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Geometry g;
    float h = height * 0.5f;
    g.Grid(1, segments, [&](int r, int c) {
        float s = Around(c, segments);
        // The side falls by `height` while it widens by `radius`, so its direction is (-radius,
        // height) going up. The normal (height, radius) is perpendicular to it: -radius·height +
        // height·radius = 0.
        Vec3 n = glm::normalize(Vec3(height * std::cos(s), radius, height * std::sin(s)));
        // The tip is repeated for each column so that each copy carries the normal of its own
        // direction. One triangle of each cell collapses there and is dropped.
        Vec3 p = r == 0 ? Vec3(radius * std::cos(s), -h, radius * std::sin(s)) : Vec3(0, h, 0);
        return MakeVertex(p, n, {static_cast<float>(c) / static_cast<float>(segments), static_cast<float>(r)});
    });
    g.Disc(radius, -h, segments, -1);
    return g.Finish("Cone");
}

Mesh Plane(float width, float depth, int widthSegments, int depthSegments) {
    // At least one cell each way, which also keeps the divisions below away from zero.
    int cols = std::max(1, widthSegments), rows = std::max(1, depthSegments);
    Geometry g;
    g.Grid(rows, cols, [&](int r, int c) {
        float u = static_cast<float>(c) / static_cast<float>(cols), v = static_cast<float>(r) / static_cast<float>(rows);
        // Centred on the origin: width 10 with 2 columns puts vertices at x = -5, 0 and 5.
        return MakeVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    });
    return g.Finish("Plane");
}

Mesh Quad(float width, float height) {
    Geometry g;
    // Faces -z only; there is no second set of triangles for the back.
    Vec3 n{0, 0, -1};
    float w = width * 0.5f, h = height * 0.5f;
    g.Add(MakeVertex({-w, -h, 0}, n, {0, 0}));
    g.Add(MakeVertex({-w, h, 0}, n, {0, 1}));
    g.Add(MakeVertex({w, h, 0}, n, {1, 1}));
    g.Add(MakeVertex({w, -h, 0}, n, {1, 0}));
    g.Triangle(0, 1, 2, n);
    g.Triangle(0, 2, 3, n);
    return g.Finish("Quad");
}

Mesh Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    int cols = std::max(3, majorSegments), rows = std::max(3, minorSegments);
    Geometry g;
    g.Grid(rows, cols, [&](int r, int c) {
        // s runs around the main ring and t around the tube. Both wrap, so the last row and column
        // repeat the first positions while uv still reaches 1.
        float s = Around(c, cols), t = Around(r, rows);
        Vec3 ring{std::cos(s), 0, std::sin(s)};
        // At t = 0 the normal points straight out, putting the vertex at majorRadius + minorRadius
        // from the axis.
        Vec3 n = ring * std::cos(t) + Vec3(0, std::sin(t), 0);
        return MakeVertex(ring * majorRadius + n * minorRadius, n,
                          {static_cast<float>(c) / static_cast<float>(cols), static_cast<float>(r) / static_cast<float>(rows)});
    });
    return g.Finish("Torus");
}

Mesh Wedge(const Vec3& size) {
    Vec3 h = size * 0.5f;
    Vec3 b0{-h.x, -h.y, -h.z}, b1{h.x, -h.y, -h.z}, b2{h.x, -h.y, h.z}, b3{-h.x, -h.y, h.z};
    Vec3 t0{-h.x, h.y, -h.z}, t1{h.x, h.y, -h.z};
    // The origin would not work here: it is the exact centre of the slope, so Polygon() could not
    // tell which way that face points. The mean of the six corners lies behind it; for size (2, 2,
    // 2) it is (0, -1/3, -1/3).
    Vec3 inside = (b0 + b1 + b2 + b3 + t0 + t1) / 6.0f;
    Geometry g;
    g.Polygon({b0, b1, b2, b3}, inside);  // bottom
    g.Polygon({b0, t0, t1, b1}, inside);  // back
    g.Polygon({t0, b3, b2, t1}, inside);  // slope
    g.Polygon({b0, b3, t0}, inside);      // left
    g.Polygon({b1, t1, b2}, inside);      // right
    return g.Finish("Wedge");
}

Mesh Prism(float radius, float height, int sides) {
    sides = std::max(3, sides);
    float h = height * 0.5f;
    std::vector<Vec3> bottom, top;
    for (int s = 0; s < sides; ++s) {
        float a = Around(s, sides);
        bottom.push_back({radius * std::cos(a), -h, radius * std::sin(a)});
        top.push_back({radius * std::cos(a), h, radius * std::sin(a)});
    }
    Geometry g;
    Vec3 inside{0, 0, 0};
    for (int s = 0; s < sides; ++s) {
        // The last side joins back to corner 0. Polygon() gives each side separate vertices, so
        // unlike Cylinder() the sides look flat.
        size_t a = static_cast<size_t>(s), b = static_cast<size_t>((s + 1) % sides);
        g.Polygon({bottom[a], top[a], top[b], bottom[b]}, inside);
    }
    g.Polygon(top, inside);
    g.Polygon(bottom, inside);
    return g.Finish("Prism");
}

}  // namespace primitives

// ---- builder ------------------------------------------------------------------------------

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Mat4& transform, const Color& tint) {
    glm::mat3 linear(transform);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. Scaling x by
    // 2 turns the direction (1, 1, 0) into (0.5, 1, 0), whereas the plain matrix would give (2, 1,
    // 0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring transform, such as a scale of -1 on one axis, turns triangles inside out, so the
    // last two indices are swapped below to undo that.
    bool mirrored = glm::determinant(linear) < 0;
    // The part's indices start at 0 and must be shifted past what is stored: after a 24-vertex
    // part, index 0 of the next becomes 24.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.reserve(vertices_.size() + part.vertexCount());
    for (const Vertex& v : part.vertices()) {
        Vertex out = v;
        out.position = Vec3(transform * Vec4(v.position, 1));
        Vec3 n = normalMatrix * v.normal;
        out.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : v.normal;
        out.color = Multiply(v.color, tint);
        vertices_.push_back(out);
    }
    const auto& idx = part.indices();
    indices_.reserve(indices_.size() + idx.size());
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        indices_.push_back(base + idx[t]);
        indices_.push_back(base + idx[t + (mirrored ? 2 : 1)]);
        indices_.push_back(base + idx[t + (mirrored ? 1 : 2)]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Vec3& position, const Vec3& eulerAngles, const Vec3& scale,
                              const Color& tint) {
    // Read right to left: scale, then rotate, then move. Without rotation, scale 2 and position x
    // = 5 take a point at x = 1 to x = 7.
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(math::Euler(eulerAngles)) *
             glm::scale(Mat4(1.0f), scale);
    return Add(part, m, tint);
}

MeshBuilder& MeshBuilder::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    // Adds three new vertices even if equal ones exist, and keeps the given normals and winding.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    return *this;
}

void MeshBuilder::Reserve(size_t vertices, size_t indices) {
    // The counts are totals, not amounts on top of what is already stored.
    vertices_.reserve(vertices);
    indices_.reserve(indices);
}

void MeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

Mesh MeshBuilder::Build(std::string name) {
    Mesh m(std::move(name));
    // Moves the lists out instead of copying, so the builder is empty afterwards and can start
    // another mesh. BuildShared() empties it in the same way.
    m.SetGeometry(std::move(vertices_), std::move(indices_));
    vertices_ = {};
    indices_ = {};
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::BuildShared(std::string name) { return std::make_shared<Mesh>(Build(std::move(name))); }

}  // namespace engine
