#include "services/ads/LocalAdSettings.h"

#include <algorithm>

#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"

namespace nuxa::ads {

NUXA_JSON_RECORD(LocalAdSettings, loadDelaySeconds, fillRate, videoSeconds, rewardType, rewardAmount,
                 fillSeed, placements)

namespace {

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

std::optional<LocalAdSettings> LocalAdSettings::FromSettingsJson(std::string_view text) {
    try {
        return ParseRecord<SettingsFile>(text).localAdNetwork;
    } catch (const JsonError& error) {
        Log::Warning(std::string("ADS: ad network settings ignored: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace nuxa::ads
