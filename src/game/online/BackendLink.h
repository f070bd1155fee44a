#pragma once
// Where the game's backend client points for this run, held on the start-up object for the
// whole run: the bundled server inside the game on a database in the data folder (the default,
// "embedded"), or a separate server at the --backend address.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace nuxa {

struct AppOptions;

namespace playfab {
class BackendHost;
}

class BackendLink : public Component {
public:
    // What is wrong with the --backend value (a message), or nothing.
    static std::optional<std::string> Check(const AppOptions& options);

    // Starts or connects as `backend` says ("embedded" or an http(s) address) and makes it the
    // client behind the game's backend calls. False (logged) when that failed; the calls then
    // fail and the sign-in offers to reconnect.
    bool Open(const std::string& backend);

    BackendLink();
    ~BackendLink() override;
    void OnDestroy() override;

    playfab::BackendHost* Host() const { return host.get(); }

private:
    std::unique_ptr<playfab::BackendHost> host;
};

}  // namespace nuxa
