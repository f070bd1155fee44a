#pragma once
// How the local ad network behaves. Read from the "localAdNetwork" object of a settings file;
// missing keys keep the defaults below, so an absent object means: loads take 1 s, every load
// fills, a video runs 5 s.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa::ads {

struct LocalAdSettings {
    double loadDelaySeconds = 1;  // real time from LoadAd to loaded (or failed to load)
    double fillRate = 1;          // chance that a load fills, 0 to 1
    double videoSeconds = 5;      // real time before the close button (and the reward) comes
    std::string rewardType = "Reward";
    double rewardAmount = 1;
    // Real networks report a watched video's reward before or after its close; this one
    // reports it first unless told otherwise.
    bool rewardAfterClose = false;
    uint32_t fillSeed = 1;  // the fill draws have their own generator: play stays repeatable
    // The second network's placements, each loaded when that network is initialised.
    std::vector<std::string> placements{"video", "rewardedVideo"};

    // Values out of range are brought into it (a negative delay is 0, the fill rate 0..1).
    LocalAdSettings Clamped() const;

    // The "localAdNetwork" object of a settings JSON text; nothing (and a log line tagged ADS)
    // when the text is not JSON or a value has the wrong type.
    static std::optional<LocalAdSettings> FromSettingsJson(std::string_view text);
};

}  // namespace nuxa::ads
