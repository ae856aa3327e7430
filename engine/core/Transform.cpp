/*
 * Stores each placement as local values and derives world values on demand, caching only the world
 * matrix. Setters write local values and mark the subtree dirty; the next localToWorldMatrix call
 * recomputes the matrix, parents first. World setters convert into the parent's space and go
 * through the local setters. Parent and child links are changed together, so each child is listed
 * by the parent it points to.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {

Transform::Transform(GameObject* owner) : Object(owner->name()), owner_(owner) {
    ShareLifetime(owner->lifetime());
}

void Transform::MarkDirty() {
    hasChanged = true;
    // A transform's matrix is only cleaned together with its parent's, so below a dirty
    // transform everything is dirty already: a pose that turns bone after bone down a chain
    // walks each subtree once, not once per bone above it.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Setting what a transform already holds changes nothing, so it dirties nothing: a pose
// re-applied every frame only touches the bones that moved, and their subtrees stay clean.
void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalised before the comparison, since the stored rotation is a unit one; a scaled copy of
    // the same rotation then counts as no change, up to rounding.
    const Quat unit = glm::normalize(q);
    if (unit == localRotation_) return;
    localRotation_ = unit;
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // Asking the parent first also cleans it, so a clean transform never sits under a dirty
        // one. MarkDirty's early return relies on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
        ++worldRevision_;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    // Built from the local rotations rather than taken from the matrix, whose columns also carry
    // scale.
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies scales axis by axis and ignores the rotations between them: a local x scale of 3
// under a parent's 2 gives 6, even if the parent is turned.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}
// The w of 0 drops the translation while rotation and scale still apply; TransformDirection
// applies the rotation alone.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Checked before anything is changed, so a refused call leaves the hierarchy as it was. A
    // cycle would make the walks up the parents endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this)))
        throw std::invalid_argument("cannot parent " + name() + " under its own descendant");
    // The world placement must be read while the old parent is still attached. Reading it also
    // cleans this matrix, so the MarkDirty below really walks the subtree.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    NoteStructureChange();
    if (worldPositionStays) {
        // The fields are written directly because the single MarkDirty below covers all three.
        localPosition_ = newParent ? Vec3(glm::inverse(newParent->localToWorldMatrix()) * Vec4(worldPos, 1))
                                   : worldPos;
        localRotation_ = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * worldRot) : worldRot;
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis the parent
        // flattens to 0 cannot be restored, so it gets 0 instead of a division by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even when the local values are kept, because a different parent gives a different
    // world matrix.
    MarkDirty();
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range under " + name());
    return children_[static_cast<size_t>(index)];
}

// Takes one name per step, so "A/B" looks for A among the children and then for B under it. The
// first child with a matching name is followed and later namesakes are not tried. An empty path
// returns this transform, and inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself; SetParent and other callers get true when both are the
// same.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index means the final place: with 3 siblings, 5 becomes 2,
    // the last slot.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    NoteStructureChange();
}

void Transform::SetAsLastSibling() {
    // The count is one past the last slot, and SetSiblingIndex clamps it back.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Translate(const Vec3& delta, const Transform* relativeTo) {
    SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    // A turn about the object's own axes multiplies on the right of the local rotation; a turn
    // about world axes multiplies on the left of the world rotation.
    Quat r = math::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
    else
        SetRotation(math::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = math::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: at (2,0,0) around (1,0,0), half a
    // turn about y takes the offset (1,0,0) to (-1,0,0), so the object lands at the origin.
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& worldPosition, const Vec3& worldUp) {
    Vec3 dir = worldPosition - position();
    // A target at almost the same place gives no direction, so the rotation is kept.
    if (glm::length(dir) < math::kEpsilon) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

}  // namespace engine
