// The menu's sub-screens through the real scene: the leaderboard tables, the settings screen
// (volume kept across a restart, volume steps, deleting the player's data) and the rating row.
#include <filesystem>
#include <fstream>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Comfort.h"
#include "game/core/MessageUI.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/core/SoundManager.h"
#include "game/effects/AnimationMovePlanetScript.h"
#include "game/menus/ItemLeaderScript.h"
#include "game/menus/LeaderBoardUIScript.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/SettingUI.h"
#include "game/menus/StarsRateusUIScript.h"
#include "game/menus/TableOfContentUIScript.h"
#include "game/menus/UserUI.h"
#include "game/play/GhostBest.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {
namespace {

using playfab::PlayerLeaderboardEntry;

// Drives the real menu scene by clicking objects by name, then checks the screens' public fields,
// the player's state and the stored settings. A test first opens the menu, since the fixture's
// accessors reach into the open scene. Leaderboard tests either put ready lists in place with
// Answer or send scores to the backend and fetch them, and the lists have to be there before the
// board is shown. Restart tests open PlayerPrefs on the test's directory before the menu, then
// close and open it again. DeletionTest extends the same fixture and starts each test with
// progress uploaded and the delete dialog open.
bool Shown(const Component* screen) {
    return screen && screen->gameObject().activeInHierarchy();
}

// Position counts from 0, as the tests use it: an entry given position 41 is expected to show as
// place "42".
PlayerLeaderboardEntry Entry(const std::string& name, int value, int position) {
    PlayerLeaderboardEntry entry;
    entry.DisplayName = name;
    entry.StatValue = value;
    entry.Position = position;
    return entry;
}

// The accessors go through Menu() on each call and keep no reference, so they still fit after a
// test opens the menu a second time.
class SubScreensTest : public MenuTest {
protected:
    TableOfContentUIScript& Table() { return *Menu().LeaderUI->TableBoard; }
    // The board's lists as if the backend had answered them.
    void Answer(std::vector<PlayerLeaderboardEntry> top, std::vector<PlayerLeaderboardEntry> around) {
        // Both lists are replaced as a whole. The first feeds the table's rows and the second the
        // pinned row of the player, so a test can fill one and leave the other empty.
        ZelmoraAPILeaderBored::instance->Player.Leaderboard = std::move(top);
        ZelmoraAPILeaderBored::instance->Around.Leaderboard = std::move(around);
    }
    SettingUI& Settings() { return *Menu().SettingUI; }
    // Adds one for each mark whose own active flag is set, whatever its parents are. At volume 6
    // the result should be 6.
    int MarksShown() {
        int shown = 0;
        for (const auto& mark : Settings().ValueVolumSound) shown += mark->gameObject().activeSelf();
        return shown;
    }
};

TEST_F(SubScreensTest, LeaderboardNumbersNamedEntriesAndMarksTheOwnRow) {
    SignIn();
    // The name is set both in the store and on the live player before the menu opens, because the
    // own row is expected to be recognised by its display name.
    GameManager::Scurity.Writing(MetaData::ConstVariable::PlayFabPlayer::PlayerName, "Bob");
    GameManager::Player->NamePlayer = "Bob";
    OpenMenu();
    // The nameless entry at position 1 makes the two ways of counting differ. Bob has position 2,
    // so his pinned row says "3", while in the list he is the second shown row and gets "2".
    Answer(
        {Entry("Ann", 30, 0), Entry("", 25, 1), Entry("Bob", 20, 2), Entry("Cy", 10, 3), Entry("Bob", 5, 4)},
        {Entry("Bob", 20, 2)});
    Click("LeaderButton");
    ASSERT_TRUE(Shown(Menu().LeaderUI.Get()));
    EXPECT_FALSE(Menu().ContainerUI->activeInHierarchy());
    EXPECT_FALSE(Menu().Partical->activeSelf()) << "the particles stay on over the leaderboard";

    const auto rows = Table().Rows();
    ASSERT_EQ(rows.size(), 4u) << "an entry without a name was shown";
    const char* names[] = {"Ann", "Bob", "Cy", "Bob"};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(rows[i]->IdTxt->text, std::to_string(i + 1)) << "ranks are counted among the shown rows";
        EXPECT_EQ(rows[i]->PlayerNameTxt->text, names[i]);
        // Both sides are booleans, so this one line checks that the two Bob rows carry the marking
        // sprite and that the rows of Ann and Cy do not.
        EXPECT_EQ(rows[i]->BG->sprite == Table().Sprite, std::string(names[i]) == "Bob");
    }
    EXPECT_EQ(rows[1]->ValueTxt->text, "20");
    EXPECT_EQ(Table().CurrantPlayer->IdTxt->text, "3") << "the player's place, counted from 1";
    EXPECT_EQ(Table().CurrantPlayer->BG->sprite, Table().Sprite);

