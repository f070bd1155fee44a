#pragma once
// The title data the sign-in brings (the backend's per-title key/value settings): applied to the
// game's settings record, and the version gate it carries ("Version": the installable versions,
// separated by "_").
#include <map>
#include <optional>
#include <string>

namespace nuxa {

using TitleDataMap = std::map<std::string, std::string>;

enum class TitleVerdict {
    Current,        // the installed version is listed
    UpdateNeeded,   // it is not: the player is asked to update
    NoVersionList,  // no "Version" key: a fault of the backend's set-up
};

// Applies the title data to the settings record in the game's fixed key order (an absent map
// changes nothing), then judges `installedVersion` against its "Version".
TitleVerdict ApplyTitleConfig(const std::optional<TitleDataMap>& titleData,
                              const std::string& installedVersion);
// The settings part alone.
void GetGloablDataFromPlayFab(const std::optional<TitleDataMap>& titleData);
// Whether `installed` is one of the "_"-separated pieces of Value, exactly.
bool ChickVersion(const std::string& Value, const std::string& installed);
// The tutorial's first mission is asked for ("FirstMissionByTutorial"): the game manager plays it
// unless this device has run the game before.
void SetCreateAccount(bool showtutorial);

}  // namespace nuxa
