#pragma once
// The application's moves to the background and back, and its end, as the game sees them on a
// phone: the window losing focus or being minimised counts as going to the background, getting
// focus back or being restored as coming back; the main loop ending (window closed, quit asked,
// end of a headless run) is the quit, raised once while the scene's objects still exist.
// Main thread; the platform layer and the main call the Notify functions.
#include "engine/core/Event.h"

namespace nuxa {

class AppLifecycle {
public:
    // true: gone to the background; false: back in front. Raised only on a change.
    static Event<bool>& Paused();
    static Event<>& Quitting();

    static void NotifyPaused(bool paused);
    static void NotifyQuitting();
    static bool InBackground();
    // Forgets the state and every handler (tests, or a main that runs again).
    static void Reset();
};

}  // namespace nuxa
