#pragma once
// Starts the outside services that need no game data: the social SDK (reports the app's
// activation), push registration, and the analytics platform with its collection switched on.
// Keeps nothing and offers nothing to the rest of the game; an opened notification only brings
// the game to the front, which the platform does by itself.
#include <string>

#include "engine/core/Component.h"

namespace nuxa {

class OnSignalManager : public Component {
public:
    // Deployment settings, wired by the scene builder: the push service's application
    // identifier (a GUID) and the social SDK's.
    std::string OneSignalAppId;
    std::string SocialAppId;

    void Awake() override;
    void Start() override;

    static void HandleNotificationOpened(const std::string& payload);
};

}  // namespace nuxa
