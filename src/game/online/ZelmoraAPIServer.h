#pragma once
// The game's one link to the game backend: the sign-in chain run once by the start-up sequence,
// the cloud save (restore at sign-in, progress and usage uploads, display name, league value),
// account recovery for the main menu, and two network checks. It sits on the start-up object
// and lives for the whole run; other scenes reach it through `instance`.
//
// Sign-in chain: LoginWithCustomID (installation identifier) -> GetTime and the device record
// (together) -> after the device record, GetPlayerCombinedInfo -> title data applied -> version
// check -> the start-up bar advances -> restore (GetUserData) -> world built. Any failure of the
// chain shows the start-up dialog with "Reconnect", which runs the chain again from the start.
//
// The installation identifier is the account's login secret: neither it nor the session ticket
// is ever written to the log.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class BackendService;
class MessageUI;

class ZelmoraAPIServer : public Component {
public:
    using UserDataMap = std::map<std::string, playfab::UserDataRecord>;
    using TitleDataMap = std::map<std::string, std::string>;

    // The live component; set when it wakes (the latest one wins), cleared when it goes.
    static inline ZelmoraAPIServer* instance = nullptr;

    // The last successful sign-in (its PlayFabId names the account in later requests).
    playfab::LoginResult Playerid;
    // The account's combined information of the last sign-in; empty (every member absent) before.
    playfab::GetPlayerCombinedInfoResultPayload InfoPlayerPayload;
    // The levels string received with the user data; consumed by InitializeWorld.
    std::string Level;

    // Display-name attempts (the first plus its retries with a suffix) before the player is asked
    // for another name.
    static constexpr int kMaxNameAttempts = 5;
    static constexpr const char* kNameTakenMessage = "That name is taken, please choose another";
    static constexpr const char* kNameNotAllowedMessage = "That name is not allowed";
    static constexpr const char* kNameNotSentMessage = "No connection: the name was not saved";

    void Awake() override;
    void OnDestroy() override;

    // --- sign-in ---
    void LoginServer();
    void OnLoginSuccess(const playfab::LoginResult& result);
    void OnLoginFailure(const playfab::PlayFabError& error);
    void OnLoginFailure();
    // A failure of the chain on the embedded backend while the data folder is full: says so (not
    // a connection error) and signs in again by itself once there is room.
    void OnStorageFull();
    void GetDateTimeServer();
    void SetPart_UserData();
    void GetPlayerCombinedInfo();
    // Applies the title data to the settings record in the game's fixed key order; an absent map
    // changes nothing.
    void GetGloablDataFromPlayFab(const std::optional<TitleDataMap>& result);
    // Whether the installed version is one of the "_"-separated pieces of Value, exactly.
    bool ChickVersion(const std::string& Value) const;
    void OnUpdate();
    void SetCreateAccount(bool showtutorial);
    void InitializeWorld();
    void RecoverAccount();

    // --- cloud player data ---
    // The restore at sign-in; an absent map does nothing (the world is not built either).
    void GetUserData(const std::optional<UserDataMap>& resultServer);
    void UpdateMissionData();
    void UpdateMissionEmptyData();
    void UpdateAnalyticsData(const std::map<std::string, std::string>& DataDic);
    void SetUserNamePlayer(const std::string& username);
    void UpdateLeague(const std::string& Value);

    // The dialog that reports sign-in failures and the update prompt (the start-up scene's);
    // unset, InitializerManager::instance->Message is used.
    Ref<MessageUI> Message;

    // The installed version compared by ChickVersion; unset, the application's version text.
    std::optional<std::string> VersionOverride;

private:
    MessageUI* Dialog() const;
    // InitializeWorld's steps; throws WorldError (the restore's guard catches it).
    void BuildWorld();
    void SendDisplayName(const std::string& username, int attempt);
    static bool Current(const Ref<ZelmoraAPIServer>& self, int id);
    // The error answer of a step of chain `id`: the sign-in failed.
    std::function<void(const playfab::PlayFabError&)> FailsChain(int id);
    // One sign-in chain at a time: answers of an abandoned chain are dropped.
    int chain = 0;
    const BackendService* backendGiven = nullptr;  // what it put into the services record
};

}  // namespace nuxa
