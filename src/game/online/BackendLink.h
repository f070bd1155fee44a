#pragma once
// Where the game's backend client points for this run, held on the start-up object for the
// whole run: the bundled server inside the game on a database in the data folder (the default,
// "embedded"), or a separate server at the --backend address.
//
// A headless run steps a virtual clock far faster than a server answers, so there each frame
// waits until the requests in flight have answered: an answer then arrives a frame after its
// request, on every run alike. A window run never waits.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace nuxa {

struct AppOptions;

namespace playfab {
class BackendHost;
class PlayFabTransport;
class PlayFabClientInstanceAPI;
}  // namespace playfab

class BackendLink : public Component {
public:
    // What is wrong with the --backend value (a message), or nothing.
    static std::optional<std::string> Check(const AppOptions& options);

    // Starts or connects as `backend` says ("embedded" or an http(s) address) and makes it the
    // client behind the game's backend calls. False (logged) when that failed; the calls then
    // fail and the sign-in offers to reconnect.
    bool Open(const std::string& backend);
    // The same over a transport of the caller's (tests: one that fails on demand); `onDevice`:
    // it reaches a server that keeps its data in the data folder.
    void Use(std::shared_ptr<playfab::PlayFabTransport> transport, const std::string& titleId,
             bool onDevice = false);
    // Whether this run's backend keeps its data in the data folder (the embedded one), so that a
    // failed call may be the device's storage being full rather than the network.
    static bool OnDevice();
    // Opens again the backend that this run's Open could not start (an embedded one whose data
    // folder had no room); does nothing when it runs. Called before each sign-in.
    static void Reopen();

    // Waits (up to the transport's own time-out) until every request sent has answered.
    void WaitForAnswers();
    // Whether Update waits for answers; on in headless runs.
    bool waitEachFrame = false;

    BackendLink();
    ~BackendLink() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    playfab::BackendHost* Host() const { return host.get(); }

    class CountingTransport;

private:
    std::string wanted;  // what Open was given
    std::unique_ptr<playfab::BackendHost> host;
    std::shared_ptr<CountingTransport> counting;
    std::shared_ptr<playfab::PlayFabClientInstanceAPI> client;
};

}  // namespace nuxa
