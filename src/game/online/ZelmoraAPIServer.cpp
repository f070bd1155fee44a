/*
 * Turns the outcome of a sign-in into stored account data, background sends and dialogs. Awake
 * puts a small forwarding service into the services record and subscribes to the chain's four
 * events; LoginServer starts the chain, and each event comes back to its own handler. A sign-in
 * result is kept and its ticket used to send waiting ranked rounds, the account payload goes on to
 * the cloud save, and a failure or an outdated version puts up a dialog. The retry buttons lead
 * back to LoginServer, so the chain can run several times in one component's life.
 */
#include "game/online/ZelmoraAPIServer.h"

#include "engine/app/App.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/StorageRoom.h"
#include "game/core/GameServices.h"
#include "game/core/InitializerManager.h"
#include "game/core/MessageUI.h"
#include "game/core/Setting.h"
#include "game/online/BackendLink.h"
#include "game/online/CloudSave.h"
#include "game/online/PlayerNames.h"
#include "game/online/RankedRound.h"
#include "game/online/SignInChain.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/storage/StorageGuard.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {

using namespace playfab;

namespace {

constexpr const char* kFailureText =
    "There is Error with connection by Server \r\nDo you want to reconnection again.";
constexpr const char* kUpdateText = "There are update for the game please install from store.";
constexpr const char* kStorageFullText =
    "Your progress cannot be saved: this device's storage is full.\r\nFree some space and the game goes on "
    "by itself.";

// A failed call of the embedded backend when the data folder has no room left: the storage, not
// the network, is what the player must see to.
bool StorageIsFull() {
    // The link is asked first, so the folder is probed only with the embedded backend; otherwise a
    // failure counts as a connection error.
    return BackendLink::OnDevice() && StorageRoom::ProbeFull(Application::PersistentDataPath());
}

// The backend client as the game's backend service (GameServices), while it exists.
class ServerBackend : public BackendService {
public:
    bool SignIn() override {
        // The live component is looked up on each call, so without one this answers false and the
        // other methods do nothing. True means the sign-in was started, not that it succeeded.
        if (!ZelmoraAPIServer::instance) return false;
        ZelmoraAPIServer::instance->LoginServer();
        return true;
    }
    void UpdateMissionData() override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->Cloud().UpdateMissionData();
    }
    void ClearReceivedLevels() override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->Cloud().Level.clear();
    }
    void UpdateLeague(const std::string& value) override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->UpdateLeague(value);
    }
    void UpdateAnalyticsData(const std::vector<std::pair<std::string, std::string>>& counters) override {
        if (ZelmoraAPIServer::instance)
            ZelmoraAPIServer::instance->Cloud().UpdateAnalyticsData({counters.begin(), counters.end()});
    }
};

}  // namespace

ZelmoraAPIServer::ZelmoraAPIServer()
    : chain(std::make_shared<SignInChain>()),
      cloud(std::make_unique<CloudSave>()),
      names(std::make_shared<PlayerNames>()) {}

// Defined here, where CloudSave is a complete type: the header only declares it, and the
// unique_ptr could not delete it there.
ZelmoraAPIServer::~ZelmoraAPIServer() = default;

void ZelmoraAPIServer::Awake() {
    instance = this;
    auto backend = std::make_shared<ServerBackend>();
    // Taken before the move below empties `backend`; OnDestroy needs this address to withdraw the
    // same service.
    backendGiven = backend.get();
    GameServices::Provide<BackendService>(&GameServices::backend, std::move(backend));

    Ref<ZelmoraAPIServer> self = this;
    chain->SignedIn.Add(this, [self](const LoginResult& result) {
        if (self) self->OnSignedIn(result);
    });
    chain->AccountReady.Add(this, [self](const GetPlayerCombinedInfoResultPayload& payload) {
        if (self) self->OnAccountReady(payload);
    });
    chain->Failed.Add(this, [self] {
        if (self) self->OnLoginFailure();
    });
    chain->UpdateNeeded.Add(this, [self] {
        if (self) self->OnUpdate();
    });
}

void ZelmoraAPIServer::OnDestroy() {
    chain->Abandon();
    // The latest component to wake owns `instance`. An older one that goes later stops here, so it
    // neither clears the newer one's pointer nor withdraws a service.
    if (instance != this) return;
    instance = nullptr;
    GameServices::Withdraw<BackendService>(&GameServices::backend, backendGiven);
    backendGiven = nullptr;
}

