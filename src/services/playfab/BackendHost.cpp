/*
 * Builds a backend client over one of two transports and ties the lifetime of what lies behind it
 * to the host. The embedded way stacks store, handler, in-process transport and client, each built
 * on the one before; the connected way has only an HTTP transport and a client. Neither becomes
 * the target of the static calls until MakeDefault is called, and the destructor takes that back.
 */
#include "services/playfab/BackendHost.h"

#include <system_error>

#include "engine/platform/Log.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/SqliteStore.h"
#include "server/TitleData.h"
#include "services/playfab/InProcessTransport.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa::playfab {

std::unique_ptr<BackendHost> BackendHost::StartEmbedded(const std::filesystem::path& dataDir,
                                                        std::string titleId, std::string_view titleDataJson,
                                                        std::string& error) {
    // Each step runs only if the one before it succeeded, so the error text belongs to the first
    // failure and no database is opened for title data that does not parse.
    auto titleData = server::TitleData::Parse(titleDataJson, error);
    std::error_code io;
    if (titleData) std::filesystem::create_directories(dataDir, io);
    std::shared_ptr<server::BackendStore> store;
    if (titleData && !io) store = server::SqliteStore::Open(dataDir / kDatabaseFile, error);
    // The folder step reports through its own error code, which has to be turned into text here. A
    // folder that already exists is not an error.
    if (io) error = "cannot create " + dataDir.string() + ": " + io.message();
    if (!store) {
        Log::Error("BACKEND: embedded server not started: " + error);
        return nullptr;
    }
    server::ServerOptions options;
    // Copied, not moved: the client below still needs the id.
    options.titleId = titleId;
    options.titleData = titleData->Values();
    // The device's own backend ranks only this device's player: its league is posted as before.
    options.clientStatisticWrites = true;
    std::unique_ptr<BackendHost> host(new BackendHost());
    host->store = store;
    host->api = std::make_shared<server::ClientApi>(store, std::move(options));
    host->client = std::make_shared<PlayFabClientInstanceAPI>(std::make_shared<InProcessTransport>(host->api),
                                                              std::move(titleId));
    return host;
}

std::unique_ptr<BackendHost> BackendHost::Connect(const std::string& url, std::string titleId,
                                                  std::string& error, HttpTransportOptions options) {
    // Checks the form of the address and sends nothing, so a server that is down shows up only at
    // the first call.
    std::shared_ptr<HttpTransport> transport = HttpTransport::Create(url, std::move(options), error);
    if (!transport) {
        Log::Error("BACKEND: " + error);
        return nullptr;
    }
    std::unique_ptr<BackendHost> host(new BackendHost());
    host->client = std::make_shared<PlayFabClientInstanceAPI>(transport, std::move(titleId));
    return host;
}

BackendHost::~BackendHost() {
    // Cleared only if it is still this host's client. If host A and then host B were made default,
    // destroying A leaves B in place.
    if (PlayFabClientAPI::Default() == client) PlayFabClientAPI::SetDefault(nullptr);
}

void BackendHost::MakeDefault() {
    PlayFabClientAPI::SetDefault(client);
}

}  // namespace nuxa::playfab
