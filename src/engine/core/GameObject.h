#pragma once
// A named object in the scene with a Transform and components. Objects are owned by the
// SceneManager; code keeps Ref<GameObject> (or Ref<SomeComponent>), never raw pointers in fields.
// Destroy marks an object and its children (every Ref to them reads null from then on) and frees
// them at the end of the frame.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace nuxa {

class Component;
class Scene;

class GameObject : public Object {
public:
    // Creates an object in the running engine's scene (active, at the parent's origin).
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    // The first active object with this name, or a path of names from a root ("Canvas/Menu/Play").
    static GameObject* Find(std::string_view nameOrPath);
    // The first active object with this tag, searching each root and then its children in
    // order; null when there is none (or no engine is running).
    static GameObject* FindWithTag(std::string_view tag);

    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transformData; }
    const Transform& transform() const { return transformData; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy && IsAlive(); }
    void SetActive(bool value);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->lacksHooks = LackedHooks<T>();
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    // The first live component of type T (or derived from it). Answers are remembered per type
    // until a component is added or the one found dies: the UI asks every element for several
    // types every frame, and a dynamic_cast per component and question is what that costs.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const Lookup& l : lookups) {
            if (l.key != key) continue;
            if (!l.found) return nullptr;
            if (l.life->alive) return static_cast<T*>(l.found);
            break;
        }
        for (const auto& c : components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                Remember(key, t, c->Life());
                return t;
            }
        }
        Remember(key, nullptr, nullptr);
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy()) {
            if (T* own = GetComponent<T>()) return own;
        }
        for (Transform* child : transformData.Children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transformData; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Changes whenever a component is added or destroyed: answers remembered by type stay good
    // until then.
    uint64_t ComponentGeneration() const { return componentGeneration; }

    bool IsPersistent() const { return persistent; }

    // Called by Transform when the parent changes (the active state may change with it).
    void OnParentChanged();

private:
    // The per-tick hooks no class from Component down to T declares: known from the type, the
    // passes never visit such a component for them, even while it waits inactive, unstarted.
    template <typename T>
    static constexpr uint8_t LackedHooks() {
        using Hook = void (Component::*)();
        uint8_t lacks = 0;
        if constexpr (requires { { &T::FixedUpdate } -> std::same_as<Hook>; }) lacks |= Component::kLacksFixedUpdate;
        if constexpr (requires { { &T::Update } -> std::same_as<Hook>; }) lacks |= Component::kLacksUpdate;
        if constexpr (requires { { &T::LateUpdate } -> std::same_as<Hook>; }) lacks |= Component::kLacksLateUpdate;
        return lacks;
    }
    friend class SceneManager;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject& object);
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        for (Transform* child : transformData.Children()) {
            child->gameObject().CollectInChildren<T>(found, includeInactive);
        }
    }
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActive();
    void Activate(Component& c);
    void Deactivate(Component& c);

    struct Lookup {
        const std::type_info* key;
        void* found;                     // the component as a T*, or null: none
        std::shared_ptr<Liveness> life;  // the found component's
    };
    void Remember(const std::type_info* key, void* found, std::shared_ptr<Liveness> life) const {
        for (Lookup& l : lookups) {
            if (l.key == key) {
                l.found = found;
                l.life = std::move(life);
                return;
            }
        }
        lookups.push_back({key, found, std::move(life)});
    }

    Transform transformData{*this};
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<Lookup> lookups;
    uint64_t componentGeneration = 1;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = true;
    bool persistent = false;
    bool markedForDestroy = false;
};

// Destroys at the end of this frame (or after `delay` seconds of game time).
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
// Keeps the object's whole root across scene loads.
void DontDestroyOnLoad(GameObject& object);

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace nuxa
