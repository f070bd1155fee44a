/*
 * Converts between wire timestamps and DateTime by fixed character positions, without locale or
 * time zone lookups. Parsing rejects a malformed text as a whole; formatting writes three
 * fractional digits even when they are zero.
 */
#include "services/playfab/PlayFabTime.h"

#include <cstdio>

namespace nuxa::playfab {
namespace {

// Checks its own bounds and refuses signs and spaces; value may be partly built when it returns
// false.
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The size test must come before the direct indexing; 20 is 19 characters up to the seconds
    // plus the "Z".
    if (!Digits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s)) {
        return std::nullopt;
    }
    size_t at = 19;
    int millis = 0;
    if (text[at] == '.') {
        size_t digits = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            if (digits < 3) millis = millis * 10 + (text[at] - '0');
        }
        if (digits == 0 || digits > 7) return std::nullopt;
        // Scales short fractions to milliseconds: ".37" gives 37, then 370.
        for (size_t i = digits; i < 3; ++i) millis *= 10;
    }
    if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Second 60 admits a leap second, which the sum below rolls into the next minute.
    if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    return DateTime{sys_days(date) + hours(h) + minutes(mi) + seconds(s) + milliseconds(millis)};
}

std::string FormatDateTime(DateTime time) {
    using namespace std::chrono;
    // floor, not a truncating cast, keeps the time of day non-negative before 1970.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return text;
}

}  // namespace nuxa::playfab
