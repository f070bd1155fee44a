/*
 * Splits an address into host and path, sends one blocking GET through httplib, and turns failures
 * into an empty optional.
 */
#include "services/playfab/WebGet.h"

#include <httplib.h>

#include <regex>

namespace nuxa::playfab {

std::optional<WebAnswer> WebGet(const std::string& url, std::chrono::seconds timeout) {
    // Group 1 is the scheme and host, up to the first "/", "?" or "#"; group 2 is the rest, such
    // as "/a?b=1".
    static const std::regex address(R"(^(https?://[^/?#\s]+)(\S*)$)", std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(url, parts, address)) return std::nullopt;
    const std::string path = parts[2].length() > 0 ? parts[2].str() : std::string(1, '/');
    try {
        httplib::Client client(parts[1].str());
        if (!client.is_valid()) return std::nullopt;
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_follow_location(false);
        const httplib::Result answer = client.Get(path);
        // Only a failed exchange ends here; a 404 or 500 is still an answer.
        if (!answer) return std::nullopt;
        return WebAnswer{answer->status, answer->body};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace nuxa::playfab
