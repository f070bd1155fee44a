/*
 * Reads the world number out of PlanetsId: "Planet_4" gives 4, while "Planet_4_Level_2" leaves
 * "4_Level_2", not a whole number, and gives 0.
 */
#include "game/core/WorldRecords.h"

#include "game/core/StoredNumber.h"

namespace nuxa {

int WorldRecords::Level::WorldNumber() const {
    const size_t underscore = PlanetsId.find('_');
    if (underscore == std::string::npos) return 0;
    return TryParseWholeNumber(std::string_view(PlanetsId).substr(underscore + 1)).value_or(0);
}

}  // namespace nuxa
