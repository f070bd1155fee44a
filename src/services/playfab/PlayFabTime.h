#pragma once
// The backend's timestamps: UTC instants with millisecond precision, written on the wire as
// ISO-8601 with a "Z" ("2014-04-07T09:04:28Z", "2014-04-07T09:04:28.37Z").
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa::playfab {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Accepts 0 to 7 fractional digits (extra precision is dropped) and a trailing "Z".
std::optional<DateTime> ParseDateTime(std::string_view text);
std::string FormatDateTime(DateTime time);

}  // namespace nuxa::playfab
