/*
 * Computes world values on demand by walking the parent chain; nothing is cached, so a change to a
 * local field shows at once in all descendants. Points go up through scale, rotation and offset,
 * and come back down in the reverse order. The hierarchy is held as a parent pointer and a child
 * list that must agree, so SetParent and Detach change both.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/DetMath.h"
#include "engine/core/GameObject.h"

namespace nuxa {
namespace {

// The early return keeps unrotated points exact, with no rounding from sine and cosine.
Vec3 Rotated(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = DetMath::Cos(r), s = DetMath::Sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// With scale 2, a z rotation of 90 and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2),
// then (5, 2) in the parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 inParent = Rotated(scaled, localEulerAngles.z) + localPosition;
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}

// Undoes the parents first, then this transform: (5, 2) from the example above goes back to (1,
// 0). An axis with scale 0 cannot be undone and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    Vec3 v = Rotated(inParent - localPosition, -localEulerAngles.z);
    auto safe = [](float value, float scale) { return scale == 0 ? 0.0f : value / scale; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}

// localPosition is already in the parent's space, so this transform's own scale and rotation play
// no part.
Vec3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Vec3 Transform::eulerAngles() const {
    Vec3 angles = localEulerAngles;
    for (Transform* p = parentTransform; p; p = p->parentTransform) angles.z += p->localEulerAngles.z;
    return angles;
}

// Under a parent turned by 30, a world z of 90 is stored as 60.
void Transform::SetEulerAngles(Vec3 world) {
    float parentZ = parentTransform ? parentTransform->eulerAngles().z : 0;
    localEulerAngles = {world.x, world.y, world.z - parentZ};
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parentTransform; p; p = p->parentTransform) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

void Transform::Detach() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        assert(false && "SetParent would make a cycle: a transform cannot become a child of its own child");
        return;
    }
    // World values must be read before Detach, while the old chain is still in place.
    Vec3 worldPos = position();
    Vec3 worldAngles = eulerAngles();
    Vec3 worldScale = lossyScale();
    Detach();
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldAngles);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // World scale 2 under a parent of scale 4 is stored as 0.5; a parent scale of 0 leaves the
        // world value undivided.
        auto safe = [](float value, float scale) { return scale == 0 ? value : value / scale; };
        localScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
    }
    owner->OnParentChanged();
}

// Takes the first live child of that name at each level and does not go back to try a later twin.
// An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->owner->IsAlive() && child->owner->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size is one too high once this transform is removed, and the clamp brings it to the end.
    if (parentTransform) SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace nuxa
