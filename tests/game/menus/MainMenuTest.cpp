// The main menu through the real scene: its start rules, the guest name sent to the embedded
// backend, the name length rules of both name screens, and the back key.
#include <regex>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/MessageUI.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MissionUIScript.h"
#include "game/menus/NameRules.h"
#include "game/menus/PlanetUIScript.h"
#include "game/menus/ScoreUIScript.h"
#include "game/menus/SettingUI.h"
#include "game/menus/UserUI.h"

namespace nuxa::test {
namespace {

// Drives the menu with clicks and back-key releases and checks which screens are visible, what the
// game manager was set to and which name was kept. Tests put the manager, player or settings in
// the wanted state and then call OpenMenu, since the menu takes that state up as it opens. The
// back key closes one layer per release and asks to quit once the main panel is reached. The name
// rules are also tested by themselves, without a scene.
const char* const kNameKey = MetaData::ConstVariable::PlayFabPlayer::PlayerName;

// A null screen counts as not shown, and so does an active one under an inactive parent. A check
// for false therefore does not prove that the screen exists.
bool Shown(const Component* screen) {
    return screen && screen->gameObject().activeInHierarchy();
}

TEST_F(MenuTest, ReturnFromSeasonOpensTheWorldListOnce) {
    manager->ReturnFromSeason = true;
    manager->PlanetIndex = 2;  // a mission of the third world
    OpenMenu();
    EXPECT_TRUE(Shown(Menu().PlanetUI.Get()));
    // On the level grid of the world the mission was in.
    EXPECT_TRUE(Shown(Menu().MissionUI.Get()));
    // currantindex counts worlds from 1 while PlanetIndex counts from 0, so index 2 gives 3.
    EXPECT_EQ(Menu().MissionUI->currantindex, 3);
    // Opening the menu must use up the flag; otherwise the second OpenMenu below would land on the
    // world list again.
    EXPECT_FALSE(manager->ReturnFromSeason);
    Back();
    EXPECT_FALSE(Shown(Menu().MissionUI.Get()));
    EXPECT_TRUE(Shown(Menu().PlanetUI.Get())) << "back from the grid goes to the world list";
    Back();
    // Back from an Endless round the menu stays on its main panel.
    OpenMenu();
    EXPECT_FALSE(Shown(Menu().PlanetUI.Get()));
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());
}

TEST_F(MenuTest, FirstRunOfANewAccountStartsTheFirstLevelOncePerRun) {
    manager->CreateAccount = true;
    OpenMenu();
    harness.Step();
    EXPECT_EQ(ActiveScene(), "InGame");
    EXPECT_EQ(manager->GameMode, MetaData::GameMode::Mission);
    EXPECT_EQ(manager->Level.LevelId, "Planet_1_Level_1");
    // The test touches neither this flag nor CreateAccount before the second opening, so staying
    // in "Main" there rests on what the first opening left behind.
    EXPECT_FALSE(manager->OnceShowTutorial);

    OpenMenu();
    harness.StepFrames(3);
    EXPECT_EQ(ActiveScene(), "Main") << "the first level started a second time in one run";
}

TEST_F(MenuTest, GuestNameIsSentWhenTheProfileHasNone) {
    SignIn();
    // These three checks fix the starting point: a profile that has no name and no name stored
    // locally. With either name present, the wait below would prove nothing.
    ASSERT_TRUE(server->InfoPlayerPayload.PlayerProfile);
    ASSERT_TRUE(server->InfoPlayerPayload.PlayerProfile->DisplayName.empty());
    ASSERT_FALSE(PlayerPrefs::HasKey(kNameKey));
    OpenMenu();
    // The name comes back over several frames, so the stored key serves as the signal, with a
    // limit of 600 steps.
    ASSERT_TRUE(harness.StepUntil([] { return PlayerPrefs::HasKey(kNameKey); }, 600)) << "no name came back";

    const std::string name = GameManager::Scurity.Reading(kNameKey);
    EXPECT_TRUE(std::regex_match(name, std::regex("Guest_[0-9a-f]{5}"))) << name;
    // One and the same name must reach the store, the menu, the player and the text field, and
    // must equal what GuestName derives from the account's id.
    EXPECT_EQ(name, Menu().gustid);
    EXPECT_EQ(name, MainUIScript::GuestName(server->InfoPlayerPayload.AccountInfo->PlayFabId));
    EXPECT_EQ(GameManager::Player->NamePlayer, name);
    EXPECT_EQ(Menu().UsernameField->text(), name);
}

TEST(NameRules, SaysWhyANameWouldBeRefused) {
    struct Case {
        const char* name;
        const char* problem;  // empty: it may be sent
    };
    // Both limits are tested from each side: 2 and 3 characters, 25 and 26. The two
    // control-character names have four characters each, so length cannot be the reason they are
    // refused. When adding cases, remember that a hex escape swallows any hex digits after it, so
    // a following a to f needs a split literal.
    const Case cases[] = {
        {"", NameRules::kTooShort},
        {"   ", NameRules::kTooShort},
        {" Al ", NameRules::kTooShort},
        {"Ali", ""},
        {"  Ali  ", ""},                                           // surrounding space does not count
        {"\xC3\x89la", ""},                                        // characters, not bytes
        {"\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80", ""},  // three emoji
        {"abcdefghijklmnopqrstuvwxy", ""},                         // 25
        {"abcdefghijklmnopqrstuvwxyz", NameRules::kTooLong},
        {"Al\x01i", NameRules::kNotAllowed},
        {"Ali\x7F", NameRules::kNotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameRules::Problem(c.name), c.problem);
    }
}

TEST_F(MenuTest, NamesOfTwoCharactersAreNotSentOnEitherScreen) {
    struct Case {
        const char* typed;
        bool sent;
    };
    // The third name is 3 bytes but 2 characters, so a rule that counted bytes would wrongly send
    // it.
    const Case cases[] = {{"Al", false}, {"Ali", true}, {"\xC3\x89l", false}, {"\xC3\x89la", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Main panel: the field and its save button.
        GameManager::Scurity.Writing(kNameKey, "Nova");
        // The stored name and the player's name both go back to "Nova", because an accepted name
        // in the previous case replaced it.
        GameManager::Player->NamePlayer = "Nova";
        OpenMenu();
        Menu().UsernameField->SetText(c.typed);
        Click("ChangeNameButton");
        EXPECT_EQ(GameManager::Player->NamePlayer, c.sent ? c.typed : "Nova");
        EXPECT_FALSE(Shown(Menu().MessageBox.Get())) << "the main panel needs no dialog";
        // It says why beside the field instead.
        EXPECT_EQ(Menu().NameNotice->gameObject().activeSelf(), !c.sent);
        if (!c.sent) {
            EXPECT_EQ(Menu().NameNotice->text, NameRules::kTooShort);
        }

        // Name-entry screen: a short name is explained, and Ok returns to the screen.
        GameManager::Player->NamePlayer = "Nova";
        // The main panel was used just before, so everything is hidden first and the name-entry
        // screen is then the one shown.
        Menu().DisableAllUI();
        Menu().UserUI->gameObject().SetActive(true);
        Menu().UserUI->Username->SetText(c.typed);
        Click("UserUI/SaveButton");
        EXPECT_EQ(GameManager::Player->NamePlayer, c.sent ? c.typed : "Nova");
        EXPECT_EQ(Shown(Menu().MessageBox.Get()), !c.sent);
        if (c.sent) {
            EXPECT_FALSE(Shown(Menu().UserUI.Get())) << "an accepted name left the screen open";
        }
        if (!c.sent) {
            // The text is compared exactly, odd wording included, so changing it in the menu means
            // changing it here too.
            EXPECT_EQ(Menu().MessageBox->TextMessge->text, "Your name should to be more than 3 later");
            // This dialog only informs, so Cancel is hidden and Ok is the way back.
            EXPECT_FALSE(Menu().MessageBox->ButtonCancle->gameObject().activeSelf());
            Click("MessageBox/ButtonOk");
            EXPECT_FALSE(Shown(Menu().MessageBox.Get()));
            EXPECT_TRUE(Shown(Menu().UserUI.Get()));
        }
    }
}

TEST_F(MenuTest, BackKeyAsksToQuitFromTheMainPanelOnly) {
    OpenMenu();
    Back();
    ASSERT_TRUE(Shown(Menu().MessageBox.Get()));
    EXPECT_EQ(Menu().MessageBox->TextMessge->text, "Are you sure you want to \n\rquit from the Game?");
    EXPECT_EQ(Menu().MessageBox->TextOkButon->text, "Ok");
    Back();  // Cancel
    EXPECT_FALSE(Shown(Menu().MessageBox.Get()));
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());

    Click("RateUSButton");
    ASSERT_TRUE(Shown(Menu().MessageBoxRateUS.Get()));
    Back();
    EXPECT_FALSE(Shown(Menu().MessageBoxRateUS.Get())) << "the rate-us dialog's Cancel did not run";
    // The release that closed the rate-us dialog must not also reach the main panel, where it
    // would raise the quit question.
    EXPECT_FALSE(Shown(Menu().MessageBox.Get())) << "the back key over the rate-us dialog asked to quit";
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());

