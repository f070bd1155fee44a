#include "game/world/WorldValidator.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "game/storage/StoredNumber.h"

namespace nuxa {
namespace {

using Level = ZelmoraCore::Level;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The first level is played on a hand-made layout: it spawns no traps and no friendly stars.
constexpr const char* kFirstLevel = "Planet_1_Level_1";

}  // namespace

std::string WorldValidator::Violation::ToString() const {
    std::string where = "world " + std::to_string(world);
    if (level > 0) where += " level " + std::to_string(level);
    if (!levelId.empty()) where += " (" + levelId + ")";
    return where + ": " + problem;
}

bool WorldValidator::IsTrapTemplate(const std::string& itemId) {
    for (int w = 1; w <= MetaData::kWorldCount; ++w) {
        for (int p = 1; p <= MetaData::kPlanetsPerWorld; ++p) {
            if (itemId == "Planet_" + std::to_string(w) + "_" + std::to_string(p)) return true;
        }
    }
    return false;
}

std::vector<WorldValidator::Violation> WorldValidator::Validate(const ZelmoraCore::World& file) {
    std::vector<Violation> found;
    const auto& worlds = file.SolarSystem.Planets;
    if (worlds.empty()) found.push_back({0, 0, "", "the map has no worlds"});
    std::set<std::string> levelIds;

    for (size_t wi = 0; wi < worlds.size(); ++wi) {
        const Level& world = worlds[wi];
        const int w = static_cast<int>(wi) + 1;
        const auto report = [&](int level, const std::string& levelId, std::string problem) {
            found.push_back({w, level, levelId, std::move(problem)});
        };
        const std::string worldKey = "Planet_" + std::to_string(w);

        if (w > MetaData::kWorldCount)
            report(0, world.LevelId, "the game has only ten worlds (Planet_1 to Planet_10)");
        if (world.Id != w)
            report(0, world.LevelId, "Id is " + std::to_string(world.Id) + ", must be " + std::to_string(w));
        if (world.LevelId != worldKey)
            report(0, world.LevelId, "LevelId " + Quoted(world.LevelId) + " must be " + Quoted(worldKey));
        if (!TryParseWholeNumber(world.Associated)) {
            report(0, world.LevelId, "Associated " + Quoted(world.Associated) + " is not a whole number");
        }
        if (world.ChiledLevel.empty()) report(0, world.LevelId, "has no levels");

        for (size_t li = 0; li < world.ChiledLevel.size(); ++li) {
            const Level& level = world.ChiledLevel[li];
            const int k = static_cast<int>(li) + 1;
            const auto problem = [&](std::string text) { report(k, level.LevelId, std::move(text)); };
            const std::string levelKey = worldKey + "_Level_" + std::to_string(k);

            if (level.Id != k)
                problem("Id is " + std::to_string(level.Id) + ", must be " + std::to_string(k));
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
            if (level.gate.empty()) problem("has no gate, so it would count as won from the start");
            for (const auto& body : level.Planets) {
                if (!IsTrapTemplate(body.ItemId))
                    problem("trap kind " + Quoted(body.ItemId) + " does not exist");
            }
            if (level.LevelId != kFirstLevel) {
                if (level.Planets.empty()) problem("has no trap kinds");
                if (level.FriendlyPlanets.empty()) problem("has no friendly stars, so it can never be won");
            }
            if (!(level.SpeedDrop > 0)) problem("SpeedDrop (seconds between traps) must be above 0");
            if (!(level.MaximumVelocity > 0)) problem("MaximumVelocity (the star's speed) must be above 0");
        }
    }
    return found;
}

}  // namespace nuxa
