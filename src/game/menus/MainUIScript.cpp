// The main menu: its start, the buttons, the sub-screens and the dialogs.
#include "game/menus/MainUIScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/InitializerManager.h"
#include "game/core/MessageUI.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/menus/DailyUIScript.h"
#include "game/menus/LeaderBoardUIScript.h"
#include "game/menus/LevelUIItems.h"
#include "game/menus/MenuParts.h"
#include "game/menus/MissionUIScript.h"
#include "game/menus/NameRules.h"
#include "game/menus/PlanetUIItemScript.h"
#include "game/menus/PlanetUIScript.h"
#include "game/menus/ScoreUIScript.h"
#include "game/menus/SettingUI.h"
#include "game/menus/UserUI.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/online/ZelmoraAPIServer.h"
#include "game/play/PlayServices.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable;
using Heat = MetaData::ConstVariable::AnalyticsHelper;

// Returns a reference, so the case without a player needs an empty string that outlives the call.
const std::string& PlayerName() {
    static const std::string none;
    return GameManager::Player ? GameManager::Player->NamePlayer : none;
}

// Prefers the id from the server's answer and falls back to the one stored on the device when no
// account info is there. FillName builds the guest name from it.
std::string AccountId() {
    if (ZelmoraAPIServer::instance && ZelmoraAPIServer::instance->InfoPlayerPayload.AccountInfo)
        return ZelmoraAPIServer::instance->InfoPlayerPayload.AccountInfo->PlayFabId;
    return GameManager::Scurity.Reading(Keys::PlayFabPlayer::PlayId);
}

// The display name of the backend profile; empty also when there is no backend.
std::string ProfileDisplayName() {
    if (ZelmoraAPIServer::instance && ZelmoraAPIServer::instance->InfoPlayerPayload.PlayerProfile)
        return ZelmoraAPIServer::instance->InfoPlayerPayload.PlayerProfile->DisplayName;
    return {};
}

// The menu as the game's menu link (GameServices), while it exists.
class MenuLink : public MenuLinkService {
public:
    explicit MenuLink(Ref<MainUIScript> menu) : self(std::move(menu)) {}
    bool ShowNameEntry(const std::string& message) override {
        if (!self) return true;
        // DisableAllUI does not touch UserUI, so the name entry is switched on separately once the
        // other panels are gone.
        self->DisableAllUI();
        if (self->UserUI) {
            self->UserUI->gameObject().SetActive(true);
            self->UserUI->SetNotice(message);
        }
        return true;
    }
    void SayAboutName(const std::string& message) override {
        if (!self) return;
        // The message goes to the main panel's notice and, while the name-entry screen is open,
        // there as well, so it is seen wherever the name was typed.
        self->SayAboutName(message);
        if (MenuParts::IsShown(self->UserUI.Get())) self->UserUI->SetNotice(message);
    }
    void SetUsernameField(const std::string& name) override {
        if (!self) return;
        // A name that arrives here is settled, so an earlier complaint about it is cleared first.
        // The field is filled without raising its change event.
        self->SayAboutName({});
        if (self->UsernameField) self->UsernameField->SetTextWithoutNotify(name);
        // An accepted name closes the name-entry screen it was typed in.
        if (MenuParts::IsShown(self->UserUI.Get())) {
            self->UserUI->gameObject().SetActive(false);
            MenuParts::SetShown(self->ContainerUI, true);
        }
    }

    void ExploreMissionMap() override {
        if (self) self->Explore(false);
    }

private:
    Ref<MainUIScript> self;
};

}  // namespace

void MainUIScript::Awake() {
    instance = this;
}

void MainUIScript::OnDestroy() {
    // Cleared only if it still points here; if another menu has already put itself in place, its
    // pointer must survive the end of this one.
    if (instance == this) instance = nullptr;
    GameServices::Withdraw<MenuLinkService>(&GameServices::menu, menuLinkGiven);
    menuLinkGiven = nullptr;
}

