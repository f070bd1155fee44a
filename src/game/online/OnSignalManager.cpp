/*
 * Starts the social SDK in Awake and the push and analytics services in Start, passing callbacks
 * for what has to wait for an answer.
 */
#include "game/online/OnSignalManager.h"

#include "engine/platform/Log.h"
#include "services/push/AnalyticsPlatform.h"
#include "services/push/PushNotifications.h"
#include "services/push/SocialSdk.h"

namespace nuxa {

void OnSignalManager::Awake() {
    SocialSdk::SetAppId(SocialAppId);
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        // Activation has to follow initialisation, so on a first start it runs from the callback.
        SocialSdk::Init([] { SocialSdk::ActivateApp(); });
    }
}

void OnSignalManager::Start() {
    PushNotifications::StartInit(OneSignalAppId)
        .HandleNotificationOpened(&HandleNotificationOpened)
        .EndInit();
    PushNotifications::SetInFocusDisplaying(PushNotifications::DisplayType::Notification);
    AnalyticsPlatform::CheckAndFixDependenciesAsync(
        [](AnalyticsPlatform::DependencyStatus) { AnalyticsPlatform::SetAnalyticsCollectionEnabled(true); });
    // A second check beside the one that switches collection on whatever the status is: the
    // default instance is touched only when the dependencies are available, and otherwise the
    // status is logged by name.
    AnalyticsPlatform::CheckAndFixDependenciesAsync([](AnalyticsPlatform::DependencyStatus status) {
        if (status == AnalyticsPlatform::DependencyStatus::Available) {
            AnalyticsPlatform::DefaultInstance();
        } else {
            Log::Error("Could not resolve all Firebase dependencies: " + AnalyticsPlatform::Name(status));
        }
    });
}

void OnSignalManager::HandleNotificationOpened(const std::string& /*payload*/) {}

}  // namespace nuxa
