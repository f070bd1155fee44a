// The two network checks of ZelmoraAPIServer: whether the device has any network, and whether a
// known public page really answers over it.
#include <httplib.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <regex>

#include "engine/platform/Log.h"
#include "game/online/OnlineSettings.h"
#include "game/online/ZelmoraAPIServer.h"

namespace nuxa {
namespace {

// Any interface that is up, is not the loopback and has an address.
bool AnyNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = entry->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool ZelmoraAPIServer::ChickingConnectionWithoutRequiest() {
    return NetworkReachable ? NetworkReachable() : AnyNetworkInterface();
}

bool ZelmoraAPIServer::CheckingConnection() {
    if (!ChickingConnectionWithoutRequiest()) return false;
    return GetHtmlFromUri(OnlineSettings::Current().connectionCheckUrl);
}

bool ZelmoraAPIServer::GetHtmlFromUri(const std::string& resource) {
    static const std::regex address(R"(^(https?://[^/?#\s]+)([^\s]*)$)", std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(resource, parts, address)) return false;
    std::string path = parts[2].str();
    if (path.empty()) path = "/";
    try {
        httplib::Client client(parts[1].str());
        if (!client.is_valid()) return false;
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(5, 0);
        client.set_follow_location(false);
        // The first 80 characters of a 2xx answer, padded with NULs: so an empty body still
        // counts as an answer.
        std::string html;
        const httplib::Result answer = client.Get(path);
        if (!answer) return false;
        if (answer->status >= 200 && answer->status <= 298) {
            std::string buffer(80, '\0');
            buffer.replace(0, std::min<size_t>(80, answer->body.size()), answer->body, 0, 80);
            html += buffer;
        }
        return !html.empty();
    } catch (const std::exception& error) {
        Log::Warning(std::string("ONLINE: connection check failed: ") + error.what());
        return false;
    }
}

}  // namespace nuxa
