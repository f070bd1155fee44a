#pragma once
// The world model and the level progression.
//
// The records nested here are the tree read from the packaged world file "World" (Base64 of
// UTF-8 JSON; the field names are the file's keys, a missing key keeps the default, unknown keys
// are ignored). A `Level` is either a world (its `ChiledLevel` are its levels) or a level of a
// world. The map is `SolarSystem::Planets`: a world's position in it is its index everywhere.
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

namespace nuxa {

struct Setting;

// The world file could not be read, or saved progress could not be applied.
class WorldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZelmoraCore {
public:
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

    class Level {
    public:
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
        float PlayDistance() const;
        // The number after the first "_" of PlanetsId (a level's world number); 0 when none.
        int WorldNumber() const;

        // Progression (the map is CurrentSetting().SolarSystem).
        void Opened();
        bool isOpened() const;
        // Whether "IdMission" records this level as won.
        bool Chicking() const;
        bool isComplete() const;
        // The stored star count, 0..3.
        int GetPointByMaximum() const;
        void AddPoint(int value);
        // Recomputes the total points into the player record and "TotalPoint".
        void GivePointForPlayer(int point);
        void OpenSeasonsOnWin();
        void WriteMissionAndOpen();
        // Records a win with `value` stars. Acts on the map's level of the same LevelId too, so a
        // copy (the game manager's picked level) records into the loaded tree.
        void OpenedOnWinInGame(int value, bool AfterAds);
        // The world of this level: the first world whose LevelId equals PlanetsId, ignoring case.
        std::string DisplayNameWorld() const;
        int CountLevelWorld() const;
    };

    struct SolarSystem {
        std::vector<Level> Planets;  // the worlds, in map order
    };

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
