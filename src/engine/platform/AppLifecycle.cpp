/*
 * Keeps one process-wide record of the background and quit flags beside their two events, so a
 * repeated notification is dropped and handlers run only on a change.
 */
#include "engine/platform/AppLifecycle.h"

namespace nuxa {
namespace {

struct State {
    Event<bool> paused;
    Event<> quitting;
    bool inBackground = false;
    bool quit = false;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

Event<bool>& AppLifecycle::Paused() {
    return Shared().paused;
}

Event<>& AppLifecycle::Quitting() {
    return Shared().quitting;
}

void AppLifecycle::NotifyPaused(bool paused) {
    State& state = Shared();
    if (state.inBackground == paused) return;
    // Set before the handlers run, so InBackground already gives the new value inside them and a
    // nested call with the same value returns at once.
    state.inBackground = paused;
    state.paused.Invoke(paused);
}

void AppLifecycle::NotifyQuitting() {
    State& state = Shared();
    if (state.quit) return;
    state.quit = true;
    state.quitting.Invoke();
}

bool AppLifecycle::InBackground() {
    return Shared().inBackground;
}

void AppLifecycle::Reset() {
    State& state = Shared();
    state.paused.Clear();
    state.quitting.Clear();
    state.inBackground = false;
    state.quit = false;
}

}  // namespace nuxa
