/*
 * Cuts HTTP exchanges that pass their deadline, using one worker thread that sleeps until the
 * soonest one. Arm adds a watch and wakes the worker, Run stops the clients that are late, and
 * Disarm removes the watch and tells whether that happened. The map and the quitting flag are
 * shared under one mutex.
 */
#include "services/playfab/ExchangeWatchdog.h"

#include <httplib.h>

namespace nuxa::playfab {

ExchangeWatchdog::ExchangeWatchdog() : worker([this] { Run(); }) {}

ExchangeWatchdog::~ExchangeWatchdog() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the worker cannot miss it between testing the flag and going to
        // sleep.
        quitting = true;
    }
    wake.notify_all();
    worker.join();
}

uint64_t ExchangeWatchdog::Arm(httplib::Client& client, Clock::time_point deadline) {
    uint64_t id = 0;
    {
        std::lock_guard lock(mutex);
        id = next++;
        watches[id] = {&client, deadline, false};
    }
    // The new deadline may be sooner than the one being waited for, so the worker must look again.
    wake.notify_all();
    return id;
}

bool ExchangeWatchdog::Disarm(uint64_t exchange) {
    // Run holds this lock while it calls stop(), so once Disarm returns the client is no longer
    // touched for this exchange.
    std::lock_guard lock(mutex);
    auto it = watches.find(exchange);
    if (it == watches.end()) return false;
    const bool stopped = it->second.stopped;
    watches.erase(it);
    return stopped;
}

void ExchangeWatchdog::Run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        auto soonest = Clock::time_point::max();
        const auto now = Clock::now();
        for (auto& [id, watch] : watches) {
            // A stopped watch stays in the map until Disarm reads its flag; skipping it keeps the
            // worker from stopping it twice or spinning on a past deadline.
            if (watch.stopped) continue;
            if (watch.deadline <= now) {
                // Under the lock, so the exchange cannot end and its client start the next one
                // (which this must not cut) in between. stop() only shuts the socket down.
                watch.stopped = true;
                watch.client->stop();
            } else {
                soonest = std::min(soonest, watch.deadline);
            }
        }
        if (soonest == Clock::time_point::max()) {
            wake.wait(lock);
        } else {
            wake.wait_until(lock, soonest);
        }
    }
}

}  // namespace nuxa::playfab
