/*
 * Walks a parsed map once, in order, and collects each broken rule as a Violation instead of
 * stopping at the first. Expected ids and keys are rebuilt from an entry's position, so a
 * misplaced world or level shows up as a mismatch with its place. Two things carry over from world
 * to world: the level ids already seen and the points the earlier worlds can give. The map is only
 * read, and an empty result means that none of these checks failed.
 */
#include "game/world/WorldValidator.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "game/core/PlayTuning.h"
#include "game/core/StoredNumber.h"

namespace nuxa {
namespace {

using Level = ZelmoraCore::Level;

// The four-iterator form of std::equal also returns false for different lengths. The casts are
// needed because std::tolower is undefined for negative char values.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The first level is played on a hand-made layout: it spawns no traps and no friendly stars.
using PlayTuning::kFirstLevel;
// The one friendly-star kind the play scene has.
constexpr const char* kFriendlyStar = "FriendlyStar";
// A level gives at most this many points (its stars).
constexpr int kPointsPerLevel = 3;

// The body number a trap kind "Planet_<w>_<p>" goes with; none for another name.
std::optional<MetaData::Planets> TrapNumber(const std::string& itemId) {
    // Builds each valid name and compares it whole instead of parsing the text, so "Planet_2_3"
    // gives PlanetOf(2, 3), while "Planet_02_3", "planet_2_3" or a name with trailing characters
    // gives nothing.
    for (int w = 1; w <= MetaData::kWorldCount; ++w) {
        for (int p = 1; p <= MetaData::kPlanetsPerWorld; ++p) {
            if (itemId == "Planet_" + std::to_string(w) + "_" + std::to_string(p))
                return MetaData::PlanetOf(w, p);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string WorldValidator::Violation::ToString() const {
    // Position 0 for the level and an empty levelId are left out, so the violation for an empty
    // map reads "world 0: the map has no worlds".
    std::string where = "world " + std::to_string(world);
    if (level > 0) where += " level " + std::to_string(level);
    if (!levelId.empty()) where += " (" + levelId + ")";
    return where + ": " + problem;
}

bool WorldValidator::IsTrapTemplate(const std::string& itemId) {
    // Shares TrapNumber with Validate, so both accept the same set of names.
    return TrapNumber(itemId).has_value();
}

std::vector<WorldValidator::Violation> WorldValidator::Validate(const ZelmoraCore::World& file) {
    std::vector<Violation> found;
    const auto& worlds = file.SolarSystem.Planets;
    // The loop below then has nothing to visit, and this is the only violation returned.
    if (worlds.empty()) found.push_back({0, 0, "", "the map has no worlds"});
    std::set<std::string> levelIds;
    int reachable = 0;  // the most points the worlds so far give

    for (size_t wi = 0; wi < worlds.size(); ++wi) {
        const Level& world = worlds[wi];
        const int w = static_cast<int>(wi) + 1;
        const auto report = [&](int level, const std::string& levelId, std::string problem) {
            // Level 0 marks a problem of the world itself. The world number comes from the
            // enclosing iteration, so callers pass only the level's position and id.
            found.push_back({w, level, levelId, std::move(problem)});
        };
        // Derived from the position and not from the stored LevelId, so one wrong key in the file
        // does not spread into the keys expected of its levels.
        const std::string worldKey = "Planet_" + std::to_string(w);

        if (w > MetaData::kWorldCount)
            report(0, world.LevelId, "the game has only ten worlds (Planet_1 to Planet_10)");
        if (world.Id != w)
            report(0, world.LevelId, "Id is " + std::to_string(world.Id) + ", must be " + std::to_string(w));
        if (world.LevelId != worldKey)
            report(0, world.LevelId, "LevelId " + Quoted(world.LevelId) + " must be " + Quoted(worldKey));
        // Kept as an optional because the gate check further down needs the number too and must
        // skip a text that did not parse.
        const std::optional<int32_t> threshold = TryParseWholeNumber(world.Associated);
        if (!threshold) {
            // At this point reachable covers the earlier worlds only, so the first world is
            // compared with 0: any positive threshold there is reported.
            report(0, world.LevelId, "Associated " + Quoted(world.Associated) + " is not a whole number");
        } else if (*threshold > reachable) {
            report(0, world.LevelId,
                   "Associated " + world.Associated +
                       " can never be reached: the worlds before it give at most " +
                       std::to_string(reachable) + " points");
        }
        // The first world is open by having no gate; any other world with a threshold is meant
        // to start closed.
        if (w > 1 && world.gate.empty() && threshold && *threshold > 0) {
            report(0, world.LevelId,
                   "has no gate, so it is open from the start although it needs " + world.Associated +
                       " points");
        }
        // Added after this world's own threshold check, since its levels cannot pay for opening
        // it. If the first world has 7 levels, reachable becomes 21, and a second world asking for
        // 22 is reported while 21 passes.
        reachable += kPointsPerLevel * static_cast<int>(world.ChiledLevel.size());
        if (world.ChiledLevel.empty()) report(0, world.LevelId, "has no levels");

        for (size_t li = 0; li < world.ChiledLevel.size(); ++li) {
            const Level& level = world.ChiledLevel[li];
            const int k = static_cast<int>(li) + 1;
            // Binds the level's position and id, so that the checks below supply only the text.
            const auto problem = [&](std::string text) { report(k, level.LevelId, std::move(text)); };
            const std::string levelKey = worldKey + "_Level_" + std::to_string(k);

            if (level.Id != k)
                problem("Id is " + std::to_string(level.Id) + ", must be " + std::to_string(k));
            // insert reports false in second when the id is already in the set, which spans all
            // worlds. The else keeps a copied id to one report: a second level still named
            // "Planet_1_Level_1" is called a duplicate and not also a wrong key.
            if (!levelIds.insert(level.LevelId).second) {
                problem("LevelId " + Quoted(level.LevelId) + " is used by an earlier level");
            } else if (level.LevelId != levelKey) {
                problem("LevelId " + Quoted(level.LevelId) + " must be " + Quoted(levelKey));
            }
            // Against the expected key, so a wrong world key is reported once, at the world.
            if (!SameIgnoringCase(level.PlanetsId, worldKey)) {
                problem("PlanetsId " + Quoted(level.PlanetsId) + " is not its world's LevelId " +
                        Quoted(worldKey));
            }
            if (!TryParseWholeNumber(level.Associated)) {
                problem("Associated " + Quoted(level.Associated) + " is not a whole number");
            }
            // MissionProgress::FirstGateOpen answers true for an empty gate list, so Build would
            // take such a level for a won one.
            if (level.gate.empty()) problem("has no gate, so it would count as won from the start");
            for (size_t gi = 0; gi < level.gate.size(); ++gi) {
                if (level.gate[gi].isVerified)
                    problem("gate " + std::to_string(gi + 1) +
                            " is already verified in the file, so the level counts as won from the start");
            }
            for (size_t bi = 0; bi < level.Planets.size(); ++bi) {
                const auto& body = level.Planets[bi];
                const std::string which = "trap kind " + std::to_string(bi + 1) + " " + Quoted(body.ItemId);
                const std::optional<MetaData::Planets> number = TrapNumber(body.ItemId);
                // An unknown kind has no number to compare with, so the mismatch check runs only
                // once the name has been found.
                if (!number) {
                    problem(which + " does not exist");
                } else if (body.Planet != *number) {
                    problem(which + " has Planet " + std::to_string(static_cast<int32_t>(body.Planet)) +
                            ", its kind's number is " + std::to_string(static_cast<int32_t>(*number)));
                }
            }
            for (size_t fi = 0; fi < level.FriendlyPlanets.size(); ++fi) {
                const auto& star = level.FriendlyPlanets[fi];
                if (star.ItemId != kFriendlyStar)
                    problem("friendly star " + std::to_string(fi + 1) + " " + Quoted(star.ItemId) +
                            " is not a friendly-star kind (" + kFriendlyStar + ")");
            }
            // The exemption goes by LevelId, not by position, so another level placed first in the
            // map still needs traps and friendly stars.
            if (level.LevelId != kFirstLevel) {
                if (level.Planets.empty()) problem("has no trap kinds");
                if (level.FriendlyPlanets.empty()) problem("has no friendly stars, so it can never be won");
            }
            // The negated comparison also reports a floating-point NaN, which a test for <= 0
            // would let through.
            if (!(level.SpeedDrop > 0)) problem("SpeedDrop (seconds between traps) must be above 0");
            if (!(level.MaximumVelocity > 0)) problem("MaximumVelocity (the star's speed) must be above 0");
        }
    }
    return found;
}

}  // namespace nuxa
