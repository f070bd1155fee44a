#include "game/online/ZelmoraAPIServer.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/StorageRoom.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/InitializerManager.h"
#include "game/core/MessageUI.h"
#include "game/core/Setting.h"
#include "game/online/BackendLink.h"
#include "game/online/MissionMerge.h"
#include "game/online/RankedRound.h"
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
using TitleKeys = MetaData::ConstVariable::PlayFab;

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
    return BackendLink::OnDevice() && StorageRoom::ProbeFull(Application::PersistentDataPath());
}

// Every upload carries the whole progress, so one sent once there is room makes good all that
// failed meanwhile.
void UploadWhenRoom() {
    if (!StorageGuard::instance || !StorageIsFull()) return;
    StorageGuard::instance->WhenRoom("the progress upload", [] {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->UpdateMissionData();
    });
}

Setting& Settings() {
    return ZelmoraCore::CurrentSetting();
}

// A whole decimal number and nothing else; throws std::invalid_argument otherwise.
int32_t WholeNumber(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a whole number: \"" + text + "\"");
    return value;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

bool InMainScene() {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->Scenes().ActiveSceneName() == MetaData::ConstVariable::Scenes::MainScene;
}

// The backend client as the game's backend service (GameServices), while it exists.
class ServerBackend : public BackendService {
public:
    bool SignIn() override {
        if (!ZelmoraAPIServer::instance) return false;
        ZelmoraAPIServer::instance->LoginServer();
        return true;
    }
    void UpdateMissionData() override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->UpdateMissionData();
    }
    void ClearReceivedLevels() override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->Level.clear();
    }
    void UpdateLeague(const std::string& value) override {
        if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->UpdateLeague(value);
    }
};

}  // namespace

void ZelmoraAPIServer::Awake() {
    instance = this;
    auto backend = std::make_shared<ServerBackend>();
    backendGiven = backend.get();
    GameServices::Provide<BackendService>(&GameServices::backend, std::move(backend));
}

