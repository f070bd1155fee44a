/*
 * Passes jobs from calling threads to one worker through a deque guarded by a mutex.
 */
#include "services/playfab/RequestQueue.h"

#include "engine/platform/Platform.h"

namespace nuxa::playfab {

RequestQueue::RequestQueue() {
    if (platform::HasThreads()) worker = std::thread([this] { Run(); });
}

RequestQueue::~RequestQueue() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, or the worker could miss the wake-up between testing its condition
        // and going to sleep.
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void RequestQueue::Push(std::function<void()> job) {
    if (!worker.joinable()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

size_t RequestQueue::Pending() const {
    std::lock_guard lock(mutex);
    return jobs.size();
}

void RequestQueue::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Empty here means stopping is set, so the thread ends only once the queue is drained.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs unlocked, so Push and Pending need not wait for a long job.
        job();
    }
}

}  // namespace nuxa::playfab
