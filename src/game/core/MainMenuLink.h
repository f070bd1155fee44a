#pragma once
// What the start-up and online code ask of the main menu, which lives in the "Main" scene and
// is built separately. The main menu sets these while it exists and clears them when it goes;
// unset, the requests are only logged.
#include <functional>
#include <string>

namespace nuxa {

struct MainMenuLink {
    // Hides every menu panel (DisableAllUI) and shows the name-entry screen (UserUI); a message
    // that is not empty is shown to the player there (a refused name).
    static inline std::function<void(const std::string& message)> ShowNameEntry;
    // Puts an accepted name into the main menu's name field (UsernameField).
    static inline std::function<void(const std::string& name)> SetUsernameField;
    // Tells the player why the name they typed was not saved, beside the field they typed it in.
    static inline std::function<void(const std::string& message)> SayAboutName;
};

}  // namespace nuxa
