#include "game/online/BackendLink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/app/App.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/core/DeploymentSettings.h"
#include "services/playfab/BackendHost.h"
#include "services/playfab/HttpTransport.h"
#include "services/playfab/InProcessTransport.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {

using namespace playfab;

// Passes requests on and counts those not yet answered.
class BackendLink::CountingTransport : public PlayFabTransport {
public:
    explicit CountingTransport(std::shared_ptr<PlayFabTransport> inner) : inner(std::move(inner)) {}

    void Send(TransportRequest request, Completion done) override {
        {
            std::lock_guard lock(count->mutex);
            ++count->inFlight;
        }
        // The answer may come on a worker of the inner transport after this one is gone: it
        // reports to the count it shares, never to this object.
        inner->Send(std::move(request), [count = count, done = std::move(done)](TransportResponse response) {
            done(std::move(response));
            std::lock_guard lock(count->mutex);
            --count->inFlight;
            count->settled.notify_all();
        });
    }

    // False when the answers did not all come within the time.
    bool Wait(std::chrono::milliseconds limit) {
        std::unique_lock lock(count->mutex);
        return count->settled.wait_for(lock, limit, [this] { return count->inFlight == 0; });
    }

private:
    struct Count {
        std::mutex mutex;
        std::condition_variable settled;
        int inFlight = 0;
    };
    std::shared_ptr<Count> count = std::make_shared<Count>();
    // Last: its workers finish the queued requests (which report to the count) before the rest goes.
    std::shared_ptr<PlayFabTransport> inner;
};

namespace {

// A little over the HTTP transport's whole-exchange deadline, after which every request sent
// (and not queued behind another) has answered.
const std::chrono::milliseconds kAnswerLimit = HttpTransportOptions{}.deadline + std::chrono::seconds(2);

}  // namespace

namespace {
bool backendOnDevice = false;
BackendLink* current = nullptr;  // the link of this run
}  // namespace

// An empty result means the value is usable. Any other value than "embedded" is tried by building
// a transport, which is dropped again; no client is touched.
std::optional<std::string> BackendLink::Check(const AppOptions& options) {
    if (options.backend == "embedded") return std::nullopt;
    std::string error;
    if (HttpTransport::Create(options.backend, {}, error)) return std::nullopt;
    return "--backend takes \"embedded\" or an http:// or https:// address such as http://127.0.0.1:8080; " +
           error;
}

BackendLink::BackendLink() = default;

// The transport's workers are joined before the counter they report to goes.
BackendLink::~BackendLink() {
    client.reset();
    host.reset();
}

// Overwrites waitEachFrame, so a value set before Awake does not last.
void BackendLink::Awake() {
    waitEachFrame = Application::IsHeadless();
}

bool BackendLink::Open(const std::string& backend) {
    current = this;
    wanted = backend;
    backendOnDevice = backend == "embedded";
    const std::string titleId = DeploymentSettings::Current().online.titleId;
    std::string error;
    std::shared_ptr<PlayFabTransport> transport;
    if (backend == "embedded") {
        host = BackendHost::StartEmbedded(Application::PersistentDataPath(), titleId,
                                          Resources::LoadText("TitleData"), error);
        if (host) transport = std::make_shared<InProcessTransport>(host->EmbeddedApi());
    } else {
        transport = HttpTransport::Create(backend, {}, error);
    }
    if (!transport) {
        Log::Error("ONLINE: no backend for this run: " + error);
        return false;
    }
    Use(transport, titleId, host != nullptr);
    Log::Info(std::string("ONLINE: backend ") + (host ? "embedded in the data folder" : backend));
    return true;
}

bool BackendLink::OnDevice() {
    return backendOnDevice;
}

void BackendLink::Reopen() {
    if (current && !current->client && !current->wanted.empty()) current->Open(current->wanted);
}

void BackendLink::Use(std::shared_ptr<PlayFabTransport> transport, const std::string& titleId,
                      bool onDevice) {
    current = this;
    backendOnDevice = onDevice;
    counting = std::make_shared<CountingTransport>(std::move(transport));
    client = std::make_shared<PlayFabClientInstanceAPI>(counting, titleId);
    PlayFabClientAPI::SetDefault(client);
}

void BackendLink::WaitForAnswers() {
    if (counting && !counting->Wait(kAnswerLimit)) Log::Warning("ONLINE: the backend has not answered yet");
}

void BackendLink::Update() {
    if (waitEachFrame) WaitForAnswers();
}

void BackendLink::OnDestroy() {
    if (client && PlayFabClientAPI::Default() == client) PlayFabClientAPI::SetDefault(nullptr);
    if (current == this) {
        current = nullptr;
        backendOnDevice = false;
    }
}

}  // namespace nuxa
