// The progression operations of one world or level (ZelmoraCore::Level).
#include <algorithm>
#include <optional>

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Setting.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/storage/StoredNumber.h"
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

float Level::PlayDistance() const {
    return Distance > 0 ? Distance : kDefaultDistance;
}

int Level::WorldNumber() const {
    const size_t underscore = PlanetsId.find('_');
    if (underscore == std::string::npos) return 0;
    return TryParseWholeNumber(std::string_view(PlanetsId).substr(underscore + 1)).value_or(0);
}

void Level::Opened() {
    for (Gate& g : gate) g.isVerified = true;
}

bool Level::isOpened() const {
    for (const Gate& g : gate) {
        if (!g.isVerified) return false;
    }
    return true;
}

bool Level::Chicking() const {
    if (!Store().Chicking(Keys::IdMission, true)) return false;
    return MissionProgress::RecordsWon(Store().Reading(Keys::IdMission), *this);
}

bool Level::isComplete() const {
    if (!Store().Chicking(Keys::IdMission, true)) return false;
    return Chicking();
}

int Level::GetPointByMaximum() const {
    const int stars = StoredStars(LevelId).value_or(0);
    return std::clamp(stars, 0, 3);
}

void Level::AddPoint(int value) {
    const auto stored = StoredStars(LevelId);
    Store().Writing(LevelId, std::to_string(stored ? std::max(*stored, value) : value));
}

void Level::GivePointForPlayer(int /*point*/) {
    // Always the sum of the capped star counts. (Taking this level's Associated as the total when
    // "TotalPoint" is absent, as after a local-data deletion, gave a first win a wrong total.)
    int total = 0;
    for (const Level& world : ZelmoraCore::CurrentSetting().SolarSystem.Planets) {
        for (const Level& level : world.ChiledLevel) total += level.GetPointByMaximum();
    }
    if (GameManager::Player) GameManager::Player->Point = total;
    Store().Writing(Keys::TotalPoint, std::to_string(total));
}

void Level::OpenSeasonsOnWin() {
    const int points = PlayerPoints();
    for (Level& world : ZelmoraCore::CurrentSetting().SolarSystem.Planets) {
        const auto required = TryParseWholeNumber(world.Associated);
        if (!required) {
            Log::Warning("WORLD: " + world.LevelId + " needs \"" + world.Associated +
                         "\" points, not a whole number; it is not opened by points");
            continue;
        }
        if (points >= *required) world.Opened();
    }
}

void Level::WriteMissionAndOpen() {
    Store().DeleteData(Keys::IdMission);
    ZelmoraCore().OpenMission();
}

void Level::OpenedOnWinInGame(int value, bool /*AfterAds*/) {
    if (isComplete()) {
        const int stored = GetPointByMaximum();
        if (stored == 3 || stored > value) return;
    }
    Opened();
    if (Level* inMap = ZelmoraCore::FindLevel(LevelId); inMap && inMap != this) inMap->Opened();
    AddPoint(value);
    GivePointForPlayer(value);
    OpenSeasonsOnWin();
    WriteMissionAndOpen();
}

std::string Level::DisplayNameWorld() const {
    const Level* world = ZelmoraCore::FindWorld(PlanetsId);
    return world ? world->DisplayName : std::string();
}

int Level::CountLevelWorld() const {
    const Level* world = ZelmoraCore::FindWorld(PlanetsId);
    return world ? static_cast<int>(world->ChiledLevel.size()) : 0;
}

}  // namespace nuxa
