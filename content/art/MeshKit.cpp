/*
 * Turns lists of points into meshes and gives meshes their final colouring. Lathe and Tube lay
 * rings of vertices into a Sheet, join neighbouring rings with two triangles per segment and close
 * open ends with fans; the Sheet corrects each triangle's winding from a rough outward direction,
 * so the loops need not track it. The index arithmetic relies on all rings being added, in order,
 * before a cap adds its centre. AddPanel appends to a builder the caller owns, while GradientY and
 * Facet edit an existing mesh's vertices in place.
 */
#include "content/art/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace content::art {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Collects triangles wound clockwise as seen from the side `outward` points to.
struct Sheet {
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vec3& p) {
        engine::Vertex v;
        v.position = p;
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // The corners may come in either order: swapping b and c reverses the winding when the normal
    // points away from `outward`. Only the sign of the dot product counts, so `outward` may be
    // approximate and need not be unit length.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const Vec3 &pa = vertices[a].position, &pb = vertices[b].position, &pc = vertices[c].position;
        Vec3 n = Mesh::FacetNormal(pa, pb, pc);
        // The length is compared squared, so a normal shorter than 1e-7 counts as zero; it would
        // have no reliable side to test below.
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate: a pole or a zero-radius end
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Moves both buffers out, so this is the last call on a Sheet.
    Mesh Build(std::string name) {
        Mesh m(std::move(name));
        m.SetGeometry(std::move(vertices), std::move(indices));
        return m;
    }
};

// Any unit vector at right angles to `d`.
Vec3 Perpendicular(const Vec3& d) {
    // The cross product shrinks toward zero when the two vectors are nearly parallel, so a steep
    // `d` is crossed with x instead of y: (0, 1, 0) gives (0, 0, -1).
    Vec3 other = std::abs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    return glm::normalize(glm::cross(d, other));
}

}  // namespace

