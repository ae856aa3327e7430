#pragma once
// Axis-aligned boxes: mesh bounds in the mesh's own space, renderer bounds in world space.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size on each axis

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    bool Contains(const Vec3& point, float tolerance = 1e-4f) const {
        Vec3 d = glm::abs(point - center) - extents;
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    }
    bool Intersects(const Bounds& other) const {
        Vec3 d = glm::abs(other.center - center) - (extents + other.extents);
        return d.x <= 0 && d.y <= 0 && d.z <= 0;
    }
    // The box around this box once `m` has moved, turned and scaled it.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1));
        Vec3 e{0, 0, 0};
        for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * extents[col];
        return {c, e};
    }
};

}  // namespace engine
