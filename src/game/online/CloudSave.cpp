/*
 * Restores the player's state at sign-in and sends progress back through one shared upload call.
 * GetUserData makes the player record from the profile and the local store, merges mission
 * progress, keeps the levels string in Level and then builds the world. UpdateMissionData goes the
 * other way, taking missions from the store and levels from the solar system, so the world has to
 * be built before it runs.
 */
#include "game/online/CloudSave.h"

#include <charconv>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/StorageRoom.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/online/BackendLink.h"
#include "game/online/MissionMerge.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/storage/StorageGuard.h"
#include "game/world/MissionProgress.h"
#include "game/world/ZelmoraCore.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {

using namespace playfab;
using Keys = MetaData::ConstVariable::PlayFabPlayer;

namespace {

// Every upload carries the whole progress, so one sent once there is room makes good all that
// failed meanwhile.
void UploadWhenRoom() {
    if (!StorageGuard::instance || !BackendLink::OnDevice() ||
        !StorageRoom::ProbeFull(Application::PersistentDataPath()))
        return;
    // The callback carries nothing over from the failed request; the progress is gathered afresh
    // when it runs.
    StorageGuard::instance->WhenRoom("the progress upload", [] { Services().backend->UpdateMissionData(); });
}

// A whole decimal number and nothing else; throws std::invalid_argument otherwise.
int32_t WholeNumber(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "12a" yields 12 without an error
    // and only the end check rejects it. A value beyond int32_t sets the error and throws too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a whole number: \"" + text + "\"");
    return value;
}

}  // namespace

void CloudSave::GetUserData(const std::optional<UserDataMap>& resultServer,
                            const std::optional<PlayerProfileModel>& profile) {
    if (!resultServer) return;
    const UserDataMap& data = *resultServer;
    ScurityCore& store = GameManager::Scurity;
    bool uploadMerged = false;
    try {
        GameManager::Player = std::make_unique<MinePlayer>();
        MinePlayer& player = *GameManager::Player;

        player.NamePlayer = profile ? profile->DisplayName : "";
        // An absent or blank profile name leaves the stored name as it was.
        if (!player.NamePlayer.empty()) store.Writing(Keys::PlayerName, player.NamePlayer);

        player.GetCurrentScore();
        player.GetBestScore();

        if (ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->getmyStatistics();

        player.Contry = profile && profile->Locations && !profile->Locations->empty()
                            ? profile->Locations->front().CountryCode
                            : "TR";

        if (store.Chicking(Keys::TotalPoint, true)) {
            // A stored total that is not a whole number throws, which ends the restore before the
            // world is built.
            player.Point = WholeNumber(store.Reading(Keys::TotalPoint));
        } else {
            player.Point = 0;
            store.Writing(Keys::TotalPoint, "0");
        }

        // Progress won while an upload failed exists only on the device: merge rather than
        // overwrite, then send the merged copy back.
        if (auto missions = data.find(Keys::Missions); missions != data.end() &&
                                                       store.Chicking(Keys::IdMission, true) &&
                                                       missions->second.Value != "0") {
            const std::string merged =
                MergeMissionProgress(store.Reading(Keys::IdMission), missions->second.Value);
            store.Writing(Keys::IdMission, merged);
            uploadMerged = merged != missions->second.Value;
        }

        if (auto levels = data.find(Keys::Levels); levels != data.end() && levels->second.Value != "0")
            Level = levels->second.Value;

        BuildWorld();
    } catch (const std::exception&) {
        Log::Error("Error in update data player");
        return;
    }
    // Waits until BuildWorld has run, since the levels string is made from the current solar
    // system; sent earlier, it would describe the state before this restore.
    if (uploadMerged) UpdateMissionData();
}

// Catches WorldError only, so other exceptions reach the caller, whereas GetUserData stops every
// std::exception.
void CloudSave::InitializeWorld() {
    try {
        BuildWorld();
    } catch (const WorldError& error) {
        Log::Error(std::string("WORLD: the world could not be built: ") + error.what());
    }
}

// The planets and the solar system go into the current settings by reference, where
// UpdateMissionData later reads them. Level is applied last, onto the world just made, and is not
// cleared, so another build applies it again.
void CloudSave::BuildWorld() {
    Setting& setting = ZelmoraCore::CurrentSetting();
    ZelmoraCore core;
    setting.Planets = core.ReadPlanets();
    setting.SolarSystem = core.ReadSolarSystem().SolarSystem;
    core.InitializeWorld();
    if (!Level.empty() && Level != "0") core.WriteMissionInCash(Level);
}

void CloudSave::UpdateMissionData() {
    ScurityCore& store = GameManager::Scurity;
    if (!store.Chicking(Keys::IdMission, true)) return;
    // Both keys travel in one request, so missions and levels are taken at the same moment.
    Upload({{Keys::Missions, store.Reading(Keys::IdMission)},
            {Keys::Levels, MissionProgress::LevelsString(ZelmoraCore::CurrentSetting().SolarSystem)}},
           UploadWhenRoom);
}

void CloudSave::UpdateMissionEmptyData() {
    Upload({{Keys::Missions, std::string()}, {Keys::Levels, std::string()}});
}

void CloudSave::UpdateAnalyticsData(const std::map<std::string, std::string>& DataDic) {
    Upload(DataDic);
}

// The callbacks hold a plain function pointer and not the CloudSave, so an answer may arrive after
// that object is gone.
void CloudSave::Upload(const std::map<std::string, std::string>& data, void (*onFailure)()) {
    UpdateUserDataRequest request;
    for (const auto& [key, value] : data) request.Data[key] = value;
    request.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(
        request, [](const UpdateUserDataResult&) {},
        [onFailure](const PlayFabError&) {
            Log::Warning("Error Update Status");
            if (onFailure) onFailure();
        });
}

}  // namespace nuxa
