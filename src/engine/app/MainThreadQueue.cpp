/*
 * Holds callbacks in one process-wide list guarded by one mutex; Post appends to it, and Drain
 * takes the whole list and runs it on the caller's thread.
 */
#include "engine/app/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace nuxa {
namespace {

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(QueueMutex());
    Pending().push_back(std::move(callback));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(QueueMutex());
        // Swapped out so the callbacks run with the mutex released; one that calls Post would
        // otherwise lock it twice.
        batch.swap(Pending());
    }
    for (auto& callback : batch) callback();
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::Empty() {
    std::lock_guard lock(QueueMutex());
    return Pending().empty();
}

}  // namespace nuxa
