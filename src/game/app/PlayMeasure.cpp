/*
 * Samples the round on each late tick while it runs unpaused, remembering which traps are on
 * screen and when the newest one appeared, so that a tap can be turned into a delay since that
 * moment. The samples stay raw until the application quits; then they are reduced once to mean,
 * spread and share and copied into the run summary.
 */
#include "game/app/PlayMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/play/IngameManagers.h"
#include "game/play/TrapItems.h"

namespace nuxa {

void PlayMeasure::Awake() {
    // The handler tests this reference first, so a component already destroyed at quit writes
    // nothing.
    Ref<PlayMeasure> self = this;
    // The figures go into the summary once, when the re-play ends.
    AppLifecycle::Quitting().Add(this, [self] {
        if (!self) return;
        const Figures f = self->Measure();
        RunSummary& summary = App::Summary();
        summary.play = {{"taps", f.taps},
                        {"reactions", f.reactions},
                        {"reaction_mean", std::round(f.reactionMean * 1000) / 1000},
                        {"reaction_spread", std::round(f.reactionSpread * 1000) / 1000},
                        {"fast_share", std::round(f.fastShare * 1000) / 1000},
                        {"round_seconds", std::round(f.roundSeconds * 100) / 100}};
        summary.looks_machine_played = f.looksMachinePlayed;
    });
}

void PlayMeasure::OnDestroy() {
    AppLifecycle::Quitting().RemoveAll(this);
}

void PlayMeasure::LateUpdate() {
    IngameManagers* round = IngameManagers::Instance;
    const Camera* camera = Camera::main();
    if (!round || !camera || Time::timeScale == 0 || round->State->Result() != "running") return;
    const double now = Time::timeExact;
    if (started < 0) started = now;
    last = now;
    const Vec3 c = camera->transform().position();
    const float halfWidth = camera->HalfWidth(), halfHeight = camera->orthographicSize;
    // Traps are used again once they have fallen past: one counts each time it comes into view.
    inView.clear();
    for (Collider2D* collider : Physics2D::ActiveColliders()) {
        if (!collider->GetComponent<TrapItems>()) continue;
        const Vec2 p = collider->transform().position().xy();
        // A trap counts as in view by its centre, not by its collider's edge.
        if (std::fabs(p.x - c.x) > halfWidth || std::fabs(p.y - c.y) > halfHeight) continue;
        const void* trap = &collider->gameObject();
        inView.push_back(trap);
        // The search needs last tick's list, still sorted, so a trap that left the view and
        // returned counts as new.
        if (!std::binary_search(seen.begin(), seen.end(), trap)) lastInView = now;
    }
    // Sorting brings the duplicates of an object with several colliders together, which unique
    // needs, and readies the list for the next tick's binary search.
    std::sort(inView.begin(), inView.end());
    inView.erase(std::unique(inView.begin(), inView.end()), inView.end());
    std::swap(seen, inView);
    // Taps are read after the scan, so a trap appearing on this very tick gives a reaction of 0.
    // With a trap at 10.0 s, taps at 10.3 and 10.9 record 0.3 and 0.9, while one at 11.6 only
    // raises the tap count.
    if (Input::GetMouseButtonDown(0)) {
        ++taps;
        if (lastInView >= 0 && now - lastInView <= kReactionWindow) reactions.push_back(now - lastInView);
    }
}

PlayMeasure::Figures PlayMeasure::Measure() const {
    Figures f;
    f.taps = taps;
    f.reactions = static_cast<int>(reactions.size());
    f.roundSeconds = started < 0 ? 0 : last - started;
    // Without reactions the averages stay 0 instead of dividing by zero. Reactions of 0.1 and 0.3
    // give mean 0.2, spread 0.1 and fast share 0.5.
    if (!reactions.empty()) {
        double sum = 0, fast = 0;
        for (double r : reactions) {
            sum += r;
            if (r < kFastReaction) ++fast;
        }
        f.reactionMean = sum / reactions.size();
        double squares = 0;
        for (double r : reactions) squares += (r - f.reactionMean) * (r - f.reactionMean);
        f.reactionSpread = std::sqrt(squares / reactions.size());
        f.fastShare = fast / reactions.size();
    }
    f.looksMachinePlayed = f.roundSeconds > kLongRound;
    return f;
}

}  // namespace nuxa
