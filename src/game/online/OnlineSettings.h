#pragma once
// The deployment settings of the online code, from the "online" object of the settings file
// (--settings FILE, else the packaged "Settings"); any key left out keeps its default here:
//   {"online": {"titleId": "NX7Q2", "connectionCheckUrl": "http://example.com/",
//               "storeLink": "https://...", "privacyPolicyUrl": "https://..."}}
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

struct OnlineSettings {
    std::string titleId = "NX7Q2";
    // A public page fetched by a plain GET to tell whether the network really works.
    std::string connectionCheckUrl = "http://example.com/";
    // The store page when the backend's title data names none.
    std::string storeLink = "https://nuxa-star.example.org/download";
    std::string privacyPolicyUrl = "https://nuxa-star.example.org/privacy";

    // The "online" object of a settings JSON text; nothing (and one ONLINE log line) when the
    // text is not JSON or a value has the wrong type.
    static std::optional<OnlineSettings> FromJson(std::string_view text);

    // Read on first use from the settings file; a missing or damaged file leaves the defaults.
    static const OnlineSettings& Current();
    // Replaces what Current returns (tests).
    static void Use(const OnlineSettings& settings);
    // Makes the next Current read the settings again.
    static void Forget();
};

}  // namespace nuxa
