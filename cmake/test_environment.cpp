// Linked into every test binary: tests never open a window or a sound device, whoever runs them,
// and a test server whose client has gone does not end the binary (as in the programs).
#include <csignal>
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();
}  // namespace
