/*
 * Answers a component's questions from its owner and hands its timed work to the running engine's
 * scheduler, with the component itself as the key. SetEnabled is the one method here that runs
 * hooks. It shares enabledNow with GameObject's Activate and Deactivate, so OnEnable and OnDisable
 * alternate whichever side makes the change. The owner is set when the component is attached,
 * after its constructor, so a constructor must not call these methods.
 */
#include "engine/core/Component.h"

#include "engine/app/Engine.h"

namespace nuxa {

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name; }
const std::string& Component::tag() const { return owner->tag; }
bool Component::CompareTag(std::string_view t) const { return owner->tag == t; }

bool Component::isActiveAndEnabled() const { return enabledNow && IsAlive() && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // The wish is already stored in isEnabled, so a component disabled while hidden gets no
    // OnEnable when Activate reaches it later.
    if (!owner || !owner->activeInHierarchy() || !awoken || !IsAlive()) return;
    if (value && !enabledNow) {
        enabledNow = true;
        OnEnable();
        Engine::Current().Scenes().QueueStart(*this);
    } else if (!value && enabledNow) {
        enabledNow = false;
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    // A hidden object cannot run routines, as in any component engine.
    if (!owner->activeInHierarchy()) return 0;
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    // StartCoroutine gives 0 for a hidden object, so its result can be passed here unchecked.
    if (id) Engine::Current().Routines().Stop(id);
}

void Component::StopAllCoroutines() {
    // Only the routines: invokes are cancelled by CancelInvoke.
    Engine::Current().Routines().StopRoutines(*this);
}

void Component::Invoke(std::function<void()> fn, float delay, std::string name) {
    if (!owner->activeInHierarchy()) return;
    Engine::Current().Routines().Invoke(*this, std::move(fn), delay, -1, std::move(name));
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period, std::string name) {
    if (!owner->activeInHierarchy()) return;
    // Invoke marks a single call with period -1, so a negative period is raised to 0.
    Engine::Current().Routines().Invoke(*this, std::move(fn), delay, std::max(0.0f, period), std::move(name));
}

void Component::CancelInvoke() { Engine::Current().Routines().CancelInvoke(*this); }
void Component::CancelInvoke(const std::string& name) { Engine::Current().Routines().CancelInvoke(*this, name); }
bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().Routines().IsInvoking(*this, name);
}

}  // namespace nuxa
