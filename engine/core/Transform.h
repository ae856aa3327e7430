#pragma once
// Placement of a GameObject: local position, rotation and scale under an optional parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform : public Object {
public:
    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 right() const { return rotation() * math::Right(); }
    Vec3 up() const { return rotation() * math::Up(); }
    void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f)); }

    const Mat4& localToWorldMatrix() const;
    // For mirrors that copy placements elsewhere: the matrix is up to date and has not been
    // recomputed since worldRevision() read `revision`, so it is the very matrix read then.
    std::uint32_t worldRevision() const { return worldRevision_; }
    bool worldUnchangedSince(std::uint32_t revision) const { return !worldDirty_ && worldRevision_ == revision; }
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world placement; otherwise its local
    // values are kept and it moves with the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // throws when out of range
    // Descendant by a path of names separated by "/", e.g. "UIManagerCanvas/Normal".
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    const std::vector<Transform*>& children() const { return children_; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Translate(const Vec3& delta, const Transform* relativeTo);
    void Rotate(const Vec3& euler, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPosition, const Vec3& worldUp = math::Up());
    void LookAt(const Transform& target, const Vec3& worldUp = math::Up()) {
        LookAt(target.position(), worldUp);
    }

    // Set whenever this transform or an ancestor moves; whoever mirrors placements clears it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject* owner);
    void MarkDirty();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable std::uint32_t worldRevision_ = 0;  // how many times world_ was computed
};

}  // namespace engine
