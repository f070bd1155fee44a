/*
 * Passes the kill and count calls on to the current TweenManager and answers 0 when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"

namespace nuxa {

int Tweens::Kill(const Object& target) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillTweensOf(target) : 0;
}

int Tweens::Kill(const Transform& target) {
    // The Transform shortcuts record the GameObject's life as their target, so that is what must
    // be matched.
    return Kill(target.gameObject());
}

int Tweens::KillAll() {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillAll() : 0;
}

int Tweens::ActiveCount() {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace nuxa
