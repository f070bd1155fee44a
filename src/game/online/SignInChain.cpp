/*
 * Runs the backend sign-in as a chain of asynchronous PlayFab requests, where the success handler
 * of one step sends the next. Login leads to two requests side by side, the server time and the
 * device record; only the device record's answer carries the chain on to the combined account
 * information, whose title data decides between AccountReady, UpdateNeeded and Failed. Answers are
 * checked against the attempt number taken when their request was sent. The stored login result
 * supplies the account id to the later steps.
 */
#include "game/online/SignInChain.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/GameManager.h"
#include "game/core/MetaData.h"
#include "game/core/Setting.h"
#include "game/online/BackendLink.h"
#include "game/online/TitleConfig.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {

using namespace playfab;
using Keys = MetaData::ConstVariable::PlayFabPlayer;

// The id is copied when the request is sent and compared when the answer comes: a request sent in
// attempt 1 and answered after a second Start finds 1 against 2 and is dropped. The weak pointer
// keeps a pending request from holding the chain alive, while the locked one keeps it alive until
// the step returns.
template <typename Answer>
auto SignInChain::OfThisAttempt(void (SignInChain::*step)(const Answer&)) {
    return [self = weak_from_this(), id = attempt, step](const Answer& answer) {
        const auto chain = self.lock();
        if (chain && chain->attempt == id) (chain.get()->*step)(answer);
    };
}

auto SignInChain::FailsChain() {
    return [self = weak_from_this(), id = attempt](const PlayFabError&) {
        const auto chain = self.lock();
        if (chain && chain->attempt == id) chain->Failed();
    };
}

void SignInChain::Start() {
    // Raised before anything else, so that the handlers wrapped below belong to the new attempt
    // and older ones no longer match.
    ++attempt;
    BackendLink::Reopen();
    if (PlayFabClientAPI::TitleId().empty())
        PlayFabClientAPI::SetTitleId(DeploymentSettings::Current().online.titleId);
    const std::string custom = ScurityCore::Installation().IdDevice();
    // This failure is raised inside Start itself, so listeners must be subscribed before the call.
    if (custom.empty()) {
        Log::Error("ONLINE: there is no installation identifier to sign in with");
        Failed();
        return;
    }
    Log::Info("ONLINE: signing in");
    LoginWithCustomIDRequest request;
    request.CustomId = custom;
    request.CreateAccount = true;
    PlayFabClientAPI::LoginWithCustomID(request, OfThisAttempt(&SignInChain::OnLoginSuccess), FailsChain());
}

void SignInChain::OnLoginSuccess(const LoginResult& result) {
    login = result;
    Log::Info(std::string("ONLINE: signed in") + (result.NewlyCreated ? " (new account)" : ""));
    // Listeners run here before either follow-up request is sent; login is already stored, so
    // Login() gives them the new session.
    SignedIn(login);
    GetDateTimeServer();
    SetPart_UserData();
}

void SignInChain::GetDateTimeServer() {
    PlayFabClientAPI::GetTime(
        GetTimeRequest{},
        [self = weak_from_this(), id = attempt](const GetTimeResult& result) {
            const auto chain = self.lock();
            // No step waits for this value: the chain goes on from the device record, so
            // AccountReady may be raised before the time is in.
            if (chain && chain->attempt == id) ZelmoraCore::CurrentSetting().ServerDateTime = result.Time;
        },
        FailsChain());
}

void SignInChain::SetPart_UserData() {
    UpdateUserDataRequest request;
    request.Data[Keys::DeviceLangauge] = Device::Language();
    request.Data[Keys::DeviceName] = Device::Name();
    request.Data[Keys::DeviceModel] = Device::Model();
    request.Data[Keys::DeviceSystem] = Device::OperatingSystem();
    request.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(
        request,
        [self = weak_from_this(), id = attempt](const UpdateUserDataResult&) {
            const auto chain = self.lock();
            if (!chain || chain->attempt != id) return;
            GameManager::Scurity.Writing(Keys::PlayId, chain->login.PlayFabId);
            chain->GetPlayerCombinedInfo();
        },
        FailsChain());
}

void SignInChain::GetPlayerCombinedInfo() {
    GetPlayerCombinedInfoRequest request;
    request.PlayFabId = login.PlayFabId;
    GetPlayerCombinedInfoRequestParams& p = request.InfoRequestParameters;
    p.GetUserAccountInfo = p.GetPlayerProfile = p.GetUserInventory = p.GetUserVirtualCurrency = true;
    p.GetUserData = p.GetUserReadOnlyData = p.GetCharacterInventories = p.GetTitleData = true;
    p.GetPlayerStatistics = true;
    p.GetCharacterList = false;
    PlayerProfileViewConstraints constraints;
    constraints.ShowAvatarUrl = constraints.ShowLocations = constraints.ShowDisplayName = true;
    p.ProfileConstraints = constraints;
    PlayFabClientAPI::GetPlayerCombinedInfo(request, OfThisAttempt(&SignInChain::OnPlayerCombinedInfo),
                                            FailsChain());
}

void SignInChain::OnPlayerCombinedInfo(const GetPlayerCombinedInfoResult& result) {
    if (!result.InfoResultPayload) {
        Failed();
        return;
    }
    // A copy: the answer goes when this handler returns, and a listener may start a new attempt.
    const GetPlayerCombinedInfoResultPayload payload = *result.InfoResultPayload;
    if (payload.AccountInfo && payload.AccountInfo->Created)
        ZelmoraCore::CurrentSetting().AccountCreated = *payload.AccountInfo->Created;
    // Title data that came with the answer is already in the settings when the verdict is known,
    // whichever of the three it is.
    switch (ApplyTitleConfig(payload.TitleData, Application::Version())) {
        case TitleVerdict::NoVersionList:
            // Without the list of current versions nothing can be checked: a fault of the
            // backend's set-up, which a later attempt may find mended.
            Log::Error("ONLINE: the title data has no \"Version\"");
            Failed();
            return;
        case TitleVerdict::UpdateNeeded:
            UpdateNeeded();
            return;
        case TitleVerdict::Current:
            break;
    }
    Progress(0.2f);
    AccountReady(payload);
}

}  // namespace nuxa
