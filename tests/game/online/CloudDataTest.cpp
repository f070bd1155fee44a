// The cloud save: the restore at sign-in, the progress, withdrawal and usage uploads, the
// display name with its bounded retry, account recovery and the league value.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/core/GameServices.h"
#include "game/core/InitializeDataScript.h"
#include "game/online/CloudSave.h"
#include "game/online/MissionMerge.h"
#include "game/online/OnlineFixture.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::PlayFabPlayer;
using nlohmann::json;

// Signs a device in against a test server and compares three places: the device's store, the live
// player and world, and what the server holds. Tests that need earlier state put it on the account
// with BackendHolds and in the store with Store, both before SignIn, because the restore runs
// during sign-in. Uploads are asynchronous, so frames are stepped before the server is read.
// Failures are made through flaky, which can refuse an operation or make it fail.
class CloudData : public testing::OnlineFixture {
protected:
    CloudData() { StartServer(); }
    ~CloudData() override { GameServices::Reset(); }

    // A menu that writes down what the online code asks of it.
    struct MenuNotes : MenuLinkService {
        // Both lists only grow, so a test can check how often the menu was asked as well as what
        // it was told.
        std::vector<std::string> fieldNames, entryMessages;
        bool ShowNameEntry(const std::string& message) override {
            entryMessages.push_back(message);
            return true;
        }
        void SetUsernameField(const std::string& name) override { fieldNames.push_back(name); }
    };
    MenuNotes& NoteMenu() {
        // The returned reference relies on GameServices holding the shared pointer, so it is good
        // until the fixture's destructor resets the services.
        auto notes = std::make_shared<MenuNotes>();
        GameServices::Provide<MenuLinkService>(&GameServices::menu, notes);
        return *notes;
    }

    // Data the account already holds on the backend before this device signs in.
    void BackendHolds(const json& data, std::optional<int> league = std::nullopt) {
        // Writes with the account's own ticket and past the game's code, so the device knows
        // nothing of the data until it signs in. Without a league value no statistic is sent at
        // all.
        const std::string ticket = PrepareAccount();
        ServerCall("UpdateUserData", json{{"Data", data}, {"Permission", "Public"}}, ticket);
        if (league)
            ServerCall("UpdatePlayerStatistics",
                       json{{"Statistics", json::array({{{"StatisticName", "League"}, {"Value", *league}}})}},
                       ticket);
    }
    void SignIn() {
        StartEntry();
        ASSERT_TRUE(RunUntilMain());
        harness.StepFrames(3);
    }
    static ScurityCore& Store() { return GameManager::Scurity; }
    static Setting& Settings() { return InitializeDataScript::instance->SettingGame; }
    // Builds a full levels string of 150 letters, one for each level, with A for a level without
    // stars. Letters("DC") is D, C and 148 times A.
    static std::string Letters(const std::string& first) {
        std::string levels = first;
        levels.resize(150, 'A');
        return levels;
    }
};

