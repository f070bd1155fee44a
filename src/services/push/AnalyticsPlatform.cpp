/*
 * Answers dependency checks from LocalStatus and keeps two process-wide flags, one for collection
 * and one for the default app. Callers set the flags and read them back; apart from that, a change
 * shows only as a log line.
 */
#include "services/push/AnalyticsPlatform.h"

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct State {
    bool collection = false;
    bool app = false;
};

// The local static is built on first use, so callers do not depend on the order of static
// initialisation.
State& Shared() {
    static State state;
    return state;
}

}  // namespace

void AnalyticsPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Copied at the time of the call, so a later change to LocalStatus or a Reset does not alter
    // an answer already posted.
    const DependencyStatus status = LocalStatus;
    MainThreadQueue::Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void AnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled) {
    Shared().collection = enabled;
    Log::Info(std::string("PLATFORM: analytics collection ") + (enabled ? "on" : "off"));
}

void AnalyticsPlatform::DefaultInstance() {
    State& state = Shared();
    // Repeated calls do nothing, so the log line appears once until Reset.
    if (state.app) return;
    state.app = true;
    Log::Info("PLATFORM: default app ready");
}

bool AnalyticsPlatform::CollectionEnabled() {
    return Shared().collection;
}

bool AnalyticsPlatform::AppCreated() {
    return Shared().app;
}

std::string AnalyticsPlatform::Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing:
            // The text keeps the enumerator's own spelling.
            return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

void AnalyticsPlatform::Reset() {
    Shared() = State{};
    LocalStatus = DependencyStatus::Available;
}

}  // namespace nuxa
