/*
 * Runs component hooks as their object's active state changes. AttachComponent stores and
 * registers a component, then activates it if the object is active. SetActive and a parent change
 * both lead to RefreshActive, which works out the effective state, runs the hooks of this object's
 * components and then descends to the children. Hooks may change the same state midway, so flags
 * are set before a hook is called.
 */
#include "engine/core/GameObject.h"

#include "engine/app/Engine.h"
#include "engine/core/Component.h"

namespace nuxa {

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().Scenes().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Engine::Current().Scenes().Find(nameOrPath);
}

namespace {

GameObject* SearchTag(GameObject& object, std::string_view tag) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.CompareTag(tag)) return &object;
    for (Transform* child : object.transform().Children()) {
        if (GameObject* found = SearchTag(child->gameObject(), tag)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* root : engine->Scenes().RootObjects()) {
        if (GameObject* found = SearchTag(*root, tag)) return found;
    }
    return nullptr;
}

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    // A remembered "none" has no life to expire, so without this GetComponent could keep missing
    // the new component.
    lookups.clear();
    ++componentGeneration;
    Engine::Current().Scenes().RegisterComponent(c);
    if (activeInHierarchy()) Activate(c);
}

void GameObject::Activate(Component& c) {
    if (!c.IsAlive()) return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        // Awake may hide or destroy its own object; awoken stays set, so a later activation goes
        // straight to OnEnable.
        if (!activeInHierarchy() || !c.IsAlive()) return;
    }
    // A component added by a hook during RefreshActive's loop is activated by AttachComponent and
    // met again by the loop; enabledNow makes the second pass do nothing.
    if (c.isEnabled && !c.enabledNow) {
        c.enabledNow = true;
        c.OnEnable();
        Engine::Current().Scenes().QueueStart(c);
    }
}

void GameObject::Deactivate(Component& c) {
    if (c.enabledNow) {
        c.enabledNow = false;
        c.OnDisable();
    }
    // Outside the test because SetEnabled(false) leaves routines running, so a disabled component
    // may still have some to stop.
    Engine::Current().Routines().StopAll(c);
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    isActiveSelf = value;
    RefreshActive();
}

void GameObject::OnParentChanged() {
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = transformData.parent();
    // Reads the parent's stored flag, so a parent must be updated before its children. With the
    // parent hidden, a child whose own flag is true still gets false.
    bool now = isActiveSelf && (!parent || parent->gameObject().isActiveInHierarchy);
    if (now != isActiveInHierarchy) {
        isActiveInHierarchy = now;
        if (IsAlive()) {
            // Index loops: a hook may add components to this object.
            for (size_t i = 0; i < components.size(); ++i) {
                if (now) {
                    Activate(*components[i]);
                } else {
                    Deactivate(*components[i]);
                }
                // The nested call has already brought the components and children to the newer
                // state.
                if (isActiveInHierarchy != now) return;  // a hook flipped the state again
            }
        }
    }
    for (size_t i = 0; i < transformData.Children().size(); ++i) {
        transformData.Children()[i]->gameObject().RefreshActive();
    }
}

void Destroy(GameObject* object, float delay) {
    if (object) Engine::Current().Scenes().Destroy(*object, delay);
}

void Destroy(Component* component) {
    if (component) Engine::Current().Scenes().Destroy(*component);
}

void DontDestroyOnLoad(GameObject& object) {
    // Only the root is marked: IsPersistent on a child still reads its own flag.
    object.transform().root().gameObject().persistent = true;
}

}  // namespace nuxa
