#pragma once
// The deployment settings of the menus, from the "menus" object of the settings file
// (--settings FILE, else the packaged "Settings"); a key left out keeps its default:
//   {"menus": {"testerWord": "nxt"}}
// testerWord is three lower-case letters; a name with it as one of its "_"-separated parts
// ("Nova_nxt") marks a tester when the backend's title data also says "IsTester". Any other
// value switches the tester shortcuts off (and is logged once).
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

struct MenuSettings {
    std::string testerWord = "nxt";

    // The "menus" object of a settings JSON text; nothing (and one MENU log line) when the text
    // is not JSON or a value has the wrong type.
    static std::optional<MenuSettings> FromJson(std::string_view text);
    // Read on first use from the settings file; a missing or damaged file leaves the defaults.
    static const MenuSettings& Current();
    // Replaces what Current returns (tests); Forget makes the next Current read again.
    static void Use(const MenuSettings& settings);
    static void Forget();
};

}  // namespace nuxa
