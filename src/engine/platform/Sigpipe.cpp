/*
 * Sets SIGPIPE to ignored for the whole process, not one thread.
 */
#include "engine/platform/Sigpipe.h"

#include <csignal>

namespace nuxa {

void IgnoreSigpipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace nuxa
