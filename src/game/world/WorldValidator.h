#pragma once
// Checks a world map against what the game relies on: world positions, ids and keys, each
// level's world, gates (a closed world has one, no level is won in the file), whole-number
// Associated and world thresholds the earlier worlds' stars can reach, trap kinds that exist in
// the play scene (Planet_<w>_<p>, w 1..10, p 1..7) with their matching body number, the
// friendly-star kind, and values play divides or waits by.
#include <string>
#include <vector>

#include "game/world/ZelmoraCore.h"

namespace nuxa {

class WorldValidator {
public:
    struct Violation {
        int world = 0;  // 1-based position in the map
        int level = 0;  // 1-based position in the world; 0 for the world itself
        std::string levelId;
        std::string problem;

        // "world 3 level 7 (Planet_3_Level_7): ..." or "world 3 (Planet_3): ...".
        std::string ToString() const;
    };

    static std::vector<Violation> Validate(const ZelmoraCore::World& world);
    // Whether the play scene has a trap template of this name.
    static bool IsTrapTemplate(const std::string& itemId);
};

}  // namespace nuxa
