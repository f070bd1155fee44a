#pragma once
// Scenes and the objects in them. Scenes are registered by name with a builder that creates
// their objects. LoadScene takes effect at the end of the frame: every object whose root is not
// marked DontDestroyOnLoad is destroyed, the builder runs (its objects Awake and OnEnable), then
// `sceneLoaded` fires; their Start runs on the next frame. Several loads in one frame: the last
// one wins. The SceneManager owns every GameObject; it is owned by the Engine.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace nuxa {

class Component;

class Scene {
public:
    std::string name;
    bool IsValid() const { return !name.empty(); }
    // Creates an object in this scene (the same as GameObject::Create while it is active).
    GameObject& CreateObject(std::string objectName, GameObject* parent = nullptr) const;
};

// Reports a LoadSceneAsync as done on a later frame, once the load has happened.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager() = default;
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    // Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // The load happens at the end of the next frame; the operation reports done after it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads now, outside the frame (start-up and tests).
    void LoadSceneImmediately(std::string_view name);

    const Scene& GetActiveScene() const { return activeScene; }
    std::string ActiveSceneName() const { return activeScene.name; }

    Event<Scene&> sceneLoaded;

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects.size(); }

    void Destroy(GameObject& object, double delay = 0);
    void Destroy(Component& component);
    // Destroys everything now, persistent objects too (engine shutdown).
    void DestroyAll();

    // Frame steps, called by Engine::Step.
    void RunStarts(int64_t frame);  // step 3
    void RunFixedUpdate();          // step 4
    void RunUpdate();               // step 5
    void RunLateUpdate();           // step 8
    void RunEndOfFrame();           // step 10: destroys, then the pending scene load

    // Called by GameObject and Component.
    void RegisterComponent(Component& component);
    void QueueStart(Component& component);

private:
    void MarkForDestroy(GameObject& object);
    void ProcessDestroys();
    void ApplyLoad(const std::string& name);
    template <typename Hook>
    void ForEachRunning(int hook, Hook call);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> ordered;  // every live component, in creation order
    // FixedUpdate, Update, LateUpdate: `ordered` less the components known to lack that hook.
    std::vector<Component*> hookLists[3];
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy;

    std::map<std::string, Builder, std::less<>> builders;
    Scene activeScene;
    std::string pendingLoad;
    std::string pendingAsyncLoad;
    bool asyncArmed = false;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOperations;
    bool needsCompaction = false;
};

}  // namespace nuxa
