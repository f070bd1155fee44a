#pragma once
// Hands each request's JSON straight to the bundled server's handler, on a worker thread of
// its own, in the order sent: the same bodies and envelopes as over HTTP, without a socket.
#include <memory>

#include "services/playfab/PlayFabTransport.h"
#include "services/playfab/RequestQueue.h"

namespace nuxa::server {
class ClientApi;
}

namespace nuxa::playfab {

class InProcessTransport : public PlayFabTransport {
public:
    explicit InProcessTransport(std::shared_ptr<server::ClientApi> api);
    void Send(TransportRequest request, Completion done) override;

private:
    std::shared_ptr<server::ClientApi> api;
    RequestQueue queue;  // last member: its destructor drains it while `api` still lives
};

}  // namespace nuxa::playfab
