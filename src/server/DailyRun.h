#pragma once
// The daily run: one Endless seed per UTC day, the same for every player, drawn from a keyed
// hash of the date so that no client can work it out before the server hands it out. Its scores
// go to the "Daily" statistic, whose version is the day: a new version opens at 00:00 UTC, the
// previous one stays readable and refuses writes.
//
// The store keeps each version of a statistic that resets as a board of its own (see
// VersionBoard); statistics that never reset are kept under their own name at version 0.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace nuxa::server {

struct ServerOptions;
struct StatisticItem;
class BackendStore;

inline constexpr const char* kDailyStatistic = "Daily";
inline constexpr const char* kDailyMode = "daily";
inline constexpr int64_t kDayMs = 86'400'000;

// The UTC day (days since 1970-01-01) of a wall time, and the time its next day begins.
int64_t DayOf(int64_t unixMs);
int64_t NextDayMs(int64_t unixMs);
// "2026-12-31".
std::string DayText(int64_t day);

// The day's seed: the first four bytes of HMAC-SHA256(secret, "nuxa-star daily <date>").
uint32_t DailySeed(const std::string& secret, int64_t day);

// Whether the statistic's version changes every day.
bool ResetsDaily(const ServerOptions& options, const std::string& statistic);
// The statistic's current version at `nowMs`: the day for a daily one, the store's otherwise.
uint32_t CurrentVersion(BackendStore& store, const ServerOptions& options, const std::string& statistic,
                        int64_t nowMs);
// The name the store keeps one version of a daily statistic under. The separator is a control
// character, which statistic names from clients may not hold.
std::string VersionBoard(const std::string& statistic, uint32_t version);
inline constexpr char kVersionSeparator = '\x1f';
// The statistic and version a stored name stands for (version 0 for a name without one).
std::pair<std::string, uint32_t> SplitVersionBoard(const std::string& stored);

// A stored statistic as clients see it: a version's board under its statistic's name and version.
// `current` is set to whether that is the statistic's current version.
StatisticItem AsPosted(BackendStore& store, const ServerOptions& options, const StatisticItem& stored,
                       int64_t nowMs, bool& current);

// The secret the seeds are drawn from: the configured one, else one generated once and kept in
// the store (so that every process on one database draws the same seeds).
std::string DailySecret(BackendStore& store, const std::string& configured);

}  // namespace nuxa::server
