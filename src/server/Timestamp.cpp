/*
 * Reads the system clock in milliseconds and formats such values as UTC text using calendar
 * arithmetic alone, with no time zone lookup.
 */
#include "server/Timestamp.h"

#include <chrono>
#include <cstdio>

namespace nuxa::server {

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FormatTimestamp(int64_t unixMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds(unixMs)};
    // floor rounds down before 1970 too: -1 ms falls on 1969-12-31 at 23:59:59.999. Rounding
    // toward zero would leave a negative time of day.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const auto millis = clock.subseconds().count();
    char text[40];
    // Whole seconds carry no fraction: 1000 ends in "00:00:01Z", 1500 in "00:00:01.500Z".
    if (millis == 0) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                      unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                      int(clock.minutes().count()), int(clock.seconds().count()));
    } else {
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                      unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                      int(clock.minutes().count()), int(clock.seconds().count()), int(millis));
    }
    return text;
}

}  // namespace nuxa::server
