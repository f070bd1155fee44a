#include "game/online/BackendLink.h"

#include "engine/app/App.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "game/online/OnlineSettings.h"
#include "services/playfab/BackendHost.h"
#include "services/playfab/HttpTransport.h"

namespace nuxa {

std::optional<std::string> BackendLink::Check(const AppOptions& options) {
    if (options.backend == "embedded") return std::nullopt;
    std::string error;
    if (playfab::HttpTransport::Create(options.backend, {}, error)) return std::nullopt;
    return "--backend takes \"embedded\" or an http:// or https:// address such as http://127.0.0.1:8080; " +
           error;
}

BackendLink::BackendLink() = default;
BackendLink::~BackendLink() = default;

bool BackendLink::Open(const std::string& backend) {
    const std::string titleId = OnlineSettings::Current().titleId;
    std::string error;
    if (backend == "embedded") {
        host = playfab::BackendHost::StartEmbedded(Application::PersistentDataPath(), titleId,
                                                   Resources::LoadText("TitleData"), error);
    } else {
        host = playfab::BackendHost::Connect(backend, titleId, error);
    }
    if (!host) {
        Log::Error("ONLINE: no backend for this run: " + error);
        return false;
    }
    host->MakeDefault();
    Log::Info(std::string("ONLINE: backend ") + (host->IsEmbedded() ? "embedded in the data folder" : backend));
    return true;
}

void BackendLink::OnDestroy() {
    host.reset();
}

}  // namespace nuxa
