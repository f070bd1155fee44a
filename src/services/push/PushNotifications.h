#pragma once
// The push-notification service's client, as a local layer: it registers nothing with any
// server and logs each thing it is asked to do (tag PUSH). Notifications shown by the service
// are not part of the game; OpenNotification stands in for the player opening one. Main thread.
#include <functional>
#include <string>

namespace nuxa {

class PushNotifications {
public:
    enum class DisplayType { None, InAppAlert, Notification };
    using OpenedHandler = std::function<void(const std::string& payload)>;

    // Collects the settings of one initialisation, applied by EndInit.
    class Builder {
    public:
        Builder& HandleNotificationOpened(OpenedHandler handler);
        void EndInit();

    private:
        friend class PushNotifications;
        std::string appId;
        OpenedHandler opened;
    };

    // The application identifier is a GUID (8-4-4-4-12 hexadecimal digits); another form is
    // logged as a warning and the service stays unregistered.
    static Builder StartInit(const std::string& appId);
    static void SetInFocusDisplaying(DisplayType type);

    static bool Registered();
    static DisplayType InFocusDisplaying();
    static void OpenNotification(const std::string& payload);
    static bool IsGuid(const std::string& text);
    static void Reset();
};

}  // namespace nuxa