void MainUIScript::Start() {
    instance = this;
    // The time scale is global and keeps whatever value the last scene left, so the menu sets its
    // own.
    Time::timeScale = 1;
    WireButtons();
    FillName();
    if (InitializerManager::instance) MenuParts::SetShown(InitializerManager::instance->Container, false);
    if (GameManager::instance && GameManager::instance->SoundManager) {
        if (AudioSource* music = GameManager::instance->SoundManager->MainSound.Get()) {
            if (!music->isPlaying()) music->Play();
        }
    }
    if (ZelmoraAPILeaderBored::instance) ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();

    GameManager* manager = GameManager::instance;
    if (!manager) return;
    // PlanetIndex was set by LevelUIItems::PlayMission when the mission was chosen; it is checked
    // against the planet list before use. The flag is cleared afterwards so that the next start of
    // the menu stays on the main panel.
    if (manager->ReturnFromSeason) {
        Explore(false);
        // Back where the mission was picked: the level grid of its world.
        const int world = manager->PlanetIndex;
        if (PlanetUI && world >= 0 && world < static_cast<int>(PlanetUI->Planets.size()) &&
            PlanetUI->Planets[world])
            PlanetUI->Planets[world]->OpenMission();
        manager->ReturnFromSeason = false;
        PlayServices::Report(Heat::ButtonMission);
    }
    // A new account is taken straight into the first level. PlayMission hands the cell's Level to
    // the game manager, so the first world is opened before its first cell is played. Clearing
    // OnceShowTutorial keeps a later return to the menu from starting it again.
    if (manager->CreateAccount && manager->OnceShowTutorial) {
        Explore(false);
        if (PlanetUI && !PlanetUI->Planets.empty() && PlanetUI->Planets[0])
            PlanetUI->Planets[0]->OpenMission();
        if (MissionUI && !MissionUI->Levels.empty() && MissionUI->Levels[0])
            MissionUI->Levels[0]->PlayMission();
        manager->OnceShowTutorial = false;
    }
}