TEST(MissionMerge, AWorldOpenInEitherStaysOpenAndTheHigherLevelMarkWins) {
    struct Case {
        const char* device;
        const char* backend;
        const char* merged;
    };
    // In the first case world 1 keeps the device's L3 over L1, world 2 is open on the backend only
    // and so stays open with L2, and world 3 is closed in both. The later cases cover a side that
    // is empty, a world known to one side only, and parts that cannot be read, which are dropped.
    const Case cases[] = {
        {"S1_T_L3+S2_F+S3_F+", "S1_T_L1+S2_T_L2+S3_F+", "S1_T_L3+S2_T_L2+S3_F+"},
        {"S1_T_L1+S2_T+", "S1_T_L12+S2_F+", "S1_T_L12+S2_T+"},
        {"", "S1_T_L2+S2_T+", "S1_T_L2+S2_T+"},
        {"S1_T_L2+", "", "S1_T_L2+"},
        {"S1_T_L2+", "S1_T_L2+S2_T_L1+", "S1_T_L2+S2_T_L1+"},
        {"S1_T_L2+", "garbage+S1_T_Lx+", "S1_T_L2+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " | " + c.backend);
        EXPECT_EQ(MergeMissionProgress(c.device, c.backend), c.merged);
    }
}

TEST_F(CloudData, ProgressWonOfflineSurvivesTheSignInAndTheMergeIsUploaded) {
    BackendHolds({{"Missions", "S1_T_L1+S2_T_L2+"}});
    Store().Writing(Keys::IdMission, "S1_T_L3+S2_F+");
    SignIn();
    // Sixteen characters are exactly the first two worlds. Only they are compared, as the stored
    // string may go on with further worlds.
    EXPECT_EQ(Store().Reading(Keys::IdMission).substr(0, 16), "S1_T_L3+S2_T_L2+");
    const ZelmoraCore::Level* won = ZelmoraCore::FindLevel("Planet_1_Level_3");
    ASSERT_TRUE(won);
    EXPECT_TRUE(ZelmoraCore::Chicking(*won));
    EXPECT_TRUE(ZelmoraCore::Chicking(*ZelmoraCore::FindLevel("Planet_2_Level_2")));
    // The backend must receive the merged string and not just keep its own, or another device
    // would miss the offline win.
    EXPECT_EQ(ServerUserData()["Missions"]["Value"], Store().Reading(Keys::IdMission));
}

TEST_F(CloudData, MissionsAreTakenOnlyByADeviceThatHasProgressAndZeroIsIgnored) {
    struct Case {
        const char* name;
        bool deviceHasIdMission;
        const char* missions;
        const char* idMissionAfter;  // null: no entry
    };
    // The device's own entry opens level 1 only. L5 from the backend must replace that, "0" must
    // leave it alone, and a device without an entry must not be given one.
    const Case cases[] = {
        {"fresh device", false, "S1_T_L5+", nullptr},
        {"device with progress", true, "S1_T_L5+", "S1_T_L5+"},
        {"backend zero", true, "0", "S1_T_L1+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the next case a new device: the old scene goes first, then the store and the
        // installation id. The count of main scene loads is cleared too, so that the wait in
        // SignIn does not end on the previous case's load.
        harness.Scenes().DestroyAll();
        PlayerPrefs::Close();
        ScurityCore::Installation::sID.reset();
        mainLoads = 0;
        StartServer();
        BackendHolds({{"Missions", c.missions}});
        if (c.deviceHasIdMission) Store().Writing(Keys::IdMission, "S1_T_L1+");
        SignIn();
        if (!c.idMissionAfter) {
            EXPECT_FALSE(Store().Chicking(Keys::IdMission, true));
        } else {
            // Compares only as many characters as the case expects, because more worlds may follow
            // in the store.
            EXPECT_EQ(Store().Reading(Keys::IdMission).substr(0, std::string(c.idMissionAfter).size()),
                      c.idMissionAfter);
        }
    }
}

TEST_F(CloudData, LevelsRestoreStarsUnlessZero) {
    BackendHolds({{"Levels", Letters("DC")}});
    SignIn();
    // The letters give the stars: D is three and C is two.
    EXPECT_EQ(ZelmoraCore::GetPointByMaximum(*ZelmoraCore::FindLevel("Planet_1_Level_1")), 3);
    EXPECT_EQ(ZelmoraCore::GetPointByMaximum(*ZelmoraCore::FindLevel("Planet_1_Level_2")), 2);
    // Applied once, the received string is forgotten.
    EXPECT_EQ(ZelmoraAPIServer::instance->Cloud().Level, "");

    ZelmoraAPIServer::instance->Cloud().Level.clear();
    // Hands the answer in directly, without a sign-in, to show that a levels value of "0" is not
    // even kept for later.
    ZelmoraAPIServer::instance->Cloud().GetUserData(
        CloudSave::UserDataMap{{"Levels", {std::nullopt, {}, "0"}}}, std::nullopt);
    EXPECT_EQ(ZelmoraAPIServer::instance->Cloud().Level, "");
}

TEST_F(CloudData, TheCountryComesFromTheProfileAndIsTrWithoutOne) {
    SignIn();
    EXPECT_EQ(GameManager::Player->Contry, "TR");

    harness.Scenes().DestroyAll();
    mainLoads = 0;
    // Set before the server is started again, so that the second account gets a location. The
    // first sign-in had none and fell back to TR.
    locate = [](const std::string&) { return server::Location{"DE", "EU", "Berlin", {}, {}}; };
    StartServer();
    SignIn();
    EXPECT_EQ(GameManager::Player->Contry, "DE");
}

TEST_F(CloudData, ABadStoredTotalLogsTheRestoreErrorAndLeavesTheWorldUnbuilt) {
    // Not a plain number, so reading it fails, and the restore stops before the world is built.
    Store().Writing(Keys::TotalPoint, "12 points");
    // Has to exist before the sign-in, as the error is logged during it.
    LogCapture log;
    SignIn();
    EXPECT_TRUE(log.Contains("Error in update data player"));
    EXPECT_TRUE(Settings().SolarSystem.Planets.empty());

    // A good total is read; a missing one is written as "0".
    for (const char* stored : {"17", ""}) {
        SCOPED_TRACE(stored);
        harness.Scenes().DestroyAll();
        mainLoads = 0;
        // The empty string stands for a missing entry, which is why that case deletes the key and
        // does not write an empty value.
        if (*stored) {
            Store().Writing(Keys::TotalPoint, stored);
        } else {
            Store().DeleteData(Keys::TotalPoint);
        }
        StartServer();
        SignIn();
        EXPECT_EQ(GameManager::Player->Point, *stored ? 17 : 0);
        EXPECT_EQ(Store().Reading(Keys::TotalPoint), *stored ? "17" : "0");
        EXPECT_FALSE(Settings().SolarSystem.Planets.empty());
    }
}

TEST_F(CloudData, AWinUploadsTheProgressWithTheLevelsString) {
    SignIn();
    ZelmoraCore::OpenedOnWinInGame(*ZelmoraCore::FindLevel("Planet_1_Level_1"), 2, false);
    harness.StepFrames(3);
    const json data = ServerUserData();
    EXPECT_EQ(data["Missions"]["Value"], Store().Reading(Keys::IdMission));
    // The win gave two stars on the first level, so the string is C followed by 149 times A.
    EXPECT_EQ(data["Levels"]["Value"], Letters("C"));
    EXPECT_EQ(data["Levels"]["Permission"], "Public");
}

TEST_F(CloudData, AWithdrawalBlanksTheProgressAndAFailedUploadIsOnlyLogged) {
    SignIn();
    ZelmoraCore::OpenedOnWinInGame(*ZelmoraCore::FindLevel("Planet_1_Level_1"), 3, false);
    harness.StepFrames(3);
    ZelmoraAPIServer::instance->UpdateMissionEmptyData();
    harness.StepFrames(3);
    json data = ServerUserData();
    // The keys stay on the backend with empty values, still public.
    EXPECT_EQ(data["Missions"]["Value"], "");
    EXPECT_EQ(data["Levels"]["Value"], "");
    EXPECT_EQ(data["Missions"]["Permission"], "Public");

    ZelmoraAPIServer::instance->Cloud().UpdateAnalyticsData({{"MiniAnalytics-CountMission", "3"}});
    harness.StepFrames(3);
    EXPECT_EQ(ServerUserData()["MiniAnalytics-CountMission"]["Value"], "3");
    EXPECT_EQ(ServerUserData()["MiniAnalytics-CountMission"]["Permission"], "Public");

    // From here on uploads of user data fail. The next one may leave a line in the log but must
    // not change what the server holds.
    flaky->FailOperation("UpdateUserData");
    LogCapture log;
    ZelmoraAPIServer::instance->Cloud().UpdateMissionData();
    harness.StepFrames(3);
    EXPECT_TRUE(log.Contains("Error Update Status"));
    EXPECT_EQ(ServerUserData()["Missions"]["Value"], "");
}

TEST_F(CloudData, ATakenNameIsRetriedWithAHexSuffixAndGivenUpAfterFiveAttempts) {
    // Another player holds the name.
    const json other = {{"CustomId", "someone-else"}, {"CreateAccount", true}, {"TitleId", kTitle}};
    // Signs a second player in by calling the server's handler directly, so the game's own session
    // is untouched. That player's ticket then takes the name.
    const std::string otherTicket = json::parse(
        api->Handle({"LoginWithCustomID", other.dump(), "", "127.0.0.1"}).body)["data"]["SessionTicket"];
    ServerCall("UpdateUserTitleDisplayName", json{{"DisplayName", "Nova"}}, otherTicket);
    const std::vector<std::string>& entryMessages = NoteMenu().entryMessages;
    SignIn();

    ZelmoraAPIServer::instance->SetUserNamePlayer("Nova");
    harness.StepFrames(6);
    const std::string name = Store().Reading(Keys::PlayerName);
    // Four letters of the name plus one suffix of three hex characters: the first retry was
    // accepted.
    ASSERT_EQ(name.size(), 7u) << name;
    EXPECT_EQ(name.substr(0, 4), "Nova");
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 4), std::string::npos) << name;
    EXPECT_EQ(GameManager::Player->NamePlayer, name);
    EXPECT_FALSE(GameManager::instance->Loading_Panel->activeSelf());
    EXPECT_TRUE(entryMessages.empty());

    // Refused every time: five attempts, each three characters longer, then the name entry again.
    flaky->Refuse("UpdateUserTitleDisplayName", 100);
    // The recorded requests include those for the first name, so only what comes after this count
    // belongs to the refused one.
    const size_t before = flaky->Bodies("UpdateUserTitleDisplayName").size();
    ZelmoraAPIServer::instance->SetUserNamePlayer("Vega");
    harness.StepFrames(20);
    const auto bodies = flaky->Bodies("UpdateUserTitleDisplayName");
    ASSERT_EQ(bodies.size() - before, 5u);
    for (size_t i = 0; i < 5; ++i) {
        const std::string sent = json::parse(bodies[before + i])["DisplayName"];
        // The lengths sent are 4, 7, 10, 13 and 16: the bare name first, then three more
        // characters on each retry.
        EXPECT_EQ(sent.size(), 4 + 3 * i) << sent;
        EXPECT_EQ(sent.substr(0, 4), "Vega");
    }
    EXPECT_EQ(entryMessages, std::vector<std::string>{"That name is taken, please choose another"});
    EXPECT_FALSE(GameManager::instance->Loading_Panel->activeSelf());
    // The name won earlier stays in the store, since none of the refused ones was ever accepted.
    EXPECT_EQ(Store().Reading(Keys::PlayerName), name);

    // Not reached at all: no other name is tried.
    flaky->Heal();
    flaky->FailOperation("UpdateUserTitleDisplayName");
    const size_t sentBefore = flaky->Bodies("UpdateUserTitleDisplayName").size();
    ZelmoraAPIServer::instance->SetUserNamePlayer("Rigel");
    harness.StepFrames(10);
    // A taken name calls for another one, but a failed request says nothing about the name, so
    // exactly one request goes out.
    EXPECT_EQ(flaky->Bodies("UpdateUserTitleDisplayName").size(), sentBefore + 1);
}

