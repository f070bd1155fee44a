#include "services/ads/LocalAdNetwork.h"

#include <limits>

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "services/ads/AdOutcomes.h"
#include "services/ads/AdVideoOverlay.h"

namespace nuxa::ads {
namespace {

struct NetworkState {
    LocalAdSettings settings;
    // Seeded from settings, so it must stay declared after it: members are initialised in
    // declaration order.
    std::mt19937 fills{settings.fillSeed};
    Ref<LocalAdNetwork> host;
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

}  // namespace

void LocalAdNetwork::Configure(const LocalAdSettings& settings) {
    NetworkState& state = State();
    state.settings = settings.Clamped();
    // Reseeding restarts the draw sequence, even when the same settings are applied again.
    state.fills.seed(state.settings.fillSeed);
}

const LocalAdSettings& LocalAdNetwork::Settings() {
    return State().settings;
}

LocalAdNetwork* LocalAdNetwork::Get() {
    NetworkState& state = State();
    // The host is made again when the reference no longer resolves; requests queued on the former
    // host are not carried over.
    if (LocalAdNetwork* host = state.host.Get()) return host;
    if (!Engine::CurrentOrNull()) return nullptr;
    GameObject& object = GameObject::Create("LocalAdNetwork");
    DontDestroyOnLoad(object);
    state.host = Ref<LocalAdNetwork>(object.AddComponent<LocalAdNetwork>());
    return state.host.Get();
}

bool LocalAdNetwork::RequestFill(std::string_view unit, std::function<void(bool)> done) {
    LocalAdNetwork* host = Get();
    if (!host) return false;
    NetworkState& state = State();
    // Drawn at request time, in request order: the same settings give the same fills every run.
    const double draw = static_cast<double>(state.fills()) / (static_cast<double>(std::mt19937::max()) + 1.0);
    const bool filled = draw < state.settings.fillRate;
    // A replay of a record with the answers waits for the recorded one instead.
    const double due = AdOutcomes::FromRecord() ? std::numeric_limits<double>::infinity()
                                                : Time::realtimeExact + state.settings.loadDelaySeconds;
    host->pending.push_back({std::string(unit), due, filled, std::move(done)});
    return true;
}

bool LocalAdNetwork::PlayVideo(bool testMode, std::function<void(bool)> onClosed) {
    AdVideoOverlay* overlay = AdVideoOverlay::Get();
    if (!overlay) return false;
    if (!overlay->Play(State().settings.videoSeconds, testMode, std::move(onClosed))) return false;
    AdOutcomes::Note("shown");
    AdOutcomes::Shown();
    return true;
}

bool LocalAdNetwork::IsShowing() {
    AdVideoOverlay* overlay = AdVideoOverlay::Existing();
    return overlay && overlay->IsPlaying();
}

int LocalAdNetwork::PendingCount() {
    LocalAdNetwork* host = State().host.Get();
    return host ? static_cast<int>(host->pending.size()) : 0;
}

void LocalAdNetwork::Update() {
    // Take the due ones out first: a completion may well ask for the next load.
    std::vector<PendingFill> due, waiting;
    if (AdOutcomes::FromRecord()) {
        // The oldest request of each unit takes the recorded answers due by now; an answer
        // recorded before its request (a round begun with a video loaded) waits for it.
        for (PendingFill& p : pending) {
            const std::optional<bool> filled = AdOutcomes::TakeLoad(p.unit);
            if (filled) p.filled = *filled;
            (filled ? due : waiting).push_back(std::move(p));
        }
        // A reward with no video to earn it in (one with a video is the overlay's to take).
        if (!IsShowing() && AdOutcomes::TakeReward()) AdOutcomes::Fault("a reward with no video shown");
    } else {
        for (PendingFill& p : pending) {
            (p.due <= Time::realtimeExact + Time::kEpsilon ? due : waiting).push_back(std::move(p));
        }
    }
    pending = std::move(waiting);
    for (PendingFill& p : due) {
        AdOutcomes::Note((p.filled ? "load filled " : "load nofill ") + p.unit);
        if (p.done) p.done(p.filled);
    }
}

}  // namespace nuxa::ads
