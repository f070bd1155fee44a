#pragma once
// How the client's calls reach a server: one JSON body out to POST /Client/<operation>, one
// answer back. Implementations run the exchange off the calling thread and call `done` from
// their own thread, never inside Send.
#include <functional>
#include <string>

namespace nuxa::playfab {

struct TransportRequest {
    std::string operation;      // "GetLeaderboard"
    std::string body;           // JSON object
    std::string sessionTicket;  // sent as X-Authorization when not empty
    // Writes to one player's data are sent one after another, in the order they were made.
    bool ordered = false;
};

enum class TransportFailure { None, HostnameNotFound, ConnectionTimeout, ConnectionRefused, SocketError };

struct TransportResponse {
    TransportFailure failure = TransportFailure::None;
    std::string failureText;  // what went wrong, when failure is set
    int httpStatus = 0;
    std::string body;
};

class PlayFabTransport {
public:
    using Completion = std::function<void(TransportResponse)>;
    virtual ~PlayFabTransport() = default;
    virtual void Send(TransportRequest request, Completion done) = 0;
};

}  // namespace nuxa::playfab
