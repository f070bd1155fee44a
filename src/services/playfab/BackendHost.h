#pragma once
// Where the game's backend client points: the bundled server running inside the game on a
// database in the data directory (offline play with nothing else started), or a separate
// server at an http(s) address. Owns the server while it lives.
//
//   auto host = BackendHost::StartEmbedded(dataDir, titleId, Resources::LoadText("TitleData"), error);
//   host->MakeDefault();   // PlayFabClientAPI::... calls now reach it
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "services/playfab/HttpTransport.h"
#include "services/playfab/PlayFabClientInstanceAPI.h"

namespace nuxa::server {
class BackendStore;
class ClientApi;
}  // namespace nuxa::server

namespace nuxa::playfab {

class BackendHost {
public:
    static constexpr const char* kDatabaseFile = "backend.sqlite";

    // Opens <dataDir>/backend.sqlite (creating the folder and file). Null with `error` set (and
    // logged) when the title data is not valid or the database cannot be opened.
    static std::unique_ptr<BackendHost> StartEmbedded(const std::filesystem::path& dataDir,
                                                      std::string titleId, std::string_view titleDataJson,
                                                      std::string& error);
    // A client for a server at `url` ("http://127.0.0.1:8080", "https://host").
    static std::unique_ptr<BackendHost> Connect(const std::string& url, std::string titleId,
                                                std::string& error, HttpTransportOptions options = {});
    ~BackendHost();

    std::shared_ptr<PlayFabClientInstanceAPI> Client() const { return client; }
    // Makes Client() the instance behind the static PlayFabClientAPI calls.
    void MakeDefault();
    bool IsEmbedded() const { return api != nullptr; }
    // The embedded server's handler (null when connected to a separate server).
    std::shared_ptr<server::ClientApi> EmbeddedApi() const { return api; }

private:
    BackendHost() = default;

    std::shared_ptr<server::BackendStore> store;
    std::shared_ptr<server::ClientApi> api;
    std::shared_ptr<PlayFabClientInstanceAPI> client;
};

}  // namespace nuxa::playfab
