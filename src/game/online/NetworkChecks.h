#pragma once
// The two network checks: whether the device has any network, and whether a known public page
// really answers over it. Both block the calling thread (the second for a whole GET).
//
// `reachable` is the platform's network reachability; by default a machine with a network
// interface that is up (not the loopback) counts as reachable. Tests hand in their own.
#include <string>

namespace nuxa {

using NetworkReachability = bool (*)();

bool AnyNetworkInterface();

// Reachability alone; sends nothing.
bool ChickingConnectionWithoutRequiest(NetworkReachability reachable = AnyNetworkInterface);
// Reachability, then a GET of the deployment's connection-check address.
bool CheckingConnection(NetworkReachability reachable = AnyNetworkInterface);
// Whether `resource` answers with a status from 200 to 298 (an empty body counts).
bool GetHtmlFromUri(const std::string& resource);

}  // namespace nuxa
