#pragma once
// The social SDK's start-up, as a local layer: initialising and activating the app are logged
// (tag SOCIAL) and remembered; nothing leaves the machine. Main thread.
#include <functional>
#include <string>

namespace nuxa {

class SocialSdk {
public:
    // The application identifier, as the SDK's own settings hold it; kept for the log lines.
    static void SetAppId(const std::string& appId);
    static bool IsInitialized();
    // Initialises and then runs onInitialized (at once: the local layer has nothing to wait for).
    static void Init(std::function<void()> onInitialized);
    static void ActivateApp();

    static int InitCount();
    static int ActivateCount();
    static void Reset();
};

}  // namespace nuxa
