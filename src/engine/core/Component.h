#pragma once
// Base of every behaviour attached to a GameObject. The hooks run at fixed moments of
// Engine::Step (see engine/app/Engine.h for the frame order):
//   Awake, OnEnable      when added to an active object, or when its object becomes active
//   Start                step 3, once, on the first frame it is active and enabled (a component
//                        created during a frame starts on the next one)
//   FixedUpdate          step 4, every fixed step of game time (none while timeScale is 0)
//   OnTriggerEnter2D,
//   OnCollisionEnter2D   step 4, after the fixed update, once when an overlap begins
//   Update               step 5;  LateUpdate  step 8
//   OnDisable            when disabled or its object is hidden;  OnDestroy  step 10, once
// Routines and invokes belong to the component and end when its object is hidden or destroyed.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace nuxa {

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the class has none, so the tick's passes skip it after (an
    // override must not call them).
    virtual void FixedUpdate() { lacksHooks |= kLacksFixedUpdate; }
    virtual void Update() { lacksHooks |= kLacksUpdate; }
    virtual void LateUpdate() { lacksHooks |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}

    // Runs the routine at once up to its first wait.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls fn after `delay` seconds of game time (0: in this frame's scheduler step).
    void Invoke(std::function<void()> fn, float delay, std::string name = {});
    // Calls fn after `delay`, then every `period` seconds of game time.
    void InvokeRepeating(std::function<void()> fn, float delay, float period, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name = {}) const;

private:
    friend class GameObject;
    friend class SceneManager;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNow = false;     // OnEnable ran and OnDisable has not
    int64_t startableFrame = 0;  // Start may run from this frame on
    static constexpr uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;  // 1 << hook
    uint8_t lacksHooks = 0;
};

}  // namespace nuxa

// GameObject.h defines Component::GetComponent once both types are complete.
#include "engine/core/GameObject.h"
