#include "services/playfab/WebGet.h"

#include <httplib.h>

#include <regex>

#include "services/playfab/ExchangeWatchdog.h"

namespace nuxa::playfab {

std::optional<WebAnswer> WebGet(const std::string& url, WebGetLimits limits) {
    static const std::regex address(R"(^(https?://[^/?#\s]+)(\S*)$)", std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(url, parts, address)) return std::nullopt;
    const std::string path = parts[2].length() > 0 ? parts[2].str() : std::string(1, '/');
    try {
        httplib::Client client(parts[1].str());
        if (!client.is_valid()) return std::nullopt;
        client.set_connection_timeout(limits.timeout);
        client.set_read_timeout(limits.timeout);
        client.set_follow_location(false);

        WebAnswer answer;
        bool enough = false;
        httplib::Request request;
        request.method = "GET";
        request.path = path;
        // Called before the body (not at all when there is none), so the status of an answer
        // cut short once enough of it is in is known.
        request.response_handler = [&](const httplib::Response& response) {
            answer.status = response.status;
            return true;
        };
        request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
            const size_t room = limits.keepBytes - answer.body.size();
            answer.body.append(data, std::min(size, room));
            enough = size >= room;
            return !enough;
        };
        ExchangeWatchdog watchdog;
        const uint64_t watch = watchdog.Arm(client, ExchangeWatchdog::Clock::now() + limits.deadline);
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        const bool ok = client.send(request, response, error);
        const bool cut = watchdog.Disarm(watch);
        // Stopping once enough of the body is in is not a failure: the check reads only the start.
        if (cut || (!ok && !enough)) return std::nullopt;
        if (ok) answer.status = response.status;
        return answer;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace nuxa::playfab
