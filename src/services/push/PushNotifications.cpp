/*
 * Keeps one process-wide record of the registration, the display choice and the handler for opened
 * notifications. A builder from StartInit gathers the settings, and none of them count until
 * EndInit accepts the identifier and moves the handler into the record. OpenNotification then
 * passes its payload to that handler. The display choice is held apart from registration and can
 * be set before or after it.
 */
#include "services/push/PushNotifications.h"

#include <cctype>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct State {
    bool registered = false;
    PushNotifications::DisplayType display = PushNotifications::DisplayType::InAppAlert;
    PushNotifications::OpenedHandler opened;
};

State& Shared() {
    static State state;
    return state;
}

const char* Name(PushNotifications::DisplayType type) {
    switch (type) {
        case PushNotifications::DisplayType::None:
            return "None";
        case PushNotifications::DisplayType::InAppAlert:
            return "InAppAlert";
        case PushNotifications::DisplayType::Notification:
            return "Notification";
    }
    return "?";
}

}  // namespace

PushNotifications::Builder& PushNotifications::Builder::HandleNotificationOpened(OpenedHandler handler) {
    opened = std::move(handler);
    return *this;
}

void PushNotifications::Builder::EndInit() {
    State& state = Shared();
    // A refused identifier returns before the record is touched, so an earlier registration and
    // its handler stay in force.
    if (!IsGuid(appId)) {
        Log::Warning("PUSH: the application identifier is not a GUID; the device is not registered");
        return;
    }
    state.registered = true;
    state.opened = std::move(opened);
    Log::Info("PUSH: device registered for notifications");
}

PushNotifications::Builder PushNotifications::StartInit(const std::string& appId) {
    Log::Info("PUSH: initialisation started");
    Builder builder;
    builder.appId = appId;
    return builder;
}

void PushNotifications::SetInFocusDisplaying(DisplayType type) {
    Shared().display = type;
    Log::Info(std::string("PUSH: notifications in front of the game show as ") + Name(type));
}

bool PushNotifications::Registered() {
    return Shared().registered;
}

PushNotifications::DisplayType PushNotifications::InFocusDisplaying() {
    return Shared().display;
}

void PushNotifications::OpenNotification(const std::string& payload) {
    State& state = Shared();
    Log::Info("PUSH: notification opened");
    // Calling an empty std::function throws, so without a handler the payload is dropped.
    if (state.opened) state.opened(payload);
}

// Walks the five groups with one index: 32 digits and 4 hyphens, so only 36 characters can pass.
// The last check refuses trailing text.
bool PushNotifications::IsGuid(const std::string& text) {
    static constexpr size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t g = 0; g < 5; ++g) {
        if (g > 0) {
            if (at >= text.size() || text[at] != '-') return false;
            ++at;
        }
        for (size_t i = 0; i < kGroups[g]; ++i, ++at) {
            // The cast keeps bytes above 127 from reaching isxdigit as negative values, which is
            // undefined.
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
        }
    }
    return at == text.size();
}

void PushNotifications::Reset() {
    Shared() = State{};
}

}  // namespace nuxa
