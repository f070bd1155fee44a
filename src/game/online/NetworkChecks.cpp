#include "game/online/NetworkChecks.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "game/core/DeploymentSettings.h"
#include "services/playfab/WebGet.h"

namespace nuxa {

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

bool ChickingConnectionWithoutRequiest(NetworkReachability reachable) {
    return reachable ? reachable() : AnyNetworkInterface();
}

bool CheckingConnection(NetworkReachability reachable) {
    if (!ChickingConnectionWithoutRequiest(reachable)) return false;
    return GetHtmlFromUri(DeploymentSettings::Current().online.connectionCheckUrl);
}

bool GetHtmlFromUri(const std::string& resource) {
    const auto answer = playfab::WebGet(resource);
    if (!answer) return false;
    // The first 80 characters of a 2xx answer, padded with NULs: so an empty body still counts.
    std::string html;
    if (answer->status >= 200 && answer->status <= 298) {
        std::string buffer(80, '\0');
        std::copy_n(answer->body.begin(), std::min<size_t>(80, answer->body.size()), buffer.begin());
        html += buffer;
    }
    return !html.empty();
}

}  // namespace nuxa
