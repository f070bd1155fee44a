#pragma once
// The analytics platform's start-up, as a local layer (tag PLATFORM in the log): a dependency
// check that reports a status, the collection switch and the default app instance. The check's
// completion runs later on the main thread (step 2 of the frame); LocalStatus chooses what it
// reports, Available unless a test says otherwise.
#include <functional>
#include <string>

namespace nuxa {

class AnalyticsPlatform {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavilableMissing,
        UnavailablePermission,
        UnavailableUpdaterequired,
        UnavailableUpdating,
        UnavailableOther,
    };

    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    // Creates the default app instance on first use.
    static void DefaultInstance();

    static bool CollectionEnabled();
    static bool AppCreated();
    static std::string Name(DependencyStatus status);
    static inline DependencyStatus LocalStatus = DependencyStatus::Available;
    static void Reset();
};

}  // namespace nuxa
