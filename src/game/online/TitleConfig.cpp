/*
 * Copies the backend's title data into the current settings record and judges whether the
 * installed version is listed. Keys are handled one at a time, and an absent one leaves its
 * setting as it was, apart from the vote link, which falls back to the deployment settings. The
 * version list is read straight from the map and is not stored in the settings here.
 */
#include "game/online/TitleConfig.h"

#include "engine/platform/Log.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {

using TitleKeys = MetaData::ConstVariable::PlayFab;

TitleVerdict ApplyTitleConfig(const std::optional<TitleDataMap>& titleData,
                              const std::string& installedVersion) {
    GetGloablDataFromPlayFab(titleData);
    if (!titleData || !titleData->contains(TitleKeys::Version)) return TitleVerdict::NoVersionList;
    return ChickVersion(titleData->at(TitleKeys::Version), installedVersion) ? TitleVerdict::Current
                                                                             : TitleVerdict::UpdateNeeded;
}

void GetGloablDataFromPlayFab(const std::optional<TitleDataMap>& result) {
    if (!result) return;
    Setting& setting = ZelmoraCore::CurrentSetting();
    const auto has = [&](const char* key) { return result->find(key) != result->end(); };
    // at throws for a missing key, so each use stands behind a has check of the same key.
    const auto value = [&](const char* key) { return result->at(key); };
    if (has(TitleKeys::VoteButton)) {
        setting.VoteButton = value(TitleKeys::VoteButton);
    } else {
        setting.VoteButton = DeploymentSettings::Current().online.storeLink;
        Log::Warning("ONLINE: the title data has no \"VoteButton\"; using the store link of the settings");
    }
    if (has(TitleKeys::VoteButtonIOS)) setting.VoteButtonIOS = value(TitleKeys::VoteButtonIOS);
    if (has(TitleKeys::MaxCrashEndlessOpps)) {
        setting.MaxCrashEndlessOpps = value(TitleKeys::MaxCrashEndlessOpps);
    } else {
        Log::Warning("ONLINE: the title data has no \"MaxCrashEndlessOpps\"; keeping " +
                     setting.MaxCrashEndlessOpps);
    }
    // Only the exact text "1" switches a flag on; "0" or "true" switches it off.
    if (has(TitleKeys::MiniAnalytics)) setting.MiniAnalytics = value(TitleKeys::MiniAnalytics) == "1";
    if (has(TitleKeys::IsTester)) setting.IsTester = value(TitleKeys::IsTester) == "1";
    if (has(TitleKeys::FirstMissionByTutorial))
        SetCreateAccount(value(TitleKeys::FirstMissionByTutorial) == "1");
}

// Compares whole pieces, so "1.2" is not found in "1.20". For the list "1.0_1.2" and "1.2", the
// first separator is at 3 and "1.0" differs; start becomes 4, no further separator is found, and
// the last piece matches.
bool ChickVersion(const std::string& Value, const std::string& installed) {
    size_t start = 0;
    while (true) {
        const size_t end = Value.find('_', start);
        if (Value.compare(start, end == std::string::npos ? std::string::npos : end - start, installed) == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

void SetCreateAccount(bool showtutorial) {
    if (!GameManager::instance) return;
    // Assigned both ways, so a later sign-in can also clear the flag.
    GameManager::instance->CreateAccount =
        !GameManager::Scurity.Chicking(MetaData::ConstVariable::FilesSetting::FirstRun, true) && showtutorial;
}

}  // namespace nuxa
