/*
 * Plays a time-ordered list of tweens and callbacks as a single tween. The building calls add
 * items through Place, which also extends the length, until Editable refuses changes once playing
 * has begun. GoTo in the base class then calls Render with a position in the cycle, and Render
 * hands each child it has reached its own local time and marks finished items done. ResetCycle
 * clears those marks for the next loop.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cassert>

#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace nuxa {

Sequence::Sequence() {
    // The ease bends the clock of the whole timeline, so a curve here would shift when children
    // and callbacks run.
    ease = Ease::Linear;
}

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Register(sequence);
    return sequence;
}

std::shared_ptr<Sequence> Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::Editable(const Tween* tween) const {
    if (begun) {
        assert(false && "a sequence cannot change once it has started: build it in the frame it is made");
        return false;
    }
    if (tween && (tween->nested || tween == this)) {
        assert(false && "this tween is already in a sequence: make a new tween for each place");
        return false;
    }
    return true;
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween, Callback callback) {
    if (tween) {
        tween->nested = true;
        // An endless child would make the length infinite.
        if (tween->loops < 0) tween->loops = 1;
        // The child's total is measured now, so its delay and loops must be set before it is
        // added. Placed at 1.0 with a delay of 0.5 and two loops of 1 s, it extends the length to
        // 3.5.
        length = std::max(length, at + tween->TotalSeconds());
    } else {
        length = std::max(length, at);
    }
    auto after = std::upper_bound(items.begin(), items.end(), at,
                                  [](double t, const Item& item) { return t < item.at; });
    items.insert(after, Item{at, std::move(tween), std::move(callback), false});
}

std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> tween) {
    if (tween && Editable(tween.get())) {
        // Stored before Place moves the length. After appending 1 s and 2 s tweens this is 1.0, so
        // a Join starts beside the second.
        lastAppendAt = length;
        Place(length, std::move(tween), {});
    }
    return Self();
}

std::shared_ptr<Sequence> Sequence::Join(std::shared_ptr<Tween> tween) {
    if (tween && Editable(tween.get())) Place(lastAppendAt, std::move(tween), {});
    return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float atSeconds, std::shared_ptr<Tween> tween) {
    if (tween && Editable(tween.get())) Place(std::max(0.0f, atSeconds), std::move(tween), {});
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    // A wait has no item, only length, and lastAppendAt stays, so a later Join still goes with the
    // last appended tween.
    if (Editable(nullptr)) length += std::max(0.0f, seconds);
    return Self();
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
    if (Editable(nullptr)) {
        const double shift = std::max(0.0f, seconds);
        for (auto& item : items) item.at += shift;
        length += shift;
        lastAppendAt += shift;
    }
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback fn) {
    if (Editable(nullptr)) Place(length, nullptr, std::move(fn));
    return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atSeconds, Callback fn) {
    if (Editable(nullptr)) Place(std::max(0.0f, atSeconds), nullptr, std::move(fn));
    return Self();
}

std::shared_ptr<Sequence> Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetEase(Ease value) {
    Tween::SetEase(value);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self();
}
std::shared_ptr<Sequence> Sequence::SetLink(GameObject& object) {
    Tween::SetLink(object);
    return Self();
}
std::shared_ptr<Sequence> Sequence::OnComplete(Callback fn) {
    Tween::OnComplete(std::move(fn));
    return Self();
}

bool Sequence::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    return std::all_of(items.begin(), items.end(),
                       [](const Item& item) { return !item.tween || item.tween->TargetsAlive(); });
}

void Sequence::Render(double cycleTime, int /*cycle*/) {
    double at = length;
    // At the end the position is exactly the length, whatever the ease gives. A timeline of zero
    // length also skips this branch and its division.
    if (cycleTime < length - Time::kEpsilon) {
        at = Easing::Evaluate(ease, static_cast<float>(cycleTime / length)) * length;
    }
    const unsigned seen = generation;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].done) continue;
        // The items are sorted by time, so the first one not yet reached ends the scan.
        if (at + Time::kEpsilon < items[i].at) break;
        if (!items[i].tween) {
            // Marked before the call, because a callback that restarts the sequence clears the
            // marks, and setting this one afterwards would undo that.
            items[i].done = true;
            if (items[i].callback) items[i].callback();
            if (Interrupted(seen)) return;
            continue;
        }
        std::shared_ptr<Tween> child = items[i].tween;
        if (child->killed) {
            items[i].done = true;
            continue;
        }
        if (!child->TargetsAlive()) {
            Kill();
            return;
        }
        // At position 1.25 a child placed at 1.0 gets 0.25. GoTo clamps to the child's total, so a
        // step that jumps past it still lands on its end.
        child->GoTo(at - items[i].at);
        if (Interrupted(seen)) return;
        if (child->finished || child->killed) items[i].done = true;
    }
}

void Sequence::ResetCycle() {
    for (auto& item : items) {
        item.done = false;
        if (item.tween) item.tween->ResetProgress();
    }
}

void Sequence::Rewind() {
    // Latest first, so that the earliest tween of a property leaves its start value.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A child that has not begun has no start value to put back.
        if (it->tween && it->tween->begun && it->tween->TargetsAlive()) it->tween->Rewind();
    }
}

}  // namespace nuxa
