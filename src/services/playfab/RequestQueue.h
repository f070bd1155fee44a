#pragma once
// A worker thread that runs jobs in the order they were queued. The destructor runs the jobs
// already queued, then joins (so writes handed to a transport are not lost at shutdown).
// Where the platform has no threads (a page) Push runs the job at once, on the caller's thread;
// the backend client still delivers its answer through the main-thread queue, a frame later.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace nuxa::playfab {

class RequestQueue {
public:
    RequestQueue();
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void Push(std::function<void()> job);
    size_t Pending() const;

private:
    void Run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread worker;
};

}  // namespace nuxa::playfab
