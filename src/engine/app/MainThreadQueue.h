#pragma once
// Callbacks posted from worker threads (backend client, ad network) to run on the main thread,
// in the order posted, during the frame's main-thread step (step 2 of Engine::Step).
#include <functional>

namespace nuxa {

class MainThreadQueue {
public:
    static void Post(std::function<void()> callback);
    // Runs everything posted so far; callbacks posted while draining run on the next drain.
    // Returns how many ran.
    static int Drain();
    static bool Empty();
};

}  // namespace nuxa
