// The progression operations of one world or level (ZelmoraCore::Level), on the loaded map and
// the protected store.
#include <algorithm>
#include <optional>

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/core/StoredNumber.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/MissionProgress.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::PlayFabPlayer;
using Level = ZelmoraCore::Level;

ScurityCore& Store() {
    return GameManager::Scurity;
}

// The stored star count, uncapped; nothing when absent. A value that is not a number counts as
// none: it can only come from outside the game, and one bad key must not break the map.
std::optional<int> StoredStars(const std::string& levelId) {
    if (!Store().Chicking(levelId, true)) return std::nullopt;
    const std::string text = Store().Reading(levelId);
    const auto stars = TryParseWholeNumber(text);
    if (!stars) Log::Warning("WORLD: star count of " + levelId + " is not a number: \"" + text + "\"");
    return stars;
}

int PlayerPoints() {
    if (GameManager::Player) return GameManager::Player->Point;
    // No signed-in player (tools, tests): the stored total is the same number.
    return TryParseWholeNumber(Store().Reading(Keys::TotalPoint)).value_or(0);
}

}  // namespace

bool ZelmoraCore::Chicking(const Level& level) {
    if (!Store().Chicking(Keys::IdMission, true)) return false;
    return MissionProgress::RecordsWon(Store().Reading(Keys::IdMission), level);
}

bool ZelmoraCore::isComplete(const Level& level) {
    if (!Store().Chicking(Keys::IdMission, true)) return false;
    return Chicking(level);
}

int ZelmoraCore::GetPointByMaximum(const Level& level) {
    const int stars = StoredStars(level.LevelId).value_or(0);
    return std::clamp(stars, 0, 3);
}

void ZelmoraCore::AddPoint(const Level& level, int value) {
    const auto stored = StoredStars(level.LevelId);
    Store().Writing(level.LevelId, std::to_string(stored ? std::max(*stored, value) : value));
}

void ZelmoraCore::GivePointForPlayer(const Level& /*level*/, int /*point*/) {
    // Always the sum of the capped star counts. (Taking this level's Associated as the total when
    // "TotalPoint" is absent, as after a local-data deletion, gave a first win a wrong total.)
    int total = 0;
    for (const Level& world : CurrentSetting().SolarSystem.Planets) {
        for (const Level& level : world.ChiledLevel) total += GetPointByMaximum(level);
    }
    if (GameManager::Player) GameManager::Player->Point = total;
    Store().Writing(Keys::TotalPoint, std::to_string(total));
}

void ZelmoraCore::OpenSeasonsOnWin(const Level& /*level*/) {
    const int points = PlayerPoints();
    for (Level& world : CurrentSetting().SolarSystem.Planets) {
        const auto required = TryParseWholeNumber(world.Associated);
        if (!required) {
            Log::Warning("WORLD: " + world.LevelId + " needs \"" + world.Associated +
                         "\" points, not a whole number; it is not opened by points");
            continue;
        }
        if (points >= *required) world.Opened();
    }
}

void ZelmoraCore::WriteMissionAndOpen(const Level& /*level*/) {
    Store().DeleteData(Keys::IdMission);
    ZelmoraCore().OpenMission();
}

void ZelmoraCore::OpenedOnWinInGame(Level& level, int value, bool /*AfterAds*/) {
    if (isComplete(level)) {
        const int stored = GetPointByMaximum(level);
        if (stored == 3 || stored > value) return;
    }
    level.Opened();
    if (Level* inMap = FindLevel(level.LevelId); inMap && inMap != &level) inMap->Opened();
    AddPoint(level, value);
    GivePointForPlayer(level, value);
    OpenSeasonsOnWin(level);
    WriteMissionAndOpen(level);
}

std::string ZelmoraCore::DisplayNameWorld(const Level& level) {
    const Level* world = FindWorld(level.PlanetsId);
    return world ? world->DisplayName : std::string();
}

int ZelmoraCore::CountLevelWorld(const Level& level) {
    const Level* world = FindWorld(level.PlanetsId);
    return world ? static_cast<int>(world->ChiledLevel.size()) : 0;
}

}  // namespace nuxa
