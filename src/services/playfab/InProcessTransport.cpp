/*
 * Queues each request as a job that holds its own reference to the handler; the answer carries
 * failure None, so errors show only in its status and body.
 */
#include "services/playfab/InProcessTransport.h"

#include "server/ClientApi.h"

namespace nuxa::playfab {

InProcessTransport::InProcessTransport(std::shared_ptr<server::ClientApi> api) : api(std::move(api)) {}

void InProcessTransport::Send(TransportRequest request, Completion done) {
    queue.Push([api = api, request = std::move(request), done = std::move(done)] {
        const auto answer =
            api->Handle({request.operation, request.body, request.sessionTicket, "127.0.0.1"});
        done({TransportFailure::None, "", answer.httpStatus, answer.body});
    });
}

}  // namespace nuxa::playfab
