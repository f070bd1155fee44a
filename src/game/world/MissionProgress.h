#pragma once
// The two progress strings mirrored to the backend.
//
// Mission-progress string ("IdMission" on the device, "Missions" on the backend): one entry per
// world in map order, each ended by "+": "S<world Id>_", then "T" (open) or "F", then optionally
// "_L<Id>" with the Id of the last level, in list order, that is won. Example: S1_T_L4+S2_T+S3_F+
//
// Levels string ("Levels" on the backend): one letter per level of the whole map, worlds in map
// order and levels in list order, "A" to "D" for 0 to 3 stars.
#include <string>
#include <string_view>

#include "game/world/ZelmoraCore.h"

namespace nuxa {

class MissionProgress {
public:
    using Level = ZelmoraCore::Level;
    using SolarSystem = ZelmoraCore::SolarSystem;

    // A world or level whose gate list is empty or whose first gate is verified.
    static bool FirstGateOpen(const Level& worldOrLevel);

    static std::string Build(const SolarSystem& map);
    // Opens what the string records on a map: world w (the w-th non-empty entry) when its flag
    // is "T", and its levels whose Id is at most the level mark. Entries past the map's end and
    // level marks that are not "L" and a number are skipped.
    static void Apply(std::string_view idMission, SolarSystem& map);
    // Whether the string records this level as won: the entry of the level's world (by the
    // number in its PlanetsId) has a level mark of at least the level's Id.
    static bool RecordsWon(std::string_view idMission, const Level& level);

    // From the stored star counts (GetPointByMaximum).
    static std::string LevelsString(const SolarSystem& map);
    // 'A'..'D' for 0..3, and the reverse: -1 for any other letter.
    static char LetterForStars(int stars);
    static int StarsForLetter(char letter);
};

}  // namespace nuxa
