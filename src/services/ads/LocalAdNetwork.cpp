/*
 * Simulates an ad network inside the engine: a hosted component holds a queue of fill requests and
 * answers them when their delay has passed, while videos are handed to AdVideoOverlay. The
 * settings, the random generator and the reference to the host live in one static state, and the
 * queue belongs to the host component. Whether a request fills is decided when it is made; Update
 * only delivers the answer.
 */
#include "services/ads/LocalAdNetwork.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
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

bool LocalAdNetwork::RequestFill(std::function<void(bool)> done) {
    LocalAdNetwork* host = Get();
    if (!host) return false;
    NetworkState& state = State();
    // Drawn at request time, in request order: the same settings give the same fills every run.
    const double draw = static_cast<double>(state.fills()) / (static_cast<double>(std::mt19937::max()) + 1.0);
    // The draw lies in [0, 1), so a rate of 1 always fills and a rate of 0 never does. A raw value
    // of 2147483648 gives 0.5, which fills at a rate of 0.6 but not at 0.5.
    const bool filled = draw < state.settings.fillRate;
    host->pending.push_back({Time::realtimeExact + state.settings.loadDelaySeconds, filled, std::move(done)});
    return true;
}

bool LocalAdNetwork::PlayVideo(bool testMode, std::function<void(bool)> onClosed) {
    AdVideoOverlay* overlay = AdVideoOverlay::Get();
    if (!overlay) return false;
    return overlay->Play(State().settings.videoSeconds, testMode, std::move(onClosed));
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
    for (PendingFill& p : pending) {
        (p.due <= Time::realtimeExact + Time::kEpsilon ? due : waiting).push_back(std::move(p));
    }
    // Must be stored before the callbacks run, so a request made inside one is added to the new
    // queue and waits for a later Update, even with a delay of 0.
    pending = std::move(waiting);
    for (PendingFill& p : due) {
        if (p.done) p.done(p.filled);
    }
}

}  // namespace nuxa::ads
