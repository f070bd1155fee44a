#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// The world transform is 2D: only the z rotation turns children; x/y rotations are kept for
// animations that read them but do not affect world positions. Children keep their sibling
// order (the UI draws and hit-tests in that order).
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nuxa {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition{};
    Vec3 localEulerAngles{};  // degrees
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 eulerAngles() const;  // z is the sum of the chain; x and y are local
    void SetEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDelta) { localEulerAngles += eulerDelta; }

    // Maps a point from this transform's local space to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parentTransform; }
    // worldPositionStays keeps the world position (and z rotation) across the change.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const { return *children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    // Child by name, or by a path of names ("Panel/Buttons/Ok"); null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform& root();
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class SceneManager;
    void Detach();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
};

}  // namespace nuxa
