/*
 * Offers the second ad network's interface on top of LocalAdNetwork. One static state holds the
 * placements: Load requests a fill and marks the placement ready when it arrives, and Show uses
 * that readiness up, reports the result and loads again. Fill answers and results pass through the
 * main thread queue, so they arrive after the call that caused them.
 */
#include "services/ads/Advertisement.h"

#include <cstdint>
#include <map>

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa::ads {
namespace {

struct Placement {
    bool ready = false;
    uint64_t load = 0;  // only the latest load may complete
};

struct NetworkState {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    std::map<std::string, Placement, std::less<>> placements;
    uint64_t generation = 0;  // bumped by Reset, so loads from before it are ignored
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

void Report(Advertisement::ResultCallback onResult, ShowResult result) {
    if (!onResult) return;
    MainThreadQueue::Post([onResult = std::move(onResult), result] { onResult(result); });
}

}  // namespace

void Advertisement::Initialize(std::string_view gameId, bool testMode) {
    NetworkState& state = State();
    // Must be set before the loop, since Load refuses to work on an uninitialised network.
    state.initialized = true;
    state.testMode = testMode;
    state.gameId = std::string(gameId);
    for (const std::string& placement : LocalAdNetwork::Settings().placements) Load(placement);
}

bool Advertisement::isInitialized() {
    return State().initialized;
}
bool Advertisement::testMode() {
    return State().testMode;
}
const std::string& Advertisement::gameId() {
    return State().gameId;
}

bool Advertisement::IsReady() {
    return IsReady(kDefaultPlacement);
}

bool Advertisement::IsReady(std::string_view placementId) {
    const NetworkState& state = State();
    auto it = state.placements.find(placementId);
    return state.initialized && it != state.placements.end() && it->second.ready;
}

void Advertisement::Load(std::string_view placementId) {
    NetworkState& state = State();
    if (!state.initialized) {
        Log::Warning("ADS: second network asked to load \"" + std::string(placementId) +
                     "\" before Initialize");
        return;
    }
    Placement& placement = state.placements[std::string(placementId)];
    // A repeated load outdates the one before it: after loads 1 and 2 of a placement, the answer
    // to 1 is dropped. `ready` is left alone, so an ad already loaded stays usable meanwhile.
    const uint64_t load = ++placement.load;
    const uint64_t generation = state.generation;
    // The answer may come after the caller's string is gone, so the callbacks carry their own copy
    // of the name.
    std::string name(placementId);
    LocalAdNetwork::RequestFill(name, [name, load, generation](bool filled) {
        MainThreadQueue::Post([name, load, generation, filled] {
            NetworkState& now = State();
            if (now.generation != generation) return;
            auto it = now.placements.find(name);
            if (it == now.placements.end() || it->second.load != load) return;
            if (filled) {
                it->second.ready = true;
            } else {
                Log::Info("ADS: no fill for placement \"" + name + "\"");
            }
        });
    });
}

void Advertisement::Show(std::string_view placementId, ResultCallback onResult) {
    NetworkState& state = State();
    auto it = state.placements.find(placementId);
    if (!state.initialized || it == state.placements.end() || !it->second.ready) {
        Report(std::move(onResult), ShowResult::Failed);
        return;
    }
    std::string name(placementId);
    const uint64_t generation = state.generation;
    const bool playing =
        LocalAdNetwork::PlayVideo(state.testMode, [name, generation, onResult](bool watchedToEnd) {
            Report(onResult, watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
            // After a Reset the placement belongs to an earlier state, so the result is still
            // reported but nothing is reloaded.
            if (State().generation == generation) Load(name);
        });
    if (!playing) {
        Report(std::move(onResult), ShowResult::Failed);
        return;
    }
    // Cleared only once the video has started, so a refused start keeps the loaded ad for another
    // try.
    it->second.ready = false;
}

bool Advertisement::isShowing() {
    return LocalAdNetwork::IsShowing();
}

void Advertisement::Reset() {
    NetworkState& state = State();
    // The counter has to survive the wipe. Load numbers start again at 1, so with the generation
    // back at 0 a late answer from before the Reset could pass for a new load's.
    const uint64_t generation = state.generation + 1;
    state = {};
    state.generation = generation;
}

}  // namespace nuxa::ads