MessageUI* ZelmoraAPIServer::Dialog() const {
    if (Message) return Message.Get();
    if (InitializerManager::instance && InitializerManager::instance->Message)
        return InitializerManager::instance->Message.Get();
    return nullptr;
}

// ---------------------------------------------------------------- sign-in

void ZelmoraAPIServer::LoginServer() {
    chain->Start();
}

void ZelmoraAPIServer::OnSignedIn(const LoginResult& result) {
    Playerid = result;
    // Ranked rounds that could not be submitted when they ended go now, once.
    RankedRound::SendQueuedInBackground(App::Options().backend, result.SessionTicket,
                                        Application::PersistentDataPath());
    RankedRound::SignedIn(result.SessionTicket);
}

void ZelmoraAPIServer::OnAccountReady(const GetPlayerCombinedInfoResultPayload& payload) {
    // Kept because RecoverAccount later takes the display name from this copy, and passes an empty
    // name when there is no profile.
    InfoPlayerPayload = payload;
    cloud->GetUserData(payload.UserData, payload.PlayerProfile);
}

void ZelmoraAPIServer::OnLoginFailure() {
    // Both causes arrive through the same Failed event, so the storage is checked before the
    // connection is blamed.
    if (StorageIsFull()) {
        OnStorageFull();
        return;
    }
    Log::Warning("ONLINE: the sign-in did not go through; offering to reconnect");
    MessageUI* dialog = Dialog();
    if (!dialog) return;
    Ref<ZelmoraAPIServer> self = this;
    Ref<MessageUI> shown = dialog;
    dialog->Show(
        kFailureText, "Reconnect", "Cancel",
        [self, shown] {
            // Hidden first: a sign-in that fails at once shows the dialog again.
            if (shown) shown->Hide();
            if (self) self->LoginServer();
        },
        [shown] {
            if (shown) shown->Hide();
        });
}

void ZelmoraAPIServer::OnStorageFull() {
    Log::Warning("ONLINE: the sign-in cannot be saved: the storage is full; waiting for room");
    MessageUI* dialog = Dialog();
    Ref<ZelmoraAPIServer> self = this;
    Ref<MessageUI> shown = dialog;
    const auto again = [self, shown] {
        if (shown) shown->Hide();
        if (self) self->LoginServer();
    };
    // Registered before the dialog is checked, so the sign-in can resume even with no dialog to
    // show. The guard and the Retry button share one callback, and Cancel only hides the dialog:
    // the wait for room stays registered.
    if (StorageGuard::instance) StorageGuard::instance->WhenRoom("the sign-in", again);
    if (!dialog) return;
    dialog->Show(kStorageFullText, "Retry", "Cancel", again, [shown] {
        if (shown) shown->Hide();
    });
}

void ZelmoraAPIServer::OnUpdate() {
    Log::Warning("ONLINE: this version is not current; asking for an update");
    MessageUI* dialog = Dialog();
    if (!dialog) return;
    Ref<MessageUI> shown = dialog;
    // The link is read from the setting when Update is pressed, not when the prompt appears. Only
    // the Cancel callback hides the dialog.
    dialog->Show(
        kUpdateText, "Update", "Cancel",
        [] { Application::OpenURL(ZelmoraCore::CurrentSetting().VoteButton); },
        [shown] {
            if (shown) shown->Hide();
        },
        false);
}

void ZelmoraAPIServer::InitializeWorld() {
    cloud->InitializeWorld();
}

void ZelmoraAPIServer::RecoverAccount() {
    PlayerNames::RecoverAccount(InfoPlayerPayload.PlayerProfile ? InfoPlayerPayload.PlayerProfile->DisplayName
                                                                : "");
}

// ---------------------------------------------------------------- cloud player data

void ZelmoraAPIServer::UpdateMissionEmptyData() {
    cloud->UpdateMissionEmptyData();
}

void ZelmoraAPIServer::SetUserNamePlayer(const std::string& username) {
    names->SetUserNamePlayer(username);
}

void ZelmoraAPIServer::UpdateLeague(const std::string& Value) {
    ZelmoraAPILeaderBored::UpdateLeague(Value);
}

}  // namespace nuxa