    // The switch: 1 shows only the friends' table, 0 only the global one.
    Menu().LeaderUI->FriendButton->SetValue(1);
    EXPECT_TRUE(Menu().LeaderUI->TableFriend->activeSelf());
    EXPECT_FALSE(Shown(&Table()));
    Menu().LeaderUI->FriendButton->SetValue(0);
    EXPECT_FALSE(Menu().LeaderUI->TableFriend->activeSelf());
    EXPECT_TRUE(Shown(&Table()));

    // The path is needed because the settings screen has a CloseButton too.
    Click("LeaderUI/CloseButton");
    EXPECT_FALSE(Shown(Menu().LeaderUI.Get()));
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());
    EXPECT_TRUE(Menu().Partical->activeSelf());
}

TEST_F(SubScreensTest, LeaderboardFillsOnTheFirstShowingThatHasData) {
    SignIn();
    OpenMenu();
    // An empty answer must not count as the one filling of the table, or the second showing below
    // would stay empty.
    Answer({}, {});
    Click("LeaderButton");
    EXPECT_TRUE(Table().Rows().empty());
    EXPECT_FALSE(Table().CurrantPlayer->gameObject().activeSelf()) << "a pinned row without an answer";
    Back();
    // Dee is in the second list only, so the pinned row can come from nowhere but there. Position
    // 41 gives the "42" checked below.
    Answer({Entry("Ann", 30, 0), Entry("Cy", 10, 1)}, {Entry("Dee", 1, 41)});
    Click("LeaderButton");
    ASSERT_EQ(Table().Rows().size(), 2u);
    EXPECT_TRUE(Table().CurrantPlayer->gameObject().activeSelf()) << "the player is not in the list";
    EXPECT_EQ(Table().CurrantPlayer->IdTxt->text, "42");
    // Kept for the life of the scene: a later answer does not add rows.
    Back();
    Answer({Entry("Ann", 30, 0), Entry("Cy", 10, 1), Entry("Eve", 5, 2)}, {});
    Click("LeaderButton");
    // The last answer held three entries, so a table that was filled again would have three rows
    // here.
    EXPECT_EQ(Table().Rows().size(), 2u);
}

TEST_F(SubScreensTest, ARenameShowsInTheLeagueWithoutARestart) {
    SignIn();
    OpenMenu();
    // Here the rows come from the backend and not from Answer. The new best score gives the
    // signed-in player a league entry, and after it has settled the request for the top list can
    // find it.
    GameManager::Player->UpdateBestScore(7);
    Settle();
    ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();
    Settle();
    // A copy, because the rename below changes the field itself.
    const std::string before = GameManager::Player->NamePlayer;
    Click("LeaderButton");
    ASSERT_EQ(Table().Rows().size(), 1u);
    EXPECT_EQ(Table().Rows()[0]->PlayerNameTxt->text, before);
    Back();
    Menu().UsernameField->SetText("Renamed Pilot");
    Click("ChangeNameButton");
    Settle(10);
    // Stops the test if the rename failed, so that a failure further down points at the league
    // table.
    ASSERT_EQ(GameManager::Player->NamePlayer, "Renamed Pilot");
    Click("LeaderButton");
    Settle();
    // The table was already filled once in this scene, so the row must have its text brought up to
    // date without a second row being added.
    ASSERT_EQ(Table().Rows().size(), 1u);
    EXPECT_EQ(Table().Rows()[0]->PlayerNameTxt->text, "Renamed Pilot") << "the league kept the old name";
    // The marking has to follow the new name as well, or the player's own row would look like a
    // stranger's.
    EXPECT_EQ(Table().Rows()[0]->BG->sprite, Table().Sprite);
    EXPECT_EQ(Table().CurrantPlayer->PlayerNameTxt->text, "Renamed Pilot");
}

