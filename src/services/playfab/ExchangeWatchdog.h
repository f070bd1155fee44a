#pragma once
// Ends an HTTP exchange whose whole time is up. The HTTP library bounds each read and write on
// its own, so a server that sends one byte every few seconds (of the headers or of the body)
// would hold a call for ever; the watchdog shuts such a call's socket down at its deadline, and
// the call then fails as a timeout.
//
// One thread per watchdog. Arm before the exchange, Disarm right after it, from the thread that
// runs it; the client must outlive its disarming.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace httplib {
class Client;
}

namespace nuxa::playfab {

class ExchangeWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    ExchangeWatchdog();
    ~ExchangeWatchdog();
    ExchangeWatchdog(const ExchangeWatchdog&) = delete;
    ExchangeWatchdog& operator=(const ExchangeWatchdog&) = delete;

    // Watches `client` until `deadline`; the number names this exchange for Disarm.
    uint64_t Arm(httplib::Client& client, Clock::time_point deadline);
    // True when the watchdog had to stop the exchange.
    bool Disarm(uint64_t exchange);

private:
    struct Watch {
        httplib::Client* client = nullptr;
        Clock::time_point deadline;
        bool stopped = false;
    };
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::map<uint64_t, Watch> watches;
    uint64_t next = 1;
    bool quitting = false;
    std::thread worker;  // last: starts once the rest is ready
};

}  // namespace nuxa::playfab
