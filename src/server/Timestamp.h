#pragma once
// Wall-clock time as milliseconds since the Unix epoch, and its wire form
// (ISO-8601 UTC, "2024-05-01T10:00:00Z" or "2024-05-01T10:00:00.250Z").
#include <cstdint>
#include <string>

namespace nuxa::server {

int64_t NowMs();
std::string FormatTimestamp(int64_t unixMs);
// The service's stand-in for "never" (.NET DateTime.MinValue).
inline constexpr const char* kNeverTimestamp = "0001-01-01T00:00:00Z";

}  // namespace nuxa::server
