#pragma once
// The game's link to the game backend as the start-up and the menus see it: it runs the sign-in
// chain (SignInChain) and answers its failures with the start-up dialog, restores the cloud save
// (CloudSave) once the account has arrived, and passes the menus' requests on to the display
// name (PlayerNames) and the cloud save. It is also the services record's backend. It sits on
// the start-up object and lives for the whole run; other scenes reach it through `instance`.
//
// Any failure of the chain shows the start-up dialog with "Reconnect", which runs the chain again
// from the start; a version the title data does not list shows the update prompt.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class BackendService;
class CloudSave;
class MessageUI;
class PlayerNames;
class SignInChain;

class ZelmoraAPIServer : public Component {
public:
    // The live component; set when it wakes (the latest one wins), cleared when it goes.
    static inline ZelmoraAPIServer* instance = nullptr;

    ZelmoraAPIServer();
    ~ZelmoraAPIServer() override;

    // The last successful sign-in (its PlayFabId names the account in later requests).
    playfab::LoginResult Playerid;
    // The account's combined information of the last sign-in; empty (every member absent) before.
    playfab::GetPlayerCombinedInfoResultPayload InfoPlayerPayload;

    // Wakes the chain's listeners and provides the backend service.
    void Awake() override;
    void OnDestroy() override;

    // --- sign-in ---
    void LoginServer();
    void OnLoginFailure();
    // A failure of the chain on the embedded backend while the data folder is full: says so (not
    // a connection error) and signs in again by itself once there is room.
    void OnStorageFull();
    void OnUpdate();
    void InitializeWorld();
    void RecoverAccount();

    // --- cloud player data ---
    void UpdateMissionEmptyData();
    void SetUserNamePlayer(const std::string& username);
    void UpdateLeague(const std::string& Value);

    SignInChain& Chain() { return *chain; }
    CloudSave& Cloud() { return *cloud; }

    // The dialog that reports sign-in failures and the update prompt (the start-up scene's);
    // unset, InitializerManager::instance->Message is used.
    Ref<MessageUI> Message;

private:
    MessageUI* Dialog() const;
    void OnSignedIn(const playfab::LoginResult& result);
    void OnAccountReady(const playfab::GetPlayerCombinedInfoResultPayload& payload);

    std::shared_ptr<SignInChain> chain;
    std::unique_ptr<CloudSave> cloud;
    std::shared_ptr<PlayerNames> names;
    const BackendService* backendGiven = nullptr;  // what it put into the services record
};

}  // namespace nuxa