    // One release closes one layer: the delete-data dialog returns to settings, settings and
    // scores return to the main panel, and only there does the next release ask to quit.
    Click("SettingButton");
    Click("WithdrowButton");
    ASSERT_TRUE(Shown(Menu().WithdrowUI.Get()));
    Back();
    EXPECT_FALSE(Shown(Menu().WithdrowUI.Get()));
    EXPECT_TRUE(Shown(Menu().SettingUI.Get())) << "the dialog's release closed settings too";
    Back();
    EXPECT_FALSE(Shown(Menu().SettingUI.Get()));
    EXPECT_FALSE(Shown(Menu().MessageBox.Get())) << "the settings' release asked to quit too";
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());
    Click("AdsButton");
    // Had the click opened no screen, this release would act on the main panel and raise the quit
    // dialog, which the MessageBox check below would catch.
    Back();
    EXPECT_FALSE(Shown(Menu().ScoreUI.Get()));
    EXPECT_FALSE(Shown(Menu().MessageBox.Get()));
    Back();
    EXPECT_TRUE(Shown(Menu().MessageBox.Get()));
    Click("MessageBox/ButtonOk");
    // Ok leaves a quit request that can be read here while the test goes on; the fixture clears it
    // afterwards.
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(MenuTest, BackKeyClosesTheTopListFirst) {
    OpenMenu();
    Click("ExploreButton");
    Click("PlanetUI/Planet_1");
    Back();
    EXPECT_FALSE(Shown(Menu().MissionUI.Get()));
    EXPECT_TRUE(Shown(Menu().PlanetUI.Get()));
    Back();
    EXPECT_FALSE(Shown(Menu().PlanetUI.Get()));
    // Two releases close two lists and no more; the quit question would need a third.
    EXPECT_FALSE(Shown(Menu().MessageBox.Get()));
}

TEST_F(MenuTest, RateUsOpensTheStorePage) {
    // Set before the menu opens, and put back to a default Setting by the fixture's destructor.
    ZelmoraCore::CurrentSetting().VoteButton = "https://store.example.org/nuxa";
    OpenMenu();
    Click("RateUSButton");
    Click("MessageBoxRateUS/ButtonOk");
    EXPECT_EQ(Application::LastUrl(), "https://store.example.org/nuxa");
    EXPECT_FALSE(Shown(Menu().MessageBoxRateUS.Get()));
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());
}

}  // namespace
}  // namespace nuxa::test