TEST_F(SubScreensTest, TheAssistedSwitchShowsTheAssistedBoardAndOnlyOnRequest) {
    SignIn();
    OpenMenu();
    GameManager::Player->UpdateBestScore(7);
    Settle();
    ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();
    Settle();
    // Fetches the rows anew on each call, since switching boards changes them, and at() throws on
    // a missing row where an index would read past the end.
    const auto value = [&](size_t i) { return Table().Rows().at(i)->ValueTxt->text; };
    auto& assisted = *Menu().LeaderUI->AssistedButton;

    Click("LeaderButton");
    EXPECT_EQ(assisted.value(), 0) << "the main league is the default";
    ASSERT_EQ(Table().Rows().size(), 1u);
    EXPECT_EQ(value(0), "7");
    EXPECT_TRUE(ZelmoraAPILeaderBored::instance->AssistedPlayer.Leaderboard.empty())
        << "the assisted board was fetched before the player asked";

    // Nobody on the assisted board yet: the empty note, and no pinned row from the main league.
    assisted.SetValue(1);
    Settle();
    // The player does have a row on the main league at this point, so anything left over from that
    // view would show up here.
    EXPECT_TRUE(Table().Rows().empty()) << "the main league's rows stayed in the assisted view";
    EXPECT_TRUE(Table().EmptyNote->activeSelf());
    EXPECT_FALSE(Table().CurrantPlayer->gameObject().activeSelf());
    assisted.SetValue(0);
    Settle();

    // A slowed round's score lands on the assisted board alone.
    playfab::UpdatePlayerStatisticsRequest slowed;
    // The request names the assisted statistic only. Its 12 differs from the 7 on the main league,
    // so each value tells which board is being shown.
    slowed.Statistics.push_back({ZelmoraAPILeaderBored::kAssistedStatistic, 12, std::nullopt});
    // Both callbacks are empty, so the score's arrival is seen only through the board after the
    // next switch.
    playfab::PlayFabClientAPI::UpdatePlayerStatistics(slowed, {}, {});
    Settle();
    assisted.SetValue(1);
    Settle();
    ASSERT_EQ(Table().Rows().size(), 1u) << "the assisted board is asked again on each switch to it";
    EXPECT_EQ(value(0), "12");
    EXPECT_EQ(Table().Rows()[0]->PlayerNameTxt->text, GameManager::Player->NamePlayer);
    EXPECT_FALSE(Table().EmptyNote->activeSelf());
    // The only entry on the board has position 0, which is shown as place 1.
    EXPECT_EQ(Table().CurrantPlayer->IdTxt->text, "1");

    // The friends' switch still moves between the tables in the assisted view.
    Menu().LeaderUI->FriendButton->SetValue(1);
    EXPECT_TRUE(Menu().LeaderUI->TableFriend->activeSelf());
    EXPECT_FALSE(Shown(&Table()));
    Menu().LeaderUI->FriendButton->SetValue(0);

    assisted.SetValue(0);
    Settle();
    ASSERT_EQ(Table().Rows().size(), 1u);
    EXPECT_EQ(value(0), "7") << "the assisted score showed on the main league";
}

TEST_F(SubScreensTest, ControlsAreAChoiceThatShowsTheOneInUseAndTheSpeakerShowsTheSwitch) {
    using Keys = MetaData::ConstVariable::FilesSetting;
    OpenMenu();
    Click("SettingButton");
    EXPECT_TRUE(Settings().TouchInUse->activeSelf()) << "a fresh install plays with Touch";
    EXPECT_FALSE(Settings().SlideInUse->activeSelf());
    Click("SettingUI/Panel/ControlsPanel/SLIDEChoice");
    // The store holds "1" for Slide and "0" for Touch, and the lines below write "0" to choose
    // Touch from outside the screen.
    EXPECT_EQ(GameManager::Scurity.Reading(Keys::Control), "1") << "the next round starts with Slide";
    EXPECT_TRUE(Settings().SlideInUse->activeSelf());
    EXPECT_FALSE(Settings().TouchInUse->activeSelf());
    // A choice made elsewhere (the round's control button) shows on the next opening.
    GameManager::Scurity.Writing(Keys::Control, "0");
    // The stored choice changed while the screen was open, so it has to be closed and opened for
    // the marks to be read again.
    Click("SettingUI/CloseButton");
    Click("SettingButton");
    EXPECT_TRUE(Settings().TouchInUse->activeSelf());

    EXPECT_EQ(Settings().SoundIcon->sprite, Sprites::Get("Icon/Sound"));
    Click("SettingUI/Panel/SoundPanel/SoundChecking");
    // The icon must follow each click at once, without the screen being opened again.
    EXPECT_EQ(Settings().SoundIcon->sprite, Sprites::Get("Icon/SoundOff")) << "waves with the sound off";
    Click("SettingUI/Panel/SoundPanel/SoundChecking");
    EXPECT_EQ(Settings().SoundIcon->sprite, Sprites::Get("Icon/Sound"));
    EXPECT_FALSE(Settings().soundslider->gameObject().activeInHierarchy()) << "two volume controls shown";
}

