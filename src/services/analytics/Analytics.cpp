/*
 * Checks a custom event, appends it to the open file as a line of JSON, then keeps it in memory.
 * All calls work on one static state, so Open must come before the first event meant for the file;
 * earlier ones stay in memory and are not written later. A failed write does not change the result
 * the caller gets.
 */
#include "services/analytics/Analytics.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct State {
    std::filesystem::path file;
    std::vector<AnalyticsEvent> events;
    bool enabled = true;
    bool reportedFailure = false;
};

State& Shared() {
    static State state;
    return state;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The calendar fields stop at whole seconds, so the milliseconds are taken separately: 1500 ms
    // since the epoch leaves 500.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void Append(State& state, const AnalyticsEvent& event) {
    if (state.file.empty()) return;
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["name"] = event.name;
    if (!event.data.empty()) {
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        // A key given twice keeps its last value in the file, while the event in memory holds both
        // pairs.
        for (const auto& [key, value] : event.data) data[key] = value;
        line["data"] = std::move(data);
    }
    std::ofstream out(state.file, std::ios::app | std::ios::binary);
    // Indent -1 keeps the object on one line; replace swaps invalid UTF-8 for U+FFFD, where the
    // default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed before the test, because a buffered write can still fail.
    out.flush();
    if (!out && !state.reportedFailure) {
        state.reportedFailure = true;
        Log::Warning("ANALYTICS: cannot write " + state.file.string() + "; events are kept in memory only");
    }
}

}  // namespace

void Analytics::Open(const std::filesystem::path& dataDir) {
    State& state = Shared();
    state.file = dataDir.empty() ? std::filesystem::path{} : dataDir / kFileName;
    // A new folder may warn once again.
    state.reportedFailure = false;
}

void Analytics::Reset() {
    Shared() = State{};
}

AnalyticsResult Analytics::CustomEvent(const std::string& name, const Data& data) {
    State& state = Shared();
    // Tested before the name, so an empty name with collection off gives AnalyticsDisabled.
    if (!state.enabled) return AnalyticsResult::AnalyticsDisabled;
    if (name.empty()) return AnalyticsResult::InvalidData;
    AnalyticsEvent event{name, data};
    Append(state, event);
    state.events.push_back(std::move(event));
    return AnalyticsResult::Ok;
}

void Analytics::SetEnabled(bool enabled) {
    Shared().enabled = enabled;
}

bool Analytics::Enabled() {
    return Shared().enabled;
}

// This is the live list: later events show up in it, Reset empties it, and references to its
// elements can go stale when it grows.
const std::vector<AnalyticsEvent>& Analytics::Events() {
    return Shared().events;
}

size_t Analytics::Count(const std::string& name) {
    size_t count = 0;
    for (const AnalyticsEvent& event : Shared().events) count += event.name == name;
    return count;
}

std::filesystem::path Analytics::FilePath() {
    return Shared().file;
}

}  // namespace nuxa
