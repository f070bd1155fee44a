#pragma once
// A per-world summary of a map, for content authors: level count and the ranges of mission
// length, speed, spawn interval, trap kinds and friendly stars, the points the levels can give
// and the points the world needs.
#include <string>
#include <vector>

#include "game/world/ZelmoraCore.h"

namespace nuxa {

class WorldStats {
public:
    struct Range {
        float min = 0;
        float max = 0;
    };

    struct Row {
        int world = 0;
        std::string name;
        int levels = 0;
        Range length;           // PlayDistance, world units
        Range speed;            // MaximumVelocity
        Range spawn;            // SpeedDrop, seconds
        Range kinds;            // trap kinds per level
        int friendly = 0;       // friendly stars over all levels
        int points = 0;         // the most stars the levels give (3 each)
        std::string threshold;  // Associated: points needed to open; "open" without a gate
    };

    static std::vector<Row> Rows(const ZelmoraCore::World& world);
    // The rows as an aligned text table with a heading line.
    static std::string Table(const ZelmoraCore::World& world);
};

}  // namespace nuxa
