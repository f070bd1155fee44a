#pragma once
// The engine's analytics service: custom events with a name and optional data, appended as one
// JSON line each to <data-dir>/analytics.jsonl and kept in memory (Events) for tests. Events are
// dropped while collection is off. Main thread only. A file that cannot be written is reported
// once in the log; the events are still kept in memory.
//   {"time":"2026-12-25T04:40:00.123Z","name":"Level","data":{"Planet_1_Level_1":1}}
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nuxa {

enum class AnalyticsResult { Ok, AnalyticsDisabled, InvalidData };

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> data;
};

class Analytics {
public:
    using Data = std::vector<std::pair<std::string, int64_t>>;

    // Events go to this folder's analytics.jsonl from now on; an empty path keeps them in memory.
    static void Open(const std::filesystem::path& dataDir);
    // Forgets the file and the events in memory; collection on again.
    static void Reset();

    static AnalyticsResult CustomEvent(const std::string& name, const Data& data = {});

    // Collection on by default.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static const std::vector<AnalyticsEvent>& Events();
    static size_t Count(const std::string& name);
    static std::filesystem::path FilePath();

    static constexpr const char* kFileName = "analytics.jsonl";
};

}  // namespace nuxa
