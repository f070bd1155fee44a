#pragma once
// The player's data in the cloud (the account's user data): the restore at sign-in, which makes
// the player record and builds the world, and the uploads of progress, of a withdrawal (blank
// progress) and of the usage counters. Every upload is public to the title and only logged
// when it fails; a failed progress upload goes again once the embedded backend has room.
#include <map>
#include <optional>
#include <string>

#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class CloudSave {
public:
    using UserDataMap = std::map<std::string, playfab::UserDataRecord>;

    // The levels string received with the user data; consumed by InitializeWorld.
    std::string Level;

    // The restore at sign-in from the account's user data and profile; an absent map does
    // nothing (the world is not built either).
    void GetUserData(const std::optional<UserDataMap>& resultServer,
                     const std::optional<playfab::PlayerProfileModel>& profile);
    // Builds the world from the settings and the levels received (a failure is logged).
    void InitializeWorld();

    // Sends the mission progress ("IdMission") and the levels string.
    void UpdateMissionData();
    // Blanks the progress in the cloud.
    void UpdateMissionEmptyData();
    void UpdateAnalyticsData(const std::map<std::string, std::string>& DataDic);

private:
    // InitializeWorld's steps; throws WorldError (the restore's guard catches it).
    void BuildWorld();
    // One UpdateUserData call; `onFailure` runs after the failure is logged.
    static void Upload(const std::map<std::string, std::string>& data, void (*onFailure)() = nullptr);
};

}  // namespace nuxa
