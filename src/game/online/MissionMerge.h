#pragma once
// Merging two copies of the mission-progress string (the device's and the backend's), so that
// progress won on either side survives a sign-in: a world open in either copy stays open, and
// the higher level mark of a world wins. Worlds keep the device's order; worlds only the other
// copy has follow in its order. Entries that cannot be read are kept from the device as they are.
#include <string>
#include <string_view>

namespace nuxa {

std::string MergeMissionProgress(std::string_view device, std::string_view backend);

}  // namespace nuxa
