/*
 * Maps the local ad network's settings to and from JSON records and brings their numbers into
 * range.
 */
#include "services/ads/LocalAdSettings.h"

#include <algorithm>

#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"

namespace nuxa::ads {

NUXA_JSON_RECORD(LocalAdSettings, loadDelaySeconds, fillRate, videoSeconds, rewardType, rewardAmount,
                 fillSeed, placements)

namespace {

// Mirrors the outer object of the settings file, where the network's settings sit under one key.
struct SettingsFile {
    LocalAdSettings localAdNetwork;
};
NUXA_JSON_RECORD(SettingsFile, localAdNetwork)

}  // namespace

LocalAdSettings LocalAdSettings::Clamped() const {
    LocalAdSettings out = *this;
    out.loadDelaySeconds = std::max(0.0, loadDelaySeconds);
    out.fillRate = std::clamp(fillRate, 0.0, 1.0);
    out.videoSeconds = std::max(0.0, videoSeconds);
    return out;
}

std::optional<LocalAdSettings> LocalAdSettings::FromSettingsJson(std::string_view text,
                                                                 std::string_view source) {
    try {
        // Numbers come back as parsed; LocalAdNetwork::Configure is what applies Clamped.
        return ParseRecord<SettingsFile>(text).localAdNetwork;
    } catch (const JsonError& error) {
        Log::Warning("ADS: ad network settings ignored: " + std::string(source) + ": " + error.what());
        return std::nullopt;
    }
}

}  // namespace nuxa::ads
