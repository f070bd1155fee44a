/*
 * Gives the player a display name and keeps three places in step: the backend, the stored setting
 * and the player object in memory. A new name goes to the backend first and is stored only when
 * accepted. A refusal may send a changed name by calling SendDisplayName again from the error
 * callback, with the attempt number carried along as an argument. Recovery skips the backend and
 * only writes the name locally.
 */
#include "game/online/PlayerNames.h"

#include <ctime>

#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/MetaData.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa {

using namespace playfab;
using Keys = MetaData::ConstVariable::PlayFabPlayer;

namespace {

// Changes once a second. The text is 19 characters for a four-digit year, well within the buffer.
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

}  // namespace

void PlayerNames::RecoverAccount(const std::string& name) {
    if (name.empty()) {
        if (!Services().menu->ShowNameEntry("")) Log::Warning("ONLINE: no main menu to ask for a name");
        return;
    }
    if (GameManager::Player) GameManager::Player->NamePlayer = name;
    GameManager::Scurity.Writing(Keys::PlayerName, name);
}

void PlayerNames::SetUserNamePlayer(const std::string& username) {
    SendDisplayName(username, 1);
}

// One attempt; the callbacks decide what follows. The panel goes up again on each retry, since the
// failed attempt before it took it down.
void PlayerNames::SendDisplayName(const std::string& username, int attempt) {
    if (GameManager::instance) GameManager::instance->ShowOrHideLoadingPanel(true);
    UpdateUserTitleDisplayNameRequest request;
    request.DisplayName = username;
    // Weak, so that a request on its way does not keep this object alive. The success callback
    // does without it, as it uses only globals and the result.
    std::weak_ptr<PlayerNames> self = weak_from_this();
    const auto hidePanel = [] {
        if (GameManager::instance) GameManager::instance->ShowOrHideLoadingPanel(false);
    };
    PlayFabClientAPI::UpdateUserTitleDisplayName(
        request,
        [hidePanel](const UpdateUserTitleDisplayNameResult& result) {
            // Stores the name the backend returned, which after a retry is the one with the suffix
            // and not the one typed.
            GameManager::Scurity.Writing(Keys::PlayerName, result.DisplayName);
            if (GameManager::Player) GameManager::Player->NamePlayer = result.DisplayName;
            if (InMainScene()) Services().menu->SetUsernameField(result.DisplayName);
            hidePanel();
            // The league lists names: read it again so that it shows the new one.
            if (ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();
        },
        [self, username, attempt, hidePanel](const PlayFabError& error) {
            // Done before the branches, so that each way out below leaves the panel hidden.
            hidePanel();
            if (error.HttpCode == 0) {
                // Not a refusal: the backend was not reached, so another name would not help.
                Log::Warning("ONLINE: the name could not be sent: " + error.ErrorMessage);
                Services().menu->SayAboutName(kNameNotSentMessage);
                return;
            }
            // Only the first attempt carries the name as typed. Later ones have a suffix, so there
            // the same code counts as one more failed attempt.
            if (error.ErrorCode == static_cast<int>(PlayFabErrorCode::InvalidParams) && attempt == 1) {
                // Refused for what it is, not because another player has it: a number on the
                // end would not help either.
                Log::Warning("ONLINE: the name was refused: " + error.ErrorMessage);
                Services().menu->SayAboutName(kNameNotAllowedMessage);
                return;
            }
            // With a limit of 5, failures 1 to 4 lead to a retry and the fifth asks the player.
            if (attempt >= kMaxNameAttempts) {
                Log::Warning("ONLINE: the name was refused " + std::to_string(attempt) + " times");
                Services().menu->ShowNameEntry(kNameTakenMessage);
                return;
            }
            const auto names = self.lock();
            if (!names) return;
            const std::string digest = GameManager::Scurity.GetHash(LocalTimeText());
            // The suffix goes on the name just refused, so suffixes add up: a 4-letter name is
            // sent with 7 characters on attempt 2 and 16 on attempt 5. The digest must have at
            // least three characters.
            names->SendDisplayName(username + digest.substr(digest.size() - 3), attempt + 1);
        });
}

}  // namespace nuxa
