/*
 * Condenses each world's levels into one row and prints the rows as aligned text. Rows walks the
 * worlds in map order and grows four ranges level by level through Widen. Table calls Rows and
 * turns each range into text with Format before laying out the columns.
 */
#include "game/world/WorldStats.h"

#include <algorithm>
#include <cstdio>

namespace nuxa {
namespace {

void Widen(WorldStats::Range& range, float value, bool first) {
    // The first value sets both ends; otherwise the default 0 would stay as the minimum. Lengths 5
    // and 8 give 5 to 8, not 0 to 8.
    if (first) {
        range = {value, value};
        return;
    }
    range.min = std::min(range.min, value);
    range.max = std::max(range.max, value);
}

std::string Format(const WorldStats::Range& range, const char* format) {
    char low[32];
    char high[32];
    std::snprintf(low, sizeof low, format, range.min);
    std::snprintf(high, sizeof high, format, range.max);
    // Equal ends print once: with "%.0f", 4 to 4 gives "4" and 4 to 7 gives "4-7".
    return range.min == range.max ? std::string(low) : std::string(low) + "-" + high;
}

}  // namespace

std::vector<WorldStats::Row> WorldStats::Rows(const ZelmoraCore::World& file) {
    std::vector<Row> rows;
    int position = 0;
    for (const auto& world : file.SolarSystem.Planets) {
        Row row;
        row.world = ++position;
        row.name = world.DisplayName;
        row.levels = static_cast<int>(world.ChiledLevel.size());
        row.threshold = world.gate.empty() ? "open" : world.Associated;
        // Starts afresh for each world. A world without levels keeps its ranges at 0 to 0.
        bool first = true;
        for (const auto& level : world.ChiledLevel) {
            Widen(row.length, level.PlayDistance(), first);
            Widen(row.speed, level.MaximumVelocity, first);
            Widen(row.spawn, level.SpeedDrop, first);
            Widen(row.kinds, static_cast<float>(level.Planets.size()), first);
            row.friendly += static_cast<int>(level.FriendlyPlanets.size());
            first = false;
        }
        row.points = 3 * row.levels;
        rows.push_back(row);
    }
    return rows;
}

std::string WorldStats::Table(const ZelmoraCore::World& file) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "%-5s %-16s %6s %9s %9s %10s %5s %8s %6s %9s\n", "world", "name",
                  "levels", "length", "speed", "spawn (s)", "traps", "friendly", "points", "threshold");
    text += line;
    for (const Row& row : Rows(file)) {
        // The name is padded to 16 characters and cut beyond that, so a long one cannot shift the
        // later columns. The temporary strings behind c_str() live until the call ends.
        std::snprintf(line, sizeof line, "%-5d %-16.16s %6d %9s %9s %10s %5s %8d %6d %9s\n", row.world,
                      row.name.c_str(), row.levels, Format(row.length, "%.0f").c_str(),
                      Format(row.speed, "%.2f").c_str(), Format(row.spawn, "%.2f").c_str(),
                      Format(row.kinds, "%.0f").c_str(), row.friendly, row.points, row.threshold.c_str());
        text += line;
    }
    return text;
}

}  // namespace nuxa