TEST_F(SubScreensTest, VolumeSliderIsKeptAcrossARestart) {
    // Opened before the menu, so that the settings are written to the test's own directory, where
    // the second opening finds them.
    PlayerPrefs::Open(dir.path());
    OpenMenu();
    Click("SettingButton");
    EXPECT_EQ(Settings().soundslider->value(), SettingUI::kDefaultVolume);
    // Set on the slider directly, because the control is hidden on this screen and cannot be
    // clicked.
    Settings().soundslider->SetValue(-35);
    Click("SettingUI/CloseButton");
    Click("SettingButton");
    // This first check covers closing and opening the screen within one scene. The one after the
    // restart covers the stored value.
    EXPECT_EQ(Settings().soundslider->value(), -35);

    // Closing the store, opening it on the same directory and loading the menu again acts as a
    // restart: the value can then only come from what was saved.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    OpenMenu();
    Click("SettingButton");
    EXPECT_EQ(Settings().soundslider->value(), -35);
}

TEST_F(SubScreensTest, ComfortOptionsAreSetOnTheirTabAndKeptAcrossARestart) {
    PlayerPrefs::Open(dir.path());
    OpenMenu();
    Click("SettingButton");
    EXPECT_TRUE(Settings().GeneralSection->activeSelf());
    EXPECT_FALSE(Settings().ComfortSection->activeSelf());
    Click("ComfortTab");
    ASSERT_TRUE(Settings().ComfortSection->activeSelf());
    EXPECT_EQ(Settings().GameSpeedText->text, "100%") << "a fresh install plays at full speed";
    EXPECT_FALSE(Settings().SpeedFaster->interactable);
    // Five steps down reach 50%, the slowest.
    for (int i = 0; i < 5; ++i) Click("SpeedSlower");
    // Each click takes off 10 points, so five clicks lead from 100 to 50, where the slower button
    // has to switch itself off.
    EXPECT_EQ(Settings().GameSpeedText->text, "50%");
    EXPECT_FALSE(Settings().SpeedSlower->interactable);
    Click("SpeedFaster");
    // One step up from the limit leaves 60, which is neither the default nor the lowest speed, so
    // the check after the restart cannot pass by chance.
    EXPECT_EQ(Comfort::GameSpeedPercent(), 60);
    for (const char* option : {"ReducedMotion", "ShapeCoding", "LargeTargets"}) Click(option);
    EXPECT_TRUE(Comfort::ReducedMotion() && Comfort::ShapeCoding() && Comfort::LargeTargets());
    // The options must also reach the engine: reduced motion calms the particles, and large
    // targets set the smallest touch area, converted here from dp to UI units.
    EXPECT_TRUE(ParticleSystem::Calm());
    EXPECT_EQ(EventSystem::MinimumTarget(), Comfort::kTouchTargetDp * Comfort::kUnitsPerDp);

    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    OpenMenu();
    Click("SettingButton");
    // The comfort tab was the one in view before the restart, so this shows that the tab is not
    // remembered while the options are.
    EXPECT_TRUE(Settings().GeneralSection->activeSelf()) << "the settings open on the general tab";
    Click("ComfortTab");
    EXPECT_EQ(Settings().GameSpeedText->text, "60%");
    EXPECT_TRUE(Settings().ReducedMotionToggle->isOn());
    EXPECT_TRUE(Settings().ShapeCodingToggle->isOn());
    EXPECT_TRUE(Settings().LargeTargetsToggle->isOn());
    Click("ShapeCoding");
    EXPECT_FALSE(Comfort::ShapeCoding());

    // The engine's values are static and would outlive this test. With the store closed the
    // options are back at their defaults, and Apply passes those on, which brings the smallest
    // target back to 0.
    PlayerPrefs::Close();
    Comfort::Apply();
    EXPECT_FALSE(ParticleSystem::Calm()) << "the engine keeps what the options said";
    EXPECT_EQ(EventSystem::MinimumTarget(), 0);
}

