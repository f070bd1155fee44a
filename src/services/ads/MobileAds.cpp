/*
 * Records that the ad network was started and with which application id, and posts the status to
 * the caller's completion on the main thread.
 */
#include "services/ads/MobileAds.h"

#include "engine/app/MainThreadQueue.h"

namespace nuxa::ads {
namespace {

struct MobileAdsState {
    bool initialized = false;
    std::string appId;
};

MobileAdsState& State() {
    static MobileAdsState state;
    return state;
}

}  // namespace

void MobileAds::Initialize(Completion onComplete) {
    Initialize(State().appId, std::move(onComplete));
}

void MobileAds::Initialize(std::string_view appId, Completion onComplete) {
    MobileAdsState& state = State();
    state.initialized = true;
    // The temporary string is built before the assignment, so this also works when appId is a view
    // of state.appId itself, as the overload without an id passes it.
    state.appId = std::string(appId);
    if (!onComplete) return;
    InitializationStatus status{state.appId, true};
    MainThreadQueue::Post([status, onComplete = std::move(onComplete)] { onComplete(status); });
}

bool MobileAds::IsInitialized() {
    return State().initialized;
}
const std::string& MobileAds::AppId() {
    return State().appId;
}
void MobileAds::Reset() {
    State() = {};
}

}  // namespace nuxa::ads
