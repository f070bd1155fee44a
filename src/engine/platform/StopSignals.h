#pragma once
// SIGTERM and SIGINT (a service manager or a phone's system stopping the game, Ctrl+C) end the
// run the way a quit does: the handler only notes the signal, and the main loop sees it through
// Application::IsQuitRequested before its next frame; the run then saves, removes its temporary
// folders and prints its summary as after any quit. A second such signal ends the process at
// once (the default action), for a run that no longer gets to its next frame.
namespace nuxa {

class StopSignals {
public:
    // Takes SIGTERM and SIGINT for the process (before the platform starts, so that it keeps
    // them).
    static void Install();
    // The signal that asked the run to stop, or 0.
    static int Received();
    // Forgets a signal received (tests, or a main that runs again).
    static void Reset();
};

}  // namespace nuxa