void ZelmoraAPIServer::OnDestroy() {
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

// ---------------------------------------------------------------- sign-in chain

// An answer of the chain is acted on only while this component lives and the chain it belongs
// to is still the current one (a "Reconnect" starts a new one).
bool ZelmoraAPIServer::Current(const Ref<ZelmoraAPIServer>& self, int id) {
    return self && self->chain == id;
}

std::function<void(const PlayFabError&)> ZelmoraAPIServer::FailsChain(int id) {
    Ref<ZelmoraAPIServer> self = this;
    return [self, id](const PlayFabError&) {
        if (!Current(self, id)) return;
        self->OnLoginFailure();
    };
}

void ZelmoraAPIServer::LoginServer() {
    const int id = ++chain;
    BackendLink::Reopen();
    if (PlayFabClientAPI::TitleId().empty())
        PlayFabClientAPI::SetTitleId(DeploymentSettings::Current().online.titleId);
    const std::string custom = ScurityCore::Installation().IdDevice();
    if (custom.empty()) {
        Log::Error("ONLINE: there is no installation identifier to sign in with");
        OnLoginFailure();
        return;
    }
    Log::Info("ONLINE: signing in");
    LoginWithCustomIDRequest request;
    request.CustomId = custom;
    request.CreateAccount = true;
    Ref<ZelmoraAPIServer> self = this;
    PlayFabClientAPI::LoginWithCustomID(
        request,
        [self, id](const LoginResult& result) {
            if (!Current(self, id)) return;
            self->OnLoginSuccess(result);
        },
        [self, id](const PlayFabError& error) {
            if (!Current(self, id)) return;
            self->OnLoginFailure(error);
        });
}

void ZelmoraAPIServer::OnLoginSuccess(const LoginResult& result) {
    Playerid = result;
    Log::Info(std::string("ONLINE: signed in") + (result.NewlyCreated ? " (new account)" : ""));
    // Ranked rounds that could not be submitted when they ended go now, once.
    RankedRound::SendQueuedInBackground(App::Options().backend, result.SessionTicket,
                                        Application::PersistentDataPath());
    RankedRound::SignedIn(result.SessionTicket);
    GetDateTimeServer();
    SetPart_UserData();
}

void ZelmoraAPIServer::OnLoginFailure(const PlayFabError&) {
    OnLoginFailure();
}

void ZelmoraAPIServer::OnLoginFailure() {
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
    if (StorageGuard::instance) StorageGuard::instance->WhenRoom("the sign-in", again);
    if (!dialog) return;
    dialog->Show(kStorageFullText, "Retry", "Cancel", again, [shown] {
        if (shown) shown->Hide();
    });
}

void ZelmoraAPIServer::GetDateTimeServer() {
    const int id = chain;
    Ref<ZelmoraAPIServer> self = this;
    PlayFabClientAPI::GetTime(
        GetTimeRequest{},
        [self, id](const GetTimeResult& result) {
            if (!Current(self, id)) return;
            Settings().ServerDateTime = result.Time;
        },
        FailsChain(id));
}

void ZelmoraAPIServer::SetPart_UserData() {
    const int id = chain;
    UpdateUserDataRequest request;
    request.Data[Keys::DeviceLangauge] = Device::Language();
    request.Data[Keys::DeviceName] = Device::Name();
    request.Data[Keys::DeviceModel] = Device::Model();
    request.Data[Keys::DeviceSystem] = Device::OperatingSystem();
    request.Permission = UserDataPermission::Public;
    Ref<ZelmoraAPIServer> self = this;
    PlayFabClientAPI::UpdateUserData(
        request,
        [self, id](const UpdateUserDataResult&) {
            if (!Current(self, id)) return;
            GameManager::Scurity.Writing(Keys::PlayId, self->Playerid.PlayFabId);
            self->GetPlayerCombinedInfo();
        },
        FailsChain(id));
}

void ZelmoraAPIServer::GetPlayerCombinedInfo() {
    const int id = chain;
    GetPlayerCombinedInfoRequest request;
    request.PlayFabId = Playerid.PlayFabId;
    GetPlayerCombinedInfoRequestParams& p = request.InfoRequestParameters;
    p.GetUserAccountInfo = p.GetPlayerProfile = p.GetUserInventory = p.GetUserVirtualCurrency = true;
    p.GetUserData = p.GetUserReadOnlyData = p.GetCharacterInventories = p.GetTitleData = true;
    p.GetPlayerStatistics = true;
    p.GetCharacterList = false;
    PlayerProfileViewConstraints constraints;
    constraints.ShowAvatarUrl = constraints.ShowLocations = constraints.ShowDisplayName = true;
    p.ProfileConstraints = constraints;
    Ref<ZelmoraAPIServer> self = this;
    PlayFabClientAPI::GetPlayerCombinedInfo(
        request,
        [self, id](const GetPlayerCombinedInfoResult& result) {
            if (!Current(self, id)) return;
            if (!result.InfoResultPayload) {
                self->OnLoginFailure();
                return;
            }
            self->InfoPlayerPayload = *result.InfoResultPayload;
            const auto& account = self->InfoPlayerPayload.AccountInfo;
            if (account && account->Created) ZelmoraCore::CurrentSetting().AccountCreated = *account->Created;
            const auto& titleData = self->InfoPlayerPayload.TitleData;
            self->GetGloablDataFromPlayFab(titleData);
            if (!titleData || !titleData->contains(TitleKeys::Version)) {
                // Without the list of current versions nothing can be checked: a fault of the
                // backend's set-up, which a later attempt may find mended.
                Log::Error("ONLINE: the title data has no \"Version\"");
                self->OnLoginFailure();
                return;
            }
            if (!self->ChickVersion(titleData->at(TitleKeys::Version))) {
                self->OnUpdate();
                return;
            }
            if (InitializerManager::instance) InitializerManager::instance->FullAmountLoading(0.2f);
            // A copy: the restore may replace the payload's owner.
            const auto userData = self->InfoPlayerPayload.UserData;
            self->GetUserData(userData);
        },
        FailsChain(id));
}

void ZelmoraAPIServer::GetGloablDataFromPlayFab(const std::optional<TitleDataMap>& result) {
    if (!result) return;
    Setting& setting = Settings();
    const auto has = [&](const char* key) { return result->find(key) != result->end(); };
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
    if (has(TitleKeys::MiniAnalytics)) setting.MiniAnalytics = value(TitleKeys::MiniAnalytics) == "1";
    if (has(TitleKeys::IsTester)) setting.IsTester = value(TitleKeys::IsTester) == "1";
    if (has(TitleKeys::FirstMissionByTutorial))
        SetCreateAccount(value(TitleKeys::FirstMissionByTutorial) == "1");
}

bool ZelmoraAPIServer::ChickVersion(const std::string& Value) const {
    const std::string installed = VersionOverride ? *VersionOverride : Application::Version();
    size_t start = 0;
    while (true) {
        const size_t end = Value.find('_', start);
        if (Value.compare(start, end == std::string::npos ? std::string::npos : end - start, installed) == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

void ZelmoraAPIServer::OnUpdate() {
    Log::Warning("ONLINE: this version is not current; asking for an update");
    MessageUI* dialog = Dialog();
    if (!dialog) return;
    Ref<MessageUI> shown = dialog;
    dialog->Show(
        kUpdateText, "Update", "Cancel", [] { Application::OpenURL(Settings().VoteButton); },
        [shown] {
            if (shown) shown->Hide();
        },
        false);
}

void ZelmoraAPIServer::SetCreateAccount(bool showtutorial) {
    if (!GameManager::instance) return;
    GameManager::instance->CreateAccount =
        !GameManager::Scurity.Chicking(MetaData::ConstVariable::FilesSetting::FirstRun, true) && showtutorial;
}

void ZelmoraAPIServer::InitializeWorld() {
    try {
        BuildWorld();
    } catch (const WorldError& error) {
        Log::Error(std::string("WORLD: the world could not be built: ") + error.what());
    }
}

void ZelmoraAPIServer::BuildWorld() {
    Setting& setting = Settings();
    ZelmoraCore core;
    setting.Planets = core.ReadPlanets();
    setting.SolarSystem = core.ReadSolarSystem().SolarSystem;
    core.InitializeWorld();
    if (!Level.empty() && Level != "0") core.WriteMissionInCash(Level);
}

void ZelmoraAPIServer::RecoverAccount() {
    const std::string name =
        InfoPlayerPayload.PlayerProfile ? InfoPlayerPayload.PlayerProfile->DisplayName : "";
    if (name.empty()) {
        if (!Services().menu->ShowNameEntry("")) Log::Warning("ONLINE: no main menu to ask for a name");
        return;
    }
    if (GameManager::Player) GameManager::Player->NamePlayer = name;
    GameManager::Scurity.Writing(Keys::PlayerName, name);
}

// ---------------------------------------------------------------- cloud player data

void ZelmoraAPIServer::GetUserData(const std::optional<UserDataMap>& resultServer) {
    if (!resultServer) return;
    const UserDataMap& data = *resultServer;
    ScurityCore& store = GameManager::Scurity;
    bool uploadMerged = false;
    try {
        GameManager::Player = std::make_unique<MinePlayer>();
        MinePlayer& player = *GameManager::Player;

        const auto& profile = InfoPlayerPayload.PlayerProfile;
        player.NamePlayer = profile ? profile->DisplayName : "";
        if (!player.NamePlayer.empty()) store.Writing(Keys::PlayerName, player.NamePlayer);

        player.GetCurrentScore();
        player.GetBestScore();

        if (ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->getmyStatistics();

        player.Contry = profile && profile->Locations && !profile->Locations->empty()
                            ? profile->Locations->front().CountryCode
                            : "TR";

        if (store.Chicking(Keys::TotalPoint, true)) {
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
    if (uploadMerged) UpdateMissionData();
}

void ZelmoraAPIServer::UpdateMissionData() {
    ScurityCore& store = GameManager::Scurity;
    if (!store.Chicking(Keys::IdMission, true)) return;
    UpdateUserDataRequest request;
    request.Data[Keys::Missions] = store.Reading(Keys::IdMission);
    request.Data[Keys::Levels] = MissionProgress::LevelsString(Settings().SolarSystem);
    request.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(
        request, [](const UpdateUserDataResult&) {},
        [](const PlayFabError&) {
            Log::Warning("Error Update Status");
            UploadWhenRoom();
        });
}

void ZelmoraAPIServer::UpdateMissionEmptyData() {
    UpdateUserDataRequest request;
    request.Data[Keys::Missions] = std::string();
    request.Data[Keys::Levels] = std::string();
    request.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(
        request, [](const UpdateUserDataResult&) {},
        [](const PlayFabError&) { Log::Warning("Error Update Status"); });
}

void ZelmoraAPIServer::UpdateAnalyticsData(const std::map<std::string, std::string>& DataDic) {
    UpdateUserDataRequest request;
    for (const auto& [key, value] : DataDic) request.Data[key] = value;
    request.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(
        request, [](const UpdateUserDataResult&) {},
        [](const PlayFabError&) { Log::Warning("Error Update Status"); });
}

void ZelmoraAPIServer::SetUserNamePlayer(const std::string& username) {
    SendDisplayName(username, 1);
}

void ZelmoraAPIServer::SendDisplayName(const std::string& username, int attempt) {
    if (GameManager::instance) GameManager::instance->ShowOrHideLoadingPanel(true);
    UpdateUserTitleDisplayNameRequest request;
    request.DisplayName = username;
    Ref<ZelmoraAPIServer> self = this;
    const auto hidePanel = [] {
        if (GameManager::instance) GameManager::instance->ShowOrHideLoadingPanel(false);
    };
    PlayFabClientAPI::UpdateUserTitleDisplayName(
        request,
        [hidePanel](const UpdateUserTitleDisplayNameResult& result) {
            GameManager::Scurity.Writing(Keys::PlayerName, result.DisplayName);
            if (GameManager::Player) GameManager::Player->NamePlayer = result.DisplayName;
            if (InMainScene()) Services().menu->SetUsernameField(result.DisplayName);
            hidePanel();
            // The league lists names: read it again so that it shows the new one.
            if (ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();
        },
        [self, username, attempt, hidePanel](const PlayFabError& error) {
            hidePanel();
            if (error.HttpCode == 0) {
                // Not a refusal: the backend was not reached, so another name would not help.
                Log::Warning("ONLINE: the name could not be sent: " + error.ErrorMessage);
                Services().menu->SayAboutName(kNameNotSentMessage);
                return;
            }
            if (error.ErrorCode == static_cast<int>(PlayFabErrorCode::InvalidParams) && attempt == 1) {
                // Refused for what it is, not because another player has it: a number on the
                // end would not help either.
                Log::Warning("ONLINE: the name was refused: " + error.ErrorMessage);
                Services().menu->SayAboutName(kNameNotAllowedMessage);
                return;
            }
            if (attempt >= kMaxNameAttempts) {
                Log::Warning("ONLINE: the name was refused " + std::to_string(attempt) + " times");
                Services().menu->ShowNameEntry(kNameTakenMessage);
                return;
            }
            if (!self) return;
            const std::string digest = GameManager::Scurity.GetHash(LocalTimeText());
            self->SendDisplayName(username + digest.substr(digest.size() - 3), attempt + 1);
        });
}

void ZelmoraAPIServer::UpdateLeague(const std::string& Value) {
    GameManager::Scurity.Writing(Keys::LegaResult, Value);
    int32_t value = 0;
    try {
        value = WholeNumber(Value);
    } catch (const std::invalid_argument&) {
        Log::Warning("ONLINE: a league value that is not a whole number: " + Value);
        return;
    }
    if (GameManager::Player) GameManager::Player->LegaResult = value;
    if (ZelmoraAPILeaderBored::instance)
        ZelmoraAPILeaderBored::instance->CreatePlayerStatisticDefinition(value);
}

}  // namespace nuxa