TEST_F(SubScreensTest, VolumeStepsStayWithinOneToTen) {
    struct Case {
        float from;
        const char* button;
        float to;
    };
    // The first two cases press against each end of the range, where the volume must stay put. The
    // other two step from 5 to 6 and from 5 to 4.
    const Case cases[] = {
        {10, "VolumePlus", 10}, {1, "VolumeMinus", 1}, {5, "VolumePlus", 6}, {5, "VolumeMinus", 4}};
    OpenMenu();
    Click("SettingButton");
    SoundManager& sound = *manager->SoundManager;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        // Written straight to the manager, so that each case starts from its own value and not
        // from where the last click left it.
        sound.VolumeSound = c.from;
        Click(c.button);
        EXPECT_EQ(sound.VolumeSound, c.to);
        EXPECT_EQ(MarksShown(), static_cast<int>(c.to));
    }
}

TEST_F(SubScreensTest, SoundSwitchMutesAndIsRemembered) {
    OpenMenu();
    Click("SettingButton");
    // The clicks toggle, so the test has to start from on, or the first click would turn the sound
    // on and not off.
    ASSERT_TRUE(Settings().SoundChecking->isOn());
    Click("SoundChecking");
    EXPECT_EQ(manager->SoundGame, MetaData::Sound::Disable);
    EXPECT_FALSE(Settings().SoundChecking->isOn());
    EXPECT_EQ(GameManager::Scurity.Reading(MetaData::ConstVariable::FilesSetting::SoundFile), "0");
    Click("SoundChecking");
    EXPECT_EQ(manager->SoundGame, MetaData::Sound::Enable);
}

// Both control demonstrations play on the settings screen, also after it was closed and opened
// again (they stop while hidden).
TEST_F(SubScreensTest, SettingsShowBothControlDemonstrationsPlayingEachTimeTheyOpen) {
    OpenMenu();
    // The second round matters most: hiding the screen stops the demonstrations, and they have to
    // start again when it is shown.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        Click("SettingButton");
        for (const char* demo : {"SlideDemo", "TouchDemo"}) {
            SCOPED_TRACE(demo);
            GameObject* root = GameObject::Find(demo);
            ASSERT_TRUE(root && root->activeInHierarchy());
            auto* script = root->GetComponent<AnimationMovePlanetScript>();
            ASSERT_TRUE(script && script->Player);
            // Taken by value before the frames run, so it can be compared with where the planet is
            // afterwards.
            const Vec3 before = script->Player->transform().position();
            harness.StepFrames(30);
            EXPECT_NE(script->Player->transform().position(), before) << "the demonstration stands still";
        }
        Click("SettingUI/CloseButton");
        // Lets time pass while the screen is hidden, so that the next opening has to start the
        // movement anew.
        harness.StepFrames(120);
    }
}

class DeletionTest : public SubScreensTest {
protected:
    // The order matters. Signing in comes first so that the score and the three-star win have an
    // account to go to, and they settle before the menu and the delete dialog are opened. If the
    // dialog is not up, the failed assertion keeps the test body from running.
    void SetUp() override {
        SignIn();
        GameManager::Player->UpdateBestScore(50);
        ZelmoraCore::OpenedOnWinInGame(*ZelmoraCore::FindLevel("Planet_1_Level_1"), 3, false);
        Settle(10);
        OpenMenu();
        Click("SettingButton");
        Click("WithdrowButton");
        ASSERT_TRUE(Shown(Menu().WithdrowUI.Get()));
    }
    // The backend's copy of the player's progress.
    std::map<std::string, std::string> BackendProgress() {
        // Asks the backend and not the device's store, so the tests can tell an upload from a
        // local change. The call is asynchronous, and frames are stepped until the callback has
        // filled the map.
        std::map<std::string, std::string> progress;
        playfab::GetPlayerCombinedInfoRequest request;
        request.InfoRequestParameters.GetUserData = true;
        bool answered = false;
        playfab::PlayFabClientAPI::GetPlayerCombinedInfo(
            request, [&](const playfab::GetPlayerCombinedInfoResult& r) {
                answered = true;
                // An answer without user data still counts as an answer: the wait ends and the map
                // stays empty.
                if (!r.InfoResultPayload || !r.InfoResultPayload->UserData) return;
                for (const auto& [key, record] : *r.InfoResultPayload->UserData) progress[key] = record.Value;
            });
        EXPECT_TRUE(harness.StepUntil([&] { return answered; }, 100));
        return progress;
    }
};

