#pragma once
// What one deployment of the game is set up with: backend title, addresses, ad, push and social
// identifiers, the tester word. Read once from the settings file (--settings FILE, else the
// packaged "Settings"); every key may be left out and then keeps its default below:
//   {"online": {"titleId": "NX7Q2", "connectionCheckUrl": "http://example.com/",
//               "storeLink": "https://...", "privacyPolicyUrl": "https://..."},
//    "menus":  {"testerWord": "nxt"},
//    "ads":    {"appId": "...", "rewardedAdUnitId": "...", "secondGameId": "..."},
//    "push":   {"pushAppId": "8-4-4-4-12 hex GUID", "socialAppId": "..."},
//    "localAdNetwork": {...}}
// A file that cannot be read or is not JSON keeps every default; a value of the wrong kind
// keeps that value's default. Either way one SETTINGS log line names the file and the field.
#include <optional>
#include <string>
#include <string_view>

#include "services/ads/LocalAdSettings.h"

namespace nuxa {

struct DeploymentSettings {
    struct Online {
        std::string titleId = "NX7Q2";
        // A public page fetched by a plain GET to tell whether the network really works.
        std::string connectionCheckUrl = "http://example.com/";
        // The store page when the backend's title data names none.
        std::string storeLink = "https://nuxa-star.example.org/download";
        std::string privacyPolicyUrl = "https://nuxa-star.example.org/privacy";
    };
    struct Menus {
        // Three lower-case letters; a name with it as one of its "_"-separated parts ("Nova_nxt")
        // marks a tester when the backend's title data also says "IsTester". A file that gives
        // another value switches the tester shortcuts off (empty).
        std::string testerWord = "nxt";
    };
    struct Ads {
        std::string appId = "nuxa-local-app";
        std::string rewardedAdUnitId = "nuxa-local-rewarded";
        std::string secondGameId = "nuxa-local-game";
    };
    struct Push {
        std::string pushAppId = "00000000-0000-0000-0000-000000000000";
        std::string socialAppId = "nuxa-local-social";
    };

    Online online;
    Menus menus;
    Ads ads;
    Push push;
    // The local ad network's behaviour, when the text has a valid "localAdNetwork" object.
    std::optional<ads::LocalAdSettings> localAdNetwork;

    // Never fails: what cannot be used is logged (naming `source`) and keeps its default.
    static DeploymentSettings FromJson(std::string_view text, std::string_view source);

    // This run's settings, read on first use; the local ad network is configured from them then.
    static const DeploymentSettings& Current();
    // Replaces what Current returns (tests); Forget makes the next Current read the file again.
    static void Use(const DeploymentSettings& settings);
    static void Forget();
};

}  // namespace nuxa
