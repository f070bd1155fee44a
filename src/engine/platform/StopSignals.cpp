#include "engine/platform/StopSignals.h"

#include <signal.h>

namespace nuxa {
namespace {

volatile sig_atomic_t received = 0;

void OnStopSignal(int signal) {
    received = signal;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action = {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Once: the next one of either kind has the default action again.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignals::Received() {
    return received;
}

void StopSignals::Reset() {
    received = 0;
}

}  // namespace nuxa
