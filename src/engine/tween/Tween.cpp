/*
 * Turns a position in seconds into rendered cycles, loop counts and callbacks. GoTo does the work:
 * it takes off the delay, calls Begin the first time, then renders each cycle the step passes
 * through. Setters store options and return the tween for chaining. Restart and Kill raise the
 * generation counter, so that a GoTo in progress can stop when a callback has changed the tween
 * under it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace nuxa {

std::shared_ptr<Tween> Tween::SetEase(Ease value) {
    ease = value;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(int count, LoopType type) {
    // Zero plays once and anything below -1 plays forever, as the game's callers expect.
    loops = count == 0 ? 1 : std::max(count, -1);
    loopType = type;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    delay = std::max(0.0f, seconds);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool unscaledTime) {
    unscaled = unscaledTime;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetAutoKill(bool value) {
    autoKill = value;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetRelative(bool) {
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLink(GameObject& object) {
    link = object.Life();
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStart(Callback fn) {
    onStart = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(Callback fn) {
    onUpdate = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStepComplete(Callback fn) {
    onStepComplete = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnComplete(Callback fn) {
    onComplete = std::move(fn);
    return shared_from_this();
}

void Tween::Pause() {
    paused = true;
}

void Tween::Play() {
    paused = false;
}

void Tween::Restart() {
    if (killed) return;
    ++generation;
    ResetProgress();
    // Before Begin has run there is no start value to return to. The begun flag stays set, so a
    // restart does not call Begin or onStart again.
    if (begun && TargetsAlive()) Rewind();
    paused = false;
}

void Tween::Complete() {
    if (killed || finished) return;
    if (!TargetsAlive()) {
        Kill();
        return;
    }
    // This also makes TotalSeconds finite: with 3 cycles done, loops becomes 4 and GoTo runs to
    // the end of the fourth.
    if (loops < 0) loops = completedLoops + 1;  // ends with the cycle it is in
    const unsigned seen = generation;
    paused = false;
    GoTo(TotalSeconds());
    if (Interrupted(seen)) return;
    if (!nested && autoKill) killed = true;
}

void Tween::Kill(bool complete) {
    if (killed) return;
    if (complete) Complete();
    killed = true;
    ++generation;
}

float Tween::Duration() const {
    return static_cast<float>(TotalSeconds());
}

bool Tween::TargetsAlive() const {
    return (!target || target->alive) && (!link || link->alive);
}

double Tween::TotalSeconds() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: a delay of 0.5 with three cycles of 2 s gives 6.5.
    return delay + CycleSeconds() * loops;
}

void Tween::ResetProgress() {
    time = 0;
    completedLoops = 0;
    finished = false;
    ResetCycle();
}

void Tween::GoTo(double seconds) {
    if (killed || finished) return;
    const unsigned seen = generation;
    time = std::clamp(seconds, 0.0, TotalSeconds());
    const double local = time - delay;
    // Still in the delay, so Begin waits until the delay has passed.
    if (local < -Time::kEpsilon) return;
    if (!begun) {
        begun = true;
        Begin();
        if (onStart) onStart();
        if (Interrupted(seen)) return;
    }
    const double cycle = CycleSeconds();
    while (true) {
        // With 1 s cycles and local at 2.3, the loop renders the ends of cycles 0 and 1, then
        // cycle 2 at 0.3.
        const double into = local - completedLoops * cycle;
        if (into < cycle - Time::kEpsilon) {
            Render(std::max(0.0, into), completedLoops);
            if (Interrupted(seen)) return;
            break;
        }
        Render(cycle, completedLoops);
        if (Interrupted(seen)) return;
        ++completedLoops;
        if (onStepComplete) {
            onStepComplete();
            if (Interrupted(seen)) return;
        }
        if (loops >= 0 && completedLoops >= loops) {
            finished = true;
            break;
        }
        // Reached only between cycles; the last one breaks out above and keeps its end state.
        ResetCycle();
        if (loops < 0 && cycle <= Time::kEpsilon) break;  // an endless cycle of no length: once a step
    }
    if (onUpdate) {
        onUpdate();
        if (Interrupted(seen)) return;
    }
    // Runs last, so a callback that restarts or kills the tween has no later step to disturb.
    if (finished && onComplete) onComplete();
}

}  // namespace nuxa
