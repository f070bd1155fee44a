/*
 * Turns enumeration values into text. Small enumerations numbered from 0 look their name up in a
 * table through NameIn, while world and planet names are computed from the number.
 */
#include "game/core/MetaData.h"

#include <array>

namespace nuxa {
namespace {

// The value is used directly as the table index, so each table must list its names in numeric
// order without gaps. GameMode 2 gives "Mission"; 3 lies past the end and gives "3". The sign is
// tested first because a negative index would turn into a huge size_t.
template <typename Enum, size_t N>
std::string NameIn(const std::array<const char*, N>& names, Enum value) {
    const auto index = static_cast<int32_t>(value);
    if (index >= 0 && static_cast<size_t>(index) < N) return names[index];
    return std::to_string(index);
}

}  // namespace

std::string MetaData::Name(Tutorial value) {
    static constexpr std::array<const char*, 5> kNames = {"None", "NoTouch", "ControlLeftOrOnTouch",
                                                          "ControlRightOrOnTouch", "Complete"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(ControlType value) {
    static constexpr std::array<const char*, 2> kNames = {"Touch", "Slide"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(ScurityType value) {
    static constexpr std::array<const char*, 3> kNames = {"None", "DES", "DES3"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(TypeMission value) {
    static constexpr std::array<const char*, 3> kNames = {"None", "Mission", "AssociatedPoint"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(InitEnum value) {
    // Ordered by number, not by the order in which start-up passes through the states. The size is
    // explicit, so a forgotten entry would compile and leave a null pointer, from which no
    // std::string may be built.
    static constexpr std::array<const char*, 8> kNames = {
        "None",        "ConnectionByServer",   "Prepare", "DataFileSaves",
        "WorldLoaded", "DataPlayerFromDivice", "Ready",   "NeverComplete"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(Sound value) {
    static constexpr std::array<const char*, 2> kNames = {"Enable", "Disable"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(GameMode value) {
    static constexpr std::array<const char*, 3> kNames = {"None", "Endless", "Mission"};
    return NameIn(kNames, value);
}

std::string MetaData::Name(SolerPower value) {
    const auto index = static_cast<int32_t>(value);
    // Values count from 0 and names from 1: value 2 gives "Planet_3".
    if (index >= 0 && index < kWorldCount) return "Planet_" + std::to_string(index + 1);
    return std::to_string(index);
}

std::string MetaData::Name(Planets value) {
    const auto index = static_cast<int32_t>(value);
    if (index >= 0 && index < kWorldCount) return "Player" + std::to_string(index + 1);
    if (index == static_cast<int32_t>(Planets::Friendly)) return "Friendly";
    // Traps fill 10 to 79, seven to a world. Value 27 has offset 17; 17 / 7 = 2 and 17 % 7 = 3,
    // each plus 1, give "Planet_3_4".
    const int first = static_cast<int32_t>(Planets::Planet_1_1);
    if (index >= first && index < first + kWorldCount * kPlanetsPerWorld) {
        const int offset = index - first;
        return "Planet_" + std::to_string(offset / kPlanetsPerWorld + 1) + "_" +
               std::to_string(offset % kPlanetsPerWorld + 1);
    }
    return std::to_string(index);
}

}  // namespace nuxa