TEST_F(DeletionTest, DeletingShowsThePrivacyScreenAndEmptiesTheProgress) {
    // "D" as the first letter is three stars on the first level, from the win in SetUp. Where the
    // key is missing, the map's operator gives an empty string, so the check fails without
    // throwing.
    ASSERT_EQ(BackendProgress()["Levels"].substr(0, 1), "D") << "the win was not uploaded before the test";
    // What the player's rounds left in the data folder: a kept ghost, the copy of the last round,
    // and a ranked round waiting to be sent (which still goes).
    const std::filesystem::path data = dir.path() / "data";
    // A static setting, so it has to be cleared at the end, or later tests would go on using this
    // directory.
    GhostBest::dataDirForTests = data;
    for (const char* file : {"ghosts/endless.trail", "rounds/last-endless.txt", "ranked/waiting.txt"}) {
        std::filesystem::create_directories((data / file).parent_path());
        std::ofstream(data / file) << "kept";
    }
    Click("WithdrowUI/ButtonOk");
    Settle(10);
    EXPECT_FALSE(Shown(Menu().WithdrowUI.Get()));
    EXPECT_FALSE(Shown(Menu().SettingUI.Get()));
    EXPECT_TRUE(Shown(Menu().PrivacyUI.Get()));
    // The score has to be zero both on the live player and in the store, or the old one could come
    // back at the next start.
    EXPECT_EQ(GameManager::Player->BestScore, 0);
    EXPECT_EQ(GameManager::Scurity.Reading(MetaData::ConstVariable::PlayFabPlayer::BestScore), "0");
    EXPECT_FALSE(ZelmoraCore::isComplete(*ZelmoraCore::FindLevel("Planet_1_Level_1")))
        << "the world was not rebuilt";
    const auto progress = BackendProgress();
    // Deleting blanks the values but keeps the keys, and at() throws if a key is gone.
    EXPECT_EQ(progress.at("Missions"), "");
    EXPECT_EQ(progress.at("Levels"), "");
    EXPECT_FALSE(std::filesystem::exists(data / "ghosts"));
    EXPECT_FALSE(std::filesystem::exists(data / "rounds"));
    EXPECT_TRUE(std::filesystem::exists(data / "ranked/waiting.txt"));
    GhostBest::dataDirForTests.clear();

    // Accepting the policy again leads to the name.
    Click("PrivacyBtn");
    EXPECT_TRUE(Shown(Menu().UserUI.Get()));
}

TEST_F(DeletionTest, CancelChangesNothing) {
    Click("WithdrowUI/ButtonCancle");
    Settle(10);
    EXPECT_FALSE(Shown(Menu().WithdrowUI.Get()));
    EXPECT_TRUE(Menu().ContainerUI->activeInHierarchy());
    EXPECT_FALSE(Shown(Menu().PrivacyUI.Get()));
    // The values are those SetUp made: best score 50, the first level won, and "D" on the backend
    // for its three stars.
    EXPECT_EQ(GameManager::Player->BestScore, 50);
    EXPECT_TRUE(ZelmoraCore::isComplete(*ZelmoraCore::FindLevel("Planet_1_Level_1")));
    EXPECT_EQ(BackendProgress()["Levels"].substr(0, 1), "D");
}

TEST_F(SubScreensTest, RatingRowDrawsTheChoiceAndStartsEmptyEachShowing) {
    OpenMenu();
    Click("RateUSButton");
    StarsRateusUIScript* row =
        Menu().MessageBoxRateUS->gameObject().GetComponentInChildren<StarsRateusUIScript>();
    ASSERT_TRUE(row);
    // Draws the row as text, G for a gold star and b for any other sprite, so a choice of three
    // reads "GGGbb".
    auto gold = [row] {
        std::string drawn;
        for (const auto& image : row->StarsImage) drawn += image->sprite == row->GoldStar ? 'G' : 'b';
        return drawn;
    };
    EXPECT_EQ(gold(), "bbbbb") << "the dialog picked a rating for the player";
    Click("Star3");
    EXPECT_EQ(gold(), "GGGbb");
    // Called directly, since no star stands for 7. A choice beyond the row must fill all five and
    // go no further.
    row->OnClickStar(7);
    EXPECT_EQ(gold(), "GGGGG");
    // Leaves one star chosen before cancelling, so that a row which kept its state would read
    // "Gbbbb" at the next showing.
    Click("Star1");
    Click("MessageBoxRateUS/ButtonCancle");
    Click("RateUSButton");
    EXPECT_EQ(gold(), "bbbbb");
}

}  // namespace
}  // namespace nuxa::test
