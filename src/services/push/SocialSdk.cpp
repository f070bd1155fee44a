/*
 * Counts initialisations and app activations in one process-wide record that Reset clears,
 * application identifier included. SetAppId has to come before Init for the identifier to appear
 * in its log line. Repeated calls to Init are not filtered: each one counts and runs its callback.
 */
#include "services/push/SocialSdk.h"

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct State {
    std::string appId;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void SocialSdk::SetAppId(const std::string& appId) {
    Shared().appId = appId;
}

bool SocialSdk::IsInitialized() {
    return Shared().initialized;
}

void SocialSdk::Init(std::function<void()> onInitialized) {
    State& state = Shared();
    ++state.inits;
    // Set before the callback runs, so IsInitialized is already true inside it.
    state.initialized = true;
    Log::Info("SOCIAL: SDK initialised for app " +
              (state.appId.empty() ? std::string("(none)") : state.appId));
    if (onInitialized) onInitialized();
}

void SocialSdk::ActivateApp() {
    ++Shared().activations;
    Log::Info("SOCIAL: app activation reported");
}

int SocialSdk::InitCount() {
    return Shared().inits;
}

int SocialSdk::ActivateCount() {
    return Shared().activations;
}

void SocialSdk::Reset() {
    Shared() = State{};
}

}  // namespace nuxa
