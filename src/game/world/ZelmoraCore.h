#pragma once
// The world model and the level progression.
//
// The records named here are the tree read from the packaged world file "World" (Base64 of
// UTF-8 JSON), kept as plain data in core/WorldRecords.h. A `Level` is either a world (its
// `ChiledLevel` are its levels) or a level of a world. The map is `SolarSystem::Planets`: a
// world's position in it is its index everywhere.
//
// Progress lives in the gate flags of the loaded tree, in the protected store (each level's
// star count under its `LevelId`, "TotalPoint", the mission-progress string "IdMission") and in
// the levels string sent to the backend. The operations find the loaded map through
// CurrentSetting(). Main thread only.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/MetaData.h"
#include "game/core/WorldRecords.h"

namespace nuxa {

struct Setting;

// The world file could not be read, or saved progress could not be applied.
class WorldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZelmoraCore {
public:
    // The world file's records (core/WorldRecords.h).
    using Gate = WorldRecords::Gate;
    using PlanetEnemies = WorldRecords::PlanetEnemies;
    using PlanetPlayer = WorldRecords::PlanetPlayer;
    using Planet = WorldRecords::Planet;
    using Level = WorldRecords::Level;
    using SolarSystem = WorldRecords::SolarSystem;

    // The progression of one world or level (the map is CurrentSetting().SolarSystem).
    // Whether "IdMission" records the level as won.
    static bool Chicking(const Level& level);
    static bool isComplete(const Level& level);
    // The stored star count, 0..3.
    static int GetPointByMaximum(const Level& level);
    static void AddPoint(const Level& level, int value);
    // Recomputes the total points into the player record and "TotalPoint".
    static void GivePointForPlayer(const Level& level, int point);
    static void OpenSeasonsOnWin(const Level& level);
    static void WriteMissionAndOpen(const Level& level);
    // Records a win with `value` stars. Acts on the map's level of the same LevelId too, so a
    // copy (the game manager's picked level) records into the loaded tree.
    static void OpenedOnWinInGame(Level& level, int value, bool AfterAds);
    // The world of the level: the first world whose LevelId equals PlanetsId, ignoring case.
    static std::string DisplayNameWorld(const Level& level);
    static int CountLevelWorld(const Level& level);

    // A field named after its type must spell the type another way.
    using SolarSystemRecord = SolarSystem;

    struct World {
        SolarSystemRecord SolarSystem;
    };

    struct InGameLevel {
        int32_t Id = 0;
        std::string PlanetId;
        std::string LevelId;
        int32_t Distance = 0;
        std::vector<PlanetEnemies> FriendlyPlanet;
        std::vector<PlanetEnemies> Enemies;
    };

    // Declared with its asset holder; the game does not use it.
    struct InGame {
        std::vector<InGameLevel> Levels;
    };

    // The packaged "World" resource, decoded and parsed. Throws WorldError when it is missing,
    // not Base64 or not JSON of a World (the message says which and where).
    World ReadSolarSystem();
    // The packaged "ZelmoraPlanets" asset. Throws WorldError when it is missing or not JSON of it.
    Planet ReadPlanets();

    // Applies "IdMission" to the loaded map.
    void InitializeWorld();
    // Applies a levels string as if each level had been won with its stars. Throws WorldError
    // when the string is shorter than the map (after applying the letters it has).
    void WriteMissionInCash(std::string_view Cash);
    // Builds "IdMission" from the map, stores it and asks for an upload.
    void OpenMission();

    // World file text: JSON of a World (throws WorldError for text that is not JSON or has wrong
    // types), and the packaged Base64 form of JSON text (throws WorldError when not Base64).
    static World ParseWorld(std::string_view json);
    static std::string DecodeWorldFile(std::string_view base64);
    // The JSON text of a world file given either as JSON or in its packaged Base64 form.
    static std::string WorldJsonText(std::string_view fileText);

    // The first world of the map whose LevelId equals `levelId` ignoring case, or null.
    static Level* FindWorld(std::string_view levelId);
    // The map's level with this LevelId, or null.
    static Level* FindLevel(std::string_view levelId);

    // The settings record that holds the loaded map: the live InitializeDataScript's
    // SettingGame, or, while there is none, a record of this class's own, so tools and tests
    // need no scene.
    static Setting& CurrentSetting();
};

}  // namespace nuxa
