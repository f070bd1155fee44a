/*
 * Loads the packaged world map and planets data, and carries progress between the map, the device
 * store and the backend. Packaged bytes come from Resources and are parsed into records, the world
 * file after decoding; JsonError and TextError from these steps are rethrown as WorldError. The
 * progress and lookup functions share one map, the one inside CurrentSetting, so it has to be
 * filled before they are called. MissionProgress handles the string formats.
 */
#include "game/world/ZelmoraCore.h"

#include <algorithm>
#include <cctype>

#include "engine/json/JsonRecord.h"
#include "engine/platform/Resources.h"
#include "engine/text/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/InitializeDataScript.h"
#include "game/core/Setting.h"
#include "game/storage/ScurityCore.h"
#include "game/world/MissionProgress.h"
#include "game/world/ZelmoraPlanetsManager.h"

namespace nuxa {

// These field lists describe the records ParseRecord fills. A world and its levels share the Level
// record, because the elements of ChiledLevel are Levels themselves.
NUXA_JSON_RECORD(ZelmoraCore::Gate, Id, Name, Type, isVerified)
NUXA_JSON_RECORD(ZelmoraCore::PlanetEnemies, Id, ItemId, DisplayName, Planet, Size, Speed, Enemies,
                 ShowAfterDistance)
NUXA_JSON_RECORD(ZelmoraCore::PlanetPlayer, Id, ItemId, Planet, DisplayName, Size, Speed, CountPoint)
NUXA_JSON_RECORD(ZelmoraCore::Planet, Player, Enemies)
NUXA_JSON_RECORD(ZelmoraCore::Level, Id, PlanetsId, LevelId, DisplayName, ChiledLevel, Distance, Associated,
                 CurrantPlayer, gate, FriendlyPlanets, Planets, Score, HelpByAds, SpeedDrop, MinimumRange,
                 MaximumRange, MinimumVelocity, MaximumVelocity)
NUXA_JSON_RECORD(ZelmoraCore::SolarSystem, Planets)
NUXA_JSON_RECORD(ZelmoraCore::World, SolarSystem)
NUXA_JSON_RECORD(ZelmoraPlanetsManager, Planet)

namespace {

constexpr const char* kWorldResource = "World";
constexpr const char* kPlanetsResource = "ZelmoraPlanets";

// Only narrows the view, so the result points into the caller's text; a text of blanks alone
// becomes empty.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Created on first use and kept until the program ends, so the reference stays valid.
// CurrentSetting falls back on it while there is no InitializeDataScript instance.
Setting& OwnSetting() {
    static Setting setting;
    return setting;
}

// Asks CurrentSetting on each call, so a reference taken from here should not be kept across the
// creation or destruction of InitializeDataScript.
ZelmoraCore::SolarSystem& Map() {
    return ZelmoraCore::CurrentSetting().SolarSystem;
}

}  // namespace

Setting& ZelmoraCore::CurrentSetting() {
    return InitializeDataScript::instance ? InitializeDataScript::instance->SettingGame : OwnSetting();
}

ZelmoraCore::World ZelmoraCore::ParseWorld(std::string_view json) {
    try {
        return ParseRecord<World>(json);
    } catch (const JsonError& error) {
        throw WorldError(error.what());
    }
}

std::string ZelmoraCore::DecodeWorldFile(std::string_view base64) {
    try {
        // A file written by hand or by a tool often ends in a line break; that is not content.
        return ScurityCore().DES3Decryptions(TrimBlanks(base64));
    } catch (const TextError& error) {
        throw WorldError(error.what());
    }
}

std::string ZelmoraCore::WorldJsonText(std::string_view fileText) {
    const std::string_view trimmed = TrimBlanks(fileText);
    // An opening brace is not in the base64 alphabet, so it tells plain JSON from an encoded file.
    // Plain text is returned untrimmed, and an empty file goes to the decoder.
    if (!trimmed.empty() && trimmed.front() == '{') return std::string(fileText);
    return DecodeWorldFile(fileText);
}

ZelmoraCore::World ZelmoraCore::ReadSolarSystem() {
    const auto bytes = Resources::Bytes(kWorldResource);
    if (!bytes) throw WorldError("the packaged world file \"World\" is missing");
    try {
        // Both steps throw WorldError, and the catch prefixes the resource's name so that the
        // message tells which file failed.
        return ParseWorld(DecodeWorldFile(*bytes));
    } catch (const WorldError& error) {
        throw WorldError(std::string("World: ") + error.what());
    }
}

ZelmoraCore::Planet ZelmoraCore::ReadPlanets() {
    const auto bytes = Resources::Bytes(kPlanetsResource);
    if (!bytes) throw WorldError("the packaged planets asset \"ZelmoraPlanets\" is missing");
    try {
        auto holder = std::make_unique<ZelmoraPlanetsManager>(ParseRecord<ZelmoraPlanetsManager>(*bytes));
        // Copied before the holder is moved into instance, after which holder is null. Parsing
        // comes first, so a JsonError leaves the previous instance in place.
        Planet planet = holder->Planet;
        ZelmoraPlanetsManager::instance = std::move(holder);
        return planet;
    } catch (const JsonError& error) {
        throw WorldError(std::string("ZelmoraPlanets: ") + error.what());
    }
}

void ZelmoraCore::InitializeWorld() {
    ScurityCore& store = GameManager::Scurity;
    const char* key = MetaData::ConstVariable::PlayFabPlayer::IdMission;
    // Without a stored value that passes this check, the map keeps the gates it already has.
    if (!store.Chicking(key, true)) return;
    MissionProgress::Apply(store.Reading(key), Map());
}

void ZelmoraCore::WriteMissionInCash(std::string_view Cash) {
    // One index runs through all worlds. With worlds of 3 and 2 levels, "BCADA" gives the first
    // world 1, 2 and 0 stars and the second 3 and 0. Letters beyond the last level are not read.
    size_t next = 0;
    for (Level& world : Map().Planets) {
        for (Level& level : world.ChiledLevel) {
            if (next >= Cash.size()) {
                throw WorldError("the levels string has " + std::to_string(Cash.size()) +
                                 " letters, fewer than the map's levels");
            }
            const int stars = MissionProgress::StarsForLetter(Cash[next++]);
            // Skips 'A', which is 0 stars, as well as the -1 that StarsForLetter returns for an
            // unknown letter.
            if (stars > 0) ZelmoraCore::OpenedOnWinInGame(level, stars, false);
        }
    }
    // The levels string received at login has been applied: the backend client forgets it.
    Services().backend->ClearReceivedLevels();
}

void ZelmoraCore::OpenMission() {
    // Built from the gates as they are now, so a newly won level must be opened on the map before
    // this call to be included.
    GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::IdMission,
                                 MissionProgress::Build(Map()));
    // "IdMission" was rewritten: the backend client uploads "Missions" and "Levels".
    Services().backend->UpdateMissionData();
}

// Ignores case, unlike FindLevel, which needs the exact id. Both return a pointer into the shared
// map, valid only until its lists are replaced or resized, or null when nothing matches.
ZelmoraCore::Level* ZelmoraCore::FindWorld(std::string_view levelId) {
    for (Level& world : Map().Planets) {
        if (SameIgnoringCase(world.LevelId, levelId)) return &world;
    }
    return nullptr;
}

ZelmoraCore::Level* ZelmoraCore::FindLevel(std::string_view levelId) {
    for (Level& world : Map().Planets) {
        for (Level& level : world.ChiledLevel) {
            if (level.LevelId == levelId) return &level;
        }
    }
    return nullptr;
}

}  // namespace nuxa
