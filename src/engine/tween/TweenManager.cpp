/*
 * Keeps a list of tweens and moves them forward once per OnTweens call, by the time that has
 * passed on the clock they follow. Tweens killed along the way are only marked, then removed
 * together at the end of the step. Register reaches the list through the static current pointer,
 * so a manager has to exist before tweens are made.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace nuxa {

TweenManager::TweenManager() : lastGameTime(Time::timeExact), lastUnscaledTime(Time::unscaledTimeExact) {
    assert(!current && "one TweenManager per engine: add it once");
    current = this;
}

TweenManager::~TweenManager() {
    if (current == this) current = nullptr;
}

void TweenManager::Register(const std::shared_ptr<Tween>& tween) {
    assert(current && "no TweenManager: add it to the engine (engine.AddSystem<TweenManager>())");
    tween->createdFrame = Time::frameCount;
    if (current) current->tweens.push_back(tween);
}

void TweenManager::OnTweens() {
    // A clock that was set back gives a step of 0, not a negative one.
    const double gameDt = std::max(0.0, Time::timeExact - lastGameTime);
    const double unscaledDt = std::max(0.0, Time::unscaledTimeExact - lastUnscaledTime);
    lastGameTime = Time::timeExact;
    lastUnscaledTime = Time::unscaledTimeExact;
    const int64_t frame = Time::frameCount;

    // Callbacks may add tweens: index loop, and the new ones wait for the next frame anyway.
    for (size_t i = 0; i < tweens.size(); ++i) {
        // Holds its own reference, because a callback in GoTo may add a tween and make the vector
        // reallocate.
        std::shared_ptr<Tween> tween = tweens[i];
        if (tween->killed || tween->nested || tween->createdFrame >= frame) continue;
        // Checked before the paused test, so a paused tween whose target is gone is dropped too.
        if (!tween->TargetsAlive()) {
            tween->Kill();
            continue;
        }
        if (tween->paused || tween->finished) continue;
        tween->GoTo(tween->time + (tween->unscaled ? unscaledDt : gameDt));
        if (tween->finished && tween->autoKill) tween->killed = true;
    }
    // Nested tweens leave this list because their sequence steps them. Erasing after the loop
    // keeps its indexes valid.
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return t->killed || t->nested; });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const std::shared_ptr<Tween>& t) {
        return !t->killed && !t->nested;
    }));
}

int TweenManager::KillTweensOf(const Object& object) {
    int count = 0;
    for (auto& tween : tweens) {
        if (tween->killed || tween->nested) continue;
        if (tween->target == object.Life() || tween->link == object.Life()) {
            tween->Kill();
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll() {
    int count = 0;
    for (auto& tween : tweens) {
        if (tween->killed || tween->nested) continue;
        tween->Kill();
        ++count;
    }
    return count;
}

}  // namespace nuxa