void MainUIScript::WireButtons() {
    Ref<MainUIScript> self = this;
    // Wraps a member function as a click handler that does nothing once the menu is gone. The
    // functions bound this way play the click sound themselves, while the handlers written out
    // below do it in place or through Explore.
    auto bind = [self](const Ref<Button>& button, void (MainUIScript::*action)()) {
        MenuParts::OnClick(button, [self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    MenuParts::OnClick(Startbutton, [] {
        SoundManager::PlayClick();
        if (GameManager::instance) GameManager::instance->GameMode = MetaData::GameMode::Endless;
        MenuParts::LoadScene(Keys::Scenes::GameSceane);
        PlayServices::Report(Heat::ButtonEndless);
    });
    MenuParts::OnClick(ExploreButton, [self] {
        PlayServices::Report(Heat::ButtonMission);
        if (self) self->Explore(false);
    });
    bind(SettingButton, &MainUIScript::ShowSettingUI);
    bind(AdsButton, &MainUIScript::ShowScoreUI);
    MenuParts::OnClick(LeaderButton, [self] {
        if (!self) return;
        // This has to come before the screen is shown: DisableAllUI also hides LeaderUI and would
        // close it again.
        self->DisableAllUI();
        SoundManager::PlayClick();
        MenuParts::SetShown(self->LeaderUI.Get(), true);
        PlayServices::Report(Heat::ButtonLeague);
    });
    MenuParts::OnClick(DailyButton, [self] {
        if (!self) return;
        self->DisableAllUI();
        SoundManager::PlayClick();
        MenuParts::SetShown(self->DailyUI.Get(), true);
    });
    bind(RateUSButton, &MainUIScript::RateUs_OnCLick);
    bind(CloseButton, &MainUIScript::ExitFromGame);
    MenuParts::OnClick(ChangeNameButton, [self] {
        SoundManager::PlayClick();
        if (self) self->SaveButton_Onclick();
    });

    // What the start-up and online code ask of the menu while it exists.
    auto link = std::make_shared<MenuLink>(self);
    // The raw pointer is taken before the move below empties link; OnDestroy needs it to withdraw
    // this menu's own link.
    menuLinkGiven = link.get();
    GameServices::Provide<MenuLinkService>(&GameServices::menu, std::move(link));
}

// Takes the last five characters of the account id's hash, so a digest ending in "9f3c1" gives
// "Guest_9f3c1"; a digest of five or fewer is used whole. hashOut may be null when only the name
// is wanted.
std::string MainUIScript::GuestName(const std::string& accountId, std::string* hashOut) {
    const std::string digest = GameManager::Scurity.GetHash(accountId);
    const std::string tail = digest.size() > 5 ? digest.substr(digest.size() - 5) : digest;
    if (hashOut) *hashOut = tail;
    return "Guest_" + tail;
}

void MainUIScript::FillName() {
    gustid = GuestName(AccountId(), &hash);
    // With a stored name the field simply shows the player's name and nothing is sent.
    if (PlayerPrefs::HasKey(Keys::PlayFabPlayer::PlayerName)) {
        if (UsernameField) UsernameField->SetTextWithoutNotify(PlayerName());
        return;
    }
    // The field must hold the guest name before SaveButton_Onclick runs, because that method reads
    // the name from the field. It is submitted only when the profile has no display name, so an
    // existing one is not overwritten by a guest name.
    if (UsernameField) UsernameField->SetTextWithoutNotify(gustid);
    if (ProfileDisplayName().empty()) SaveButton_Onclick();
}

void MainUIScript::LateUpdate() {
    // After every screen's Update: a dialog or list that took this release has closed and the
    // release is gone; what is left belongs to the main panel's own layers, topmost first.
    if (MenuParts::IsShown(PrivacyUI.Get()) || MenuParts::IsShown(UserUI.Get())) return;
    if (!MenuParts::BackReleased()) return;
    // Settings and scores lie over the main panel, so back closes them first; with neither open it
    // asks about quitting.
    if (MenuParts::IsShown(SettingUI.Get()) || MenuParts::IsShown(ScoreUI.Get())) {
        ShowMain();
        return;
    }
    ExitFromGame();
}

// Hides the main panel too, so each caller then shows what it wants. The planet map, the name
// entry and the dialogs are not covered.
void MainUIScript::DisableAllUI() {
    MenuParts::SetShown(SettingUI.Get(), false);
    MenuParts::SetShown(ScoreUI.Get(), false);
    MenuParts::SetShown(ContainerUI, false);
    MenuParts::SetShown(LeaderUI.Get(), false);
    MenuParts::SetShown(DailyUI.Get(), false);
}

void MainUIScript::ShowMain() {
    DisableAllUI();
    SoundManager::PlayClick();
    MenuParts::SetShown(ContainerUI, true);
}

void MainUIScript::EnableDisablePartical(bool status) {
    MenuParts::SetShown(Partical, status);
}

// Opens the map without DisableAllUI, so the main panel keeps its state underneath.
void MainUIScript::Explore(bool /*Save*/) {
    SoundManager::PlayClick();
    MenuParts::SetShown(PlanetUI.Get(), true);
}

void MainUIScript::ShowScoreUI() {
    DisableAllUI();
    SoundManager::PlayClick();
    // The main panel was just hidden by DisableAllUI and is brought back, as the scores are shown
    // together with it; ShowSettingUI does the same.
    MenuParts::SetShown(ContainerUI, true);
    MenuParts::SetShown(ScoreUI.Get(), true);
    PlayServices::Report(Heat::ButtonScore);
}

void MainUIScript::ShowSettingUI() {
    DisableAllUI();
    SoundManager::PlayClick();
    MenuParts::SetShown(ContainerUI, true);
    MenuParts::SetShown(SettingUI.Get(), true);
    PlayServices::Report(Heat::ButtonSetting);
}

void MainUIScript::ShowLeaderUI() {
    MenuParts::SetShown(LeaderUI.Get(), true);
}

void MainUIScript::ExitFromGame() {
    DisableAllUI();
    SoundManager::PlayClick();
    MessageUI* box = MessageBox.Get();
    if (!box) return;
    Ref<MainUIScript> self = this;
    // Quitting needs nothing from the menu, so only the cancel handler holds a Ref; it restores
    // the main panel that was hidden above.
    box->Show(
        "Are you sure you want to \n\rquit from the Game?", "Ok", "Cancel", [] { Application::Quit(); },
        [self] {
            if (!self) return;
            if (self->MessageBox) self->MessageBox->Hide();
            MenuParts::SetShown(self->ContainerUI, true);
        });
}

void MainUIScript::RateUs_OnCLick() {
    DisableAllUI();
    SoundManager::PlayClick();
    MessageUI* box = MessageBoxRateUS.Get();
    if (!box) return;
    Ref<MainUIScript> self = this;
    // Shared by both answers: "Rate" opens the page and then closes the dialog just as "Cancel"
    // does, so the main panel comes back either way.
    auto close = [self] {
        if (!self) return;
        if (self->MessageBoxRateUS) self->MessageBoxRateUS->Hide();
        MenuParts::SetShown(self->ContainerUI, true);
    };
    box->Show(
        "Do you like Nuxa Star? \r\n Rate your experience\r\n and give your feedback\r\nHelp us to make "
        "\r\nNuxa Star more enjoyable!",
        "Rate", "Cancel",
        [close] {
            Application::OpenURL(ZelmoraCore::CurrentSetting().VoteButton);
            close();
        },
        close);
    PlayServices::Report(Heat::ButtonRateus);
}

void MainUIScript::ShowMessageCreateOrLoadAccount() {
    DisableAllUI();
    MessageUI* box = MessageBox.Get();
    if (!box) return;
    Ref<MainUIScript> self = this;
    // A new account leads to the name entry with the main panel still hidden; SetUsernameField
    // shows the panel once a name is accepted. Recovery returns to the main panel at once and
    // leaves the rest to the server object.
    box->Show(
        "Do you have account \r\nOr Do you want Create new account .", "New Account", "Recover Account",
        [self] {
            if (!self) return;
            MenuParts::SetShown(self->UserUI.Get(), true);
            if (self->MessageBox) self->MessageBox->Hide();
        },
        [self] {
            if (!self) return;
            if (self->MessageBox) self->MessageBox->Hide();
            MenuParts::SetShown(self->ContainerUI, true);
            if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->RecoverAccount();
        });
}

void MainUIScript::SaveButton_Onclick() {
    if (!UsernameField) return;
    const std::string text(NameRules::Trimmed(UsernameField->text()));
    // The comparison uses the trimmed text, so adding spaces around the current name sends nothing
    // and only clears the notice. Otherwise an empty problem means the name may be sent, and the
    // same call to SayAboutName shows the complaint or hides an old one.
    if (text == PlayerName()) {
        SayAboutName({});
        return;
    }
    const std::string problem = NameRules::Problem(text);
    SayAboutName(problem);
    if (problem.empty()) SendName(text);
}

void MainUIScript::SayAboutName(const std::string& message) {
    if (!NameNotice) return;
    NameNotice->text = message;
    // An empty message hides the notice object, which is how callers clear it.
    NameNotice->gameObject().SetActive(!message.empty());
}

void MainUIScript::OnlineMode_OnClick() {
    SoundManager::PlayClick();
}

void MainUIScript::SendName(const std::string& name) {
    if (ZelmoraAPIServer::instance) {
        ZelmoraAPIServer::instance->SetUserNamePlayer(name);
        return;
    }
    // A round started without the start-up has no backend: the name is kept on this device.
    Log::Info("MENU: no backend in this run; the name is kept on this device");
    GameManager::Scurity.Writing(Keys::PlayFabPlayer::PlayerName, name);
    if (GameManager::Player) GameManager::Player->NamePlayer = name;
    // Goes through the menu link like an accepted name, so the field is updated and an open
    // name-entry screen closes in this case too.
    Services().menu->SetUsernameField(name);
}

}  // namespace nuxa
