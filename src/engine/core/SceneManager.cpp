/*
 * Keeps the owning list of scene objects plus raw-pointer lists of their components, and drives
 * both through a frame. Requests to destroy or load are mostly just recorded: an object is marked
 * dead at once, but its hooks, unlinking and freeing wait for ProcessDestroys, so the raw pointers
 * stay valid while a frame step walks its list. New components enter through RegisterComponent and
 * QueueStart, get Start from RunStarts, and only then are reached by ForEachRunning. RunEndOfFrame
 * settles what is left in order: due delayed destroys, queued destroys, then at most one scene
 * load.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace nuxa {

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) const {
    return Engine::Current().Scenes().CreateObject(std::move(objectName), parent);
}

// Runs the OnDisable and OnDestroy hooks of whatever is left, and that path uses
// Engine::Current().Routines(), so the engine and its routines must still be usable at this point.
SceneManager::~SceneManager() {
    DestroyAll();
}

void SceneManager::Register(std::string name, Builder builder) {
    builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders.find(name) != builders.end();
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("SCENES: no scene named " + std::string(name));
        return;
    }
    pendingLoad = std::string(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("SCENES: no scene named " + std::string(name));
        return operation;  // never completes, like a load of a missing scene
    }
    pendingAsyncLoad = std::string(name);
    // Each request restarts the two-step wait. Called during frame 10, the end of frame 10 arms
    // the load and the end of frame 11 performs it.
    asyncArmed = false;
    asyncOperations.push_back(operation);
    return operation;
}

void SceneManager::LoadSceneImmediately(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("SCENES: no scene named " + std::string(name));
        return;
    }
    ApplyLoad(std::string(name));
}

GameObject& SceneManager::CreateObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject& object = *objects.back();
    // False keeps the local values, so a new object sits at its parent's origin instead of holding
    // its place in the world.
    if (parent) object.transform().SetParent(&parent->transform(), false);
    return object;
}

// The first name may match an object at any depth, not just a root; the rest of the path is
// followed through its children. If one match lacks the rest, or it is inactive there, the search
// moves on to the next object with that first name.
GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& object : objects) {
        if (!object->activeInHierarchy() || object->name != first) continue;
        if (slash == std::string_view::npos) return object.get();
        Transform* found = object->transform().Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> SceneManager::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        // Objects marked dead stay in the list until ProcessDestroys frees them, so they are
        // filtered out here.
        if (object->IsAlive() && !object->transform().parent()) roots.push_back(object.get());
    }
    return roots;
}

void SceneManager::RegisterComponent(Component& component) {
    ordered.push_back(&component);
    for (int hook = 0; hook < 3; ++hook) {
        if (!(component.lacksHooks & (1u << hook))) hookLists[hook].push_back(&component);
    }
}

// A component queued in frame 7 gets startableFrame 8, so RunStarts passes over it until it is
// called with frame 8 or later.
void SceneManager::QueueStart(Component& component) {
    if (component.started) return;
    component.startableFrame = Time::frameCount + 1;
    pendingStart.push_back(&component);
}

void SceneManager::RunStarts(int64_t frame) {
    std::vector<Component*> waiting;
    // Start may enable more components; those join the list and start on a later frame.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (c->started || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        if (c->startableFrame > frame) {
            waiting.push_back(c);
            continue;
        }
        // Set before the call, so that a QueueStart for this component from inside its own Start
        // returns early.
        c->started = true;
        c->Start();
    }
    // A component can be queued more than once while it waits. Sorting puts equal pointers side by
    // side, which std::unique needs to drop the repeats.
    std::sort(waiting.begin(), waiting.end());
    waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
    pendingStart = std::move(waiting);
}

template <typename Hook>
void SceneManager::ForEachRunning(int hook, Hook call) {
    // Each hook walks only the components not yet known to lack it, in creation order. Components
    // added during the pass are not visited: they have not started yet.
    std::vector<Component*>& list = hookLists[hook];
    const uint8_t lacks = static_cast<uint8_t>(1u << hook);
    bool found = false;
    // The count is fixed up front and the list is read by index, because a hook that adds
    // components can grow the vector and would invalidate iterators.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->lacksHooks & lacks) {
            found = true;
        } else if (c->started && c->enabledNow && c->IsAlive() && c->owner->activeInHierarchy()) {
            call(*c);
        }
    }
    // Removal waits until the loop is over, since erasing inside it would shift entries and skip
    // some.
    if (found) std::erase_if(list, [lacks](const Component* c) { return (c->lacksHooks & lacks) != 0; });
}

void SceneManager::RunFixedUpdate() {
    ForEachRunning(0, [](Component& c) { c.FixedUpdate(); });
}
void SceneManager::RunUpdate() {
    ForEachRunning(1, [](Component& c) { c.Update(); });
}
void SceneManager::RunLateUpdate() {
    ForEachRunning(2, [](Component& c) { c.LateUpdate(); });
}

// Kills the whole subtree at once, so every Ref to these objects and their components reads null
// right away, though the memory lives on until ProcessDestroys.
void SceneManager::MarkForDestroy(GameObject& object) {
    if (object.markedForDestroy) return;
    object.markedForDestroy = true;
    object.MarkDead();
    for (auto& c : object.components) c->MarkDead();
    ++object.componentGeneration;
    for (Transform* child : object.transform().Children()) MarkForDestroy(child->gameObject());
}

void SceneManager::Destroy(GameObject& object, double delay) {
    if (object.markedForDestroy) return;
    if (delay > 0) {
        // Held as a Ref, so if the object is destroyed earlier by other means the entry reads null
        // and is dropped.
        delayedDestroy.push_back({Ref<GameObject>(object), Time::timeExact + delay});
        return;
    }
    MarkForDestroy(object);
    // Only the top object is queued; ProcessDestroys collects its descendants itself.
    pendingDestroy.push_back(&object);
}

void SceneManager::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    component.MarkDead();
    ++component.owner->componentGeneration;
    pendingComponentDestroy.push_back(&component);
}

void SceneManager::ProcessDestroys() {
    // OnDestroy may destroy more objects: keep going until nothing is pending.
    while (!pendingDestroy.empty() || !pendingComponentDestroy.empty()) {
        // The queues are swapped into locals, so hooks can queue further destroys without
        // disturbing this batch; those are taken by the next round of the loop.
        std::vector<Component*> components;
        components.swap(pendingComponentDestroy);
        std::vector<GameObject*> roots;
        roots.swap(pendingDestroy);
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                doomed.push_back(o);
                for (Transform* child : o->transform().Children()) stack.push_back(&child->gameObject());
            }
        }
        // Each flag is cleared before its hook runs, so finishing a component twice fires the
        // hooks once. That happens when a component is destroyed on its own and its object in the
        // same batch. One that never awoke gets no OnDestroy.
        auto finish = [](Component& c) {
            if (c.enabledNow) {
                c.enabledNow = false;
                c.OnDisable();
            }
            if (c.awoken) {
                c.awoken = false;
                c.OnDestroy();
            }
            Engine::Current().Routines().StopAll(c);
        };
        for (Component* c : components) finish(*c);
        for (GameObject* o : doomed) {
            for (size_t i = 0; i < o->components.size(); ++i) finish(*o->components[i]);
        }
        // The raw-pointer lists must drop these components before anything is freed, or the next
        // frame step would read freed memory.
        std::vector<const Component*> gone(components.begin(), components.end());
        for (GameObject* o : doomed) {
            for (auto& c : o->components) gone.push_back(c.get());
        }
        std::sort(gone.begin(), gone.end());
        auto isGone = [&](const Component* c) { return std::binary_search(gone.begin(), gone.end(), c); };
        std::erase_if(ordered, isGone);
        for (auto& list : hookLists) std::erase_if(list, isGone);
        std::erase_if(pendingStart, isGone);
        for (Component* c : components) {
            auto& list = c->owner->components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Takes each destroyed root out of the child list of a parent that may survive.
        for (GameObject* root : roots) root->transform().Detach();
        for (GameObject* o : doomed) {
            // Objects are freed in list order, not tree order, so the links between them are cut
            // first.
            o->transform().children.clear();
            o->transform().parentTransform = nullptr;
        }
        // Sorted for the binary search. An object queued before its parent is listed twice, which
        // does no harm here.
        std::sort(doomed.begin(), doomed.end());
        std::erase_if(objects, [&](const std::unique_ptr<GameObject>& o) {
            return std::binary_search(doomed.begin(), doomed.end(), o.get());
        });
    }
}

// Expects a registered name, which the callers check: builders[name] would otherwise insert an
// empty builder, and calling it throws. The old objects are fully gone before the builder runs,
// and their OnDestroy still sees the old scene name.
void SceneManager::ApplyLoad(const std::string& name) {
    for (GameObject* root : RootObjects()) {
        if (!root->persistent) Destroy(*root);
    }
    ProcessDestroys();
    activeScene.name = name;
    builders[name](activeScene);
    sceneLoaded.Invoke(activeScene);
}

void SceneManager::RunEndOfFrame() {
    for (auto& d : delayedDestroy) {
        // The small tolerance lets a delay that ends on this frame count despite rounding in the
        // summed time.
        if (d.object && Time::timeExact >= d.at - Time::kEpsilon) {
            Destroy(*d.object);
            d.object.Reset();
        }
    }
    std::erase_if(delayedDestroy, [](const DelayedDestroy& d) { return !d.object; });
    ProcessDestroys();

    if (!pendingAsyncLoad.empty()) {
        if (!asyncArmed) {
            asyncArmed = true;  // the load happens at the end of the next frame
        } else {
            pendingLoad = pendingAsyncLoad;
            pendingAsyncLoad.clear();
            asyncArmed = false;
        }
    }
    if (!pendingLoad.empty()) {
        // Taken out and cleared before the load, so a LoadScene called by the builder or a
        // sceneLoaded listener is kept for the end of the next frame.
        std::string name = std::move(pendingLoad);
        pendingLoad.clear();
        ApplyLoad(name);
        for (auto& op : asyncOperations) {
            op->isDone = true;
            op->progress = 1;
        }
        asyncOperations.clear();
    }
}

void SceneManager::DestroyAll() {
    for (GameObject* root : RootObjects()) Destroy(*root);
    ProcessDestroys();
    // Frees what OnDestroy hooks may have created during the teardown; those objects get no hooks
    // of their own.
    objects.clear();
    ordered.clear();
    for (auto& list : hookLists) list.clear();
    pendingStart.clear();
}

}  // namespace nuxa
