/*
 * Turns wall times into UTC day numbers and builds the daily statistics on them. The day serves as
 * the version of a daily statistic, as part of the stored name of its board, and, written as a
 * date, as the message hashed into the seed. AsPosted reverses the naming when stored items go
 * back to clients. Nothing is cached here: the secret and the versions of other statistics come
 * from the store or the options.
 */
#include "server/DailyRun.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/SecureRandom.h"

namespace nuxa::server {

// For example, -1 ms gives day -1, where plain division would give 0.
int64_t DayOf(int64_t unixMs) {
    // Floor, not truncation: a time before 1970 belongs to the day before.
    return unixMs >= 0 ? unixMs / kDayMs : -((-unixMs + kDayMs - 1) / kDayMs);
}

int64_t NextDayMs(int64_t unixMs) {
    // Strictly later than the given time: exactly midnight yields the following midnight.
    return (DayOf(unixMs) + 1) * kDayMs;
}

std::string DayText(int64_t day) {
    // Days to a civil date (proleptic Gregorian calendar).
    const int64_t z = day + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Years are counted from 1 March, which puts the leap day last. Day 0 gives era 4, doe 135080,
    // yoe 369, doy 306 and mp 10, hence 1970-01-01.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

uint32_t DailySeed(const std::string& secret, int64_t day) {
    // Every process must hash exactly this text; any change to it changes the seeds of all days.
    const std::string message = "nuxa-star daily " + DayText(day);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length) ||
        length < 4) {
        throw std::runtime_error("the daily seed's hash failed");
    }
    // Shifts fix the byte order whatever the machine: bytes 0, 0, 1, 2 give 258.
    return (uint32_t{digest[0]} << 24) | (uint32_t{digest[1]} << 16) | (uint32_t{digest[2]} << 8) | digest[3];
}

bool ResetsDaily(const ServerOptions& options, const std::string& statistic) {
    return std::find(options.dailyStatistics.begin(), options.dailyStatistics.end(), statistic) !=
           options.dailyStatistics.end();
}

uint32_t CurrentVersion(BackendStore& store, const ServerOptions& options, const std::string& statistic,
                        int64_t nowMs) {
    // Times before 1970 count as day 0, since a negative day would wrap in the unsigned version.
    if (ResetsDaily(options, statistic)) return static_cast<uint32_t>(std::max<int64_t>(DayOf(nowMs), 0));
    return store.StatisticVersion(statistic).value_or(0);
}

std::string VersionBoard(const std::string& statistic, uint32_t version) {
    return statistic + kVersionSeparator + std::to_string(version);
}

std::pair<std::string, uint32_t> SplitVersionBoard(const std::string& stored) {
    // The last separator counts, as VersionBoard appends the version at the end.
    const size_t at = stored.rfind(kVersionSeparator);
    if (at == std::string::npos) return {stored, 0};
    try {
        return {stored.substr(0, at), static_cast<uint32_t>(std::stoul(stored.substr(at + 1)))};
    } catch (const std::exception&) {
        // A suffix that is no number, or too large for stoul, leaves the whole name at version 0.
        return {stored, 0};
    }
}

StatisticItem AsPosted(BackendStore& store, const ServerOptions& options, const StatisticItem& stored,
                       int64_t nowMs, bool& current) {
    StatisticItem item = stored;
    current = true;
    auto [name, version] = SplitVersionBoard(stored.name);
    // Other statistics pass through unchanged, under their full stored name, and count as current.
    if (ResetsDaily(options, name)) {
        item.name = name;
        item.version = version;
        current = version == CurrentVersion(store, options, name, nowMs);
    }
    return item;
}

std::string DailySecret(BackendStore& store, const std::string& configured) {
    if (!configured.empty()) return configured;
    // The fresh candidate is dropped when the store already keeps a secret.
    return store.KeepSecret("daily-seed", RandomHex(32));
}

}  // namespace nuxa::server