Mat4 Trs(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    // The matrices apply right to left: a point is scaled along its own axes, then rotated, then
    // moved, so `position` is neither scaled nor turned.
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(engine::math::Euler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

Mesh Lathe(const std::vector<Vec2>& profile, int segments, float flattenZ) {
    Sheet s;
    segments = std::max(3, segments);
    const size_t rings = profile.size();
    if (rings < 2) return s.Build("Lathe");
    // First vertex index of ring r: with 8 segments, ring 2 starts at 16.
    auto ring = [&](size_t r) { return static_cast<std::uint32_t>(r * static_cast<size_t>(segments)); };
    for (const Vec2& p : profile)
        for (int k = 0; k < segments; ++k) {
            float a = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
            s.Add({p.x * std::cos(a), p.y, p.x * std::sin(a) * flattenZ});
        }
    // The solid lies inside the profile, so each band faces along the profile edge's normal:
    // outward for a wall, down for a ledge that widens going up, up for a shoulder that narrows.
    const float along = profile.back().y >= profile.front().y ? 1.0f : -1.0f;
    for (size_t r = 0; r + 1 < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // The last segment wraps to vertex 0, so a ring has no duplicate seam vertex.
            std::uint32_t k0 = static_cast<std::uint32_t>(k), k1 = static_cast<std::uint32_t>((k + 1) % segments);
            std::uint32_t a = ring(r) + k0, b = ring(r) + k1, c = ring(r + 1) + k1, d = ring(r + 1) + k0;
            float mid = kTwoPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
            // An ellipse's normal divides by the squashed axis where its points multiply by it,
            // hence `/ flattenZ`, which must not be zero.
            Vec3 radial = glm::normalize(Vec3(std::cos(mid), 0, std::sin(mid) / flattenZ));
            float dr = profile[r + 1].x - profile[r].x, dy = profile[r + 1].y - profile[r].y;
            // For a rising profile a vertical wall has dr = 0 and faces along `radial`; a flat
            // step from radius 1 to 0.5 has dy = 0 and gives (0, 0.5, 0), facing up. `along` flips
            // both parts for a profile listed from the top down.
            Vec3 out = radial * (dy * along) + Vec3(0, -dr * along, 0);
            s.Triangle(a, b, c, out);
            s.Triangle(a, c, d, out);
        }
    auto cap = [&](size_t r, float up) {
        // An end that tapers to the axis is already closed by its band, whose collapsed triangles
        // the Sheet drops.
        if (profile[r].x <= 1e-5f) return;
        std::uint32_t centre = s.Add({0, profile[r].y, 0});
        for (int k = 0; k < segments; ++k)
            s.Triangle(centre, ring(r) + static_cast<std::uint32_t>(k),
                       ring(r) + static_cast<std::uint32_t>((k + 1) % segments), {0, up, 0});
    };
    cap(0, -along);
    cap(rings - 1, along);
    return s.Build("Lathe");
}

Mesh Tube(const std::vector<Vec3>& points, const std::vector<float>& radii, int segments) {
    Sheet s;
    segments = std::max(3, segments);
    const size_t n = points.size();
    // Each point needs its own radius; a mismatch or a single point yields an empty mesh.
    if (n < 2 || radii.size() != n) return s.Build("Tube");
    // Frames carried along the curve so that the rings do not twist.
    Vec3 side = Perpendicular(glm::normalize(points[1] - points[0]));
    std::vector<Vec3> centres;
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, which tilts a ring halfway into
        // a bend; at the ends the clamped indices leave just the end segment. The two points used
        // must differ, or there is nothing to normalise.
        Vec3 dir = glm::normalize(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
        // Takes the last ring's `side` and removes its part along the new direction, so it turns
        // only as far as the curve forces it to.
        side = glm::normalize(side - dir * glm::dot(side, dir));
        Vec3 up = glm::cross(dir, side);
        for (int k = 0; k < segments; ++k) {
            float a = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
            s.Add(points[i] + (side * std::cos(a) + up * std::sin(a)) * radii[i]);
        }
        centres.push_back(points[i]);
    }
    auto at = [&](size_t i, int k) {
        return static_cast<std::uint32_t>(i * static_cast<size_t>(segments) + static_cast<size_t>(k % segments));
    };
    for (size_t i = 0; i + 1 < n; ++i)
        for (int k = 0; k < segments; ++k) {
            std::uint32_t a = at(i, k), b = at(i, k + 1), c = at(i + 1, k + 1), d = at(i + 1, k);
            Vec3 mid = (s.vertices[a].position + s.vertices[c].position) * 0.5f;
            // Points from the middle of the axis segment to the middle of the quad, which serves
            // both of its triangles.
            Vec3 out = mid - (centres[i] + centres[i + 1]) * 0.5f;
            s.Triangle(a, b, c, out);
            s.Triangle(a, c, d, out);
        }
    auto cap = [&](size_t i, const Vec3& outward) {
        if (radii[i] <= 1e-5f) return;
        std::uint32_t centre = s.Add(points[i]);
        for (int k = 0; k < segments; ++k) s.Triangle(centre, at(i, k), at(i, k + 1), outward);
    };
    cap(0, points[0] - points[1]);
    cap(n - 1, points[n - 1] - points[n - 2]);
    return s.Build("Tube");
}

void AddPanel(MeshBuilder& builder, const std::vector<Vec3>& corners, const Color& color) {
    auto vertex = [&](const Vec3& p) {
        engine::Vertex v;
        v.position = p;
        v.color = color;
        return v;
    };
    // Four corners give k = 1 and 2, so two triangles, each added again in reverse for the back.
    // The fan suits convex outlines; fewer than three corners add nothing.
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        builder.AddTriangle(vertex(corners[0]), vertex(corners[k]), vertex(corners[k + 1]));
        builder.AddTriangle(vertex(corners[0]), vertex(corners[k + 1]), vertex(corners[k]));
    }
}

void GradientY(Mesh& mesh, float y0, float y1, const Color& bottom, const Color& top) {
    mesh.Edit([&](std::vector<engine::Vertex>& vertices, std::vector<std::uint32_t>&) {
        for (auto& v : vertices) {
            // With y0 = 0 and y1 = 2, a vertex at 0.5 gets t = 0.25. An empty or reversed range
            // takes `top` throughout and avoids dividing by zero.
            float t = y1 > y0 ? std::clamp((v.position.y - y0) / (y1 - y0), 0.0f, 1.0f) : 1.0f;
            Color c = engine::math::Lerp(bottom, top, t);
            // Multiplies into the colour already there, so earlier paint shows through and
            // repeated gradients accumulate.
            v.color = {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
        }
    });
}

void Facet(Mesh& mesh, float jitter) {
    // Must come first: a vertex shared by several facets would be brightened once for each of them
    // below.
    mesh.FlatShade();
    if (jitter <= 0) return;
    mesh.Edit([&](std::vector<engine::Vertex>& vertices, std::vector<std::uint32_t>& indices) {
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            // A small integer hash of the facet's index: the same pattern every run.
            std::uint32_t h = static_cast<std::uint32_t>(t / 3) * 2654435761u;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            // The low 16 bits map to -1..1, so a jitter of 0.03 gives factors from 0.97 to 1.03;
            // facet 0 hashes to 0 and gets 0.97. One factor for all three channels keeps the hue
            // until a channel reaches the cap of 1.
            float k = 1 + jitter * (static_cast<float>(h & 0xFFFF) / 32767.5f - 1);
            for (size_t c = 0; c < 3; ++c) {
                Color& col = vertices[indices[t + c]].color;
                col = {std::min(1.0f, col.r * k), std::min(1.0f, col.g * k), std::min(1.0f, col.b * k), col.a};
            }
        }
    });
}

std::shared_ptr<Mesh> Finish(MeshBuilder& builder, std::string name, float jitter) {
    auto mesh = std::make_shared<Mesh>(builder.Build(std::move(name)));
    Facet(*mesh, jitter);
    return mesh;
}

}  // namespace content::art
