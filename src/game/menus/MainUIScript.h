#pragma once
// The main menu, controller of the "Main" scene: wires the menu buttons, fills the player's
// name (a guest name for a new player), jumps into the mission map after a mission or into the
// first level on the first run of a new account, starts Endless rounds, switches the menu's
// sub-screens and runs the quit, rate-us and account dialogs. The other menu screens and the
// online code reach it through `instance` while the scene lives.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class SettingUI;
class ScoreUIScript;
class LeaderBoardUIScript;
class DailyUIScript;
class UserUI;
class MenuLinkService;
class PlanetUIScript;
class MissionUIScript;
class PrivacyPolicyUI;
class MessageUI;
class Button;
class InputField;
class Text;

class MainUIScript : public Component {
public:
    static inline MainUIScript* instance = nullptr;

    Ref<GameObject> ContainerUI;
    Ref<::nuxa::SettingUI> SettingUI;
    Ref<ScoreUIScript> ScoreUI;
    Ref<LeaderBoardUIScript> LeaderUI;
    Ref<DailyUIScript> DailyUI;
    Ref<::nuxa::UserUI> UserUI;
    Ref<PlanetUIScript> PlanetUI;
    Ref<MissionUIScript> MissionUI;
    Ref<PrivacyPolicyUI> PrivacyUI;
    Ref<MessageUI> MessageBox;
    Ref<MessageUI> MessageBoxRateUS;
    Ref<MessageUI> WithdrowUI;
    Ref<Button> Startbutton;
    Ref<Button> ExploreButton;
    Ref<Button> SettingButton;
    Ref<Button> AdsButton;
    Ref<Button> LeaderButton;
    Ref<Button> DailyButton;
    Ref<Button> RateUSButton;
    Ref<Button> CloseButton;
    Ref<Button> ChangeNameButton;
    Ref<InputField> UsernameField;
    // Beside the field's caption: why the typed name was not saved (empty while all is well).
    Ref<Text> NameNotice;
    Ref<GameObject> Partical;
    std::string hash;
    std::string gustid;

    void Awake() override;
    // Step 3: the menu start, in order (see the .cpp).
    void Start() override;
    // Step 8: the back key that no screen or dialog above took closes settings or scores, or
    // on the main panel asks to quit.
    void LateUpdate() override;
    void OnDestroy() override;

    void DisableAllUI();
    void ShowMain();
    void EnableDisablePartical(bool status);
    void Explore(bool Save);
    void ShowScoreUI();
    void ShowSettingUI();
    void ShowLeaderUI();
    void ExitFromGame();
    void RateUs_OnCLick();
    void ShowMessageCreateOrLoadAccount();
    void SaveButton_Onclick();
    void SayAboutName(const std::string& message);
    void OnlineMode_OnClick();

    // Sends a display name to the backend (or, with no backend, keeps it on this device).
    static void SendName(const std::string& name);
    // "Guest_" and the last five characters of the account id's digest.
    static std::string GuestName(const std::string& accountId, std::string* hashOut = nullptr);

private:
    void WireButtons();
    void FillName();
    const MenuLinkService* menuLinkGiven = nullptr;  // what it put into the services record
};

}  // namespace nuxa
