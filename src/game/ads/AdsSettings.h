#pragma once
// The ad identifiers of a deployment. They come from the "ads" object of the settings file
// (--settings FILE, else the packaged "Settings"), any key left out keeps its default here:
//   {"ads": {"appId": "...", "rewardedAdUnitId": "...", "secondGameId": "..."},
//    "localAdNetwork": {"loadDelaySeconds": 1, "fillRate": 1, ...}}
// The same text configures the local ad network (services/ads/LocalAdSettings.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

struct AdsSettings {
    std::string appId = "nuxa-local-app";
    std::string rewardedAdUnitId = "nuxa-local-rewarded";
    std::string secondGameId = "nuxa-local-game";

    // The "ads" object of a settings JSON text; nothing (and one ADS log line) when the text is
    // not JSON or a value has the wrong type; `source` names the text in that line.
    static std::optional<AdsSettings> FromJson(std::string_view text, std::string_view source = "settings");

    // What the ad components use. Read on first use from the settings file and applied to the
    // local ad network too; a missing or damaged file leaves the defaults (logged).
    static const AdsSettings& Current();
    // Replaces what Current returns (tests, or a main that read the file itself).
    static void Use(const AdsSettings& settings);
    // Makes the next Current read the settings again.
    static void Forget();
};

}  // namespace nuxa