TEST_F(CloudData, RecoveringTakesTheBackendNameOrAsksForOne) {
    const std::vector<std::string>& asked = NoteMenu().entryMessages;
    SignIn();
    ZelmoraAPIServer::instance->RecoverAccount();
    // The account has no display name yet, so recovering has to ask the player, and nothing is
    // stored as a name.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(Store().Chicking(Keys::PlayerName, true));

    // Put into the payload received at sign-in, which is where recovering looks for the name.
    ZelmoraAPIServer::instance->InfoPlayerPayload.PlayerProfile->DisplayName = "Orion";
    ZelmoraAPIServer::instance->RecoverAccount();
    EXPECT_EQ(Store().Reading(Keys::PlayerName), "Orion");
    EXPECT_EQ(GameManager::Player->NamePlayer, "Orion");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(CloudData, TheDeviceBestScoreFollowsTheLeague) {
    BackendHolds({}, 125);
    Store().Writing(Keys::BestScore, "40");
    SignIn();
    EXPECT_EQ(GameManager::Player->LegaResult, 125);
    // The league's 125 replaces the device's 40 on the player and in the store.
    EXPECT_EQ(GameManager::Player->BestScore, 125);
    EXPECT_EQ(Store().Reading(Keys::BestScore), "125");
    EXPECT_EQ(Store().Reading(Keys::LegaResult), "125");
}

TEST_F(CloudData, ANewAccountHasLeagueZeroAndANewBestIsSentToTheLeague) {
    Store().Writing(Keys::BestScore, "40");
    SignIn();
    // The league wins even when it is lower: the device's 40 falls to the new account's 0.
    EXPECT_EQ(GameManager::Player->BestScore, 0);
    EXPECT_EQ(Store().Reading(Keys::LegaResult), "0");

    GameManager::Player->UpdateBestScore(125);
    harness.StepFrames(6);
    EXPECT_EQ(Store().Reading(Keys::LegaResult), "125");
    EXPECT_EQ(GameManager::Player->LegaResult, 125);
    // Read back with the player's own session ticket, so the check is on what the server stored
    // and not on the game's copy.
    const json stats =
        ServerCall("GetPlayerStatistics", json::object(), ZelmoraAPIServer::instance->Playerid.SessionTicket);
    ASSERT_EQ(stats["data"]["Statistics"].size(), 1u) << stats;
    EXPECT_EQ(stats["data"]["Statistics"][0]["Value"], 125);

    // The lists the leaderboard screens read.
    ZelmoraAPILeaderBored::instance->GetTopPlayerLeague();
    harness.StepFrames(4);
    // One request for the top players fills both lists, the league itself and the entries around
    // the player.
    ASSERT_EQ(ZelmoraAPILeaderBored::instance->Player.Leaderboard.size(), 1u);
    EXPECT_EQ(ZelmoraAPILeaderBored::instance->Player.Leaderboard[0].StatValue, 125);
    ASSERT_EQ(ZelmoraAPILeaderBored::instance->Around.Leaderboard.size(), 1u);
}

}  // namespace
}  // namespace nuxa
