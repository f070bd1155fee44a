#pragma once
// The records of the world file "World" and of the planet catalogue, as plain data: the field
// names are the files' keys (a missing key keeps the default, unknown keys are ignored). A
// `Level` is either a world (its `ChiledLevel` are its levels) or a level of a world; the map is
// `SolarSystem::Planets`, and a world's position in it is its index everywhere.
//
// The game names them ZelmoraCore::Level, ZelmoraCore::SolarSystem and so on; they live here so
// that the settings record and the game manager can hold them. The progression that reads and
// writes saved progress for a level is ZelmoraCore's (world/ZelmoraCore.h).
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/MetaData.h"

namespace nuxa {

struct WorldRecords {
    struct Gate {
        int32_t Id = 0;
        std::string Name;
        MetaData::TypeMission Type = MetaData::TypeMission::None;
        // The condition is met; set at run time, or true in the file to count as met from the start.
        bool isVerified = false;
    };

    // A body of the play field; play reads only ItemId (the trap or star template's name).
    struct PlanetEnemies {
        int32_t Id = 0;
        std::string ItemId;
        std::string DisplayName;
        MetaData::Planets Planet = MetaData::Planets::Player1;
        float Size = 0;
        float Speed = 0;
        bool Enemies = false;
        float ShowAfterDistance = 0;
    };

    struct PlanetPlayer {
        int32_t Id = 0;
        std::string ItemId;
        MetaData::Planets Planet = MetaData::Planets::Player1;
        std::string DisplayName;
        float Size = 0;
        float Speed = 0;
        int32_t CountPoint = 0;
    };

    // The planet catalogue ("ZelmoraPlanets"); loaded and kept, read by nothing.
    struct Planet {
        std::vector<PlanetPlayer> Player;
        std::vector<PlanetEnemies> Enemies;
    };

    struct Level {
        static constexpr float kDefaultDistance = 75;

        int32_t Id = 0;                  // world number 1..10, or level number in its world from 1
        std::string PlanetsId;           // level: its world's LevelId ("Planet_4")
        std::string LevelId;             // "Planet_4", or "Planet_4_Level_2" (the star-count key)
        std::string DisplayName;         // world: its name, shown upper-cased in play
        std::vector<Level> ChiledLevel;  // world: its levels in play order
        float Distance = 0;              // level: mission length in world units; 0 or less means 75
        std::string Associated;          // decimal: points a world needs; a level's point value
        std::string CurrantPlayer;
        std::vector<Gate> gate;                      // opened (for a level: won) when every gate is verified
        std::vector<PlanetEnemies> FriendlyPlanets;  // level: one friendly star each
        std::vector<PlanetEnemies> Planets;          // level: the trap kinds by ItemId
        int32_t Score = 0;
        bool HelpByAds = false;
        float SpeedDrop = 0;  // level: seconds between trap spawns
        int32_t MinimumRange = 0;
        int32_t MaximumRange = 0;
        float MinimumVelocity = 0;
        float MaximumVelocity = 0;  // level: the star's speed factor

        // The mission length to play: Distance, or 75 when Distance is 0 or less.
        float PlayDistance() const { return Distance > 0 ? Distance : kDefaultDistance; }
        // The number after the first "_" of PlanetsId (a level's world number); 0 when none.
        int WorldNumber() const;
        // Verifies every gate.
        void Opened() {
            for (Gate& g : gate) g.isVerified = true;
        }
        bool isOpened() const {
            for (const Gate& g : gate) {
                if (!g.isVerified) return false;
            }
            return true;
        }
    };

    struct SolarSystem {
        std::vector<Level> Planets;  // the worlds, in map order
    };
};

}  // namespace nuxa
