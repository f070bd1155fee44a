// The sign-in chain against the bundled server: a first start, the title data, the version
// check, and a failure at each step with its "Reconnect".
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/input/InputInjector.h"
#include "engine/platform/Log.h"
#include "game/core/InitializeDataScript.h"
#include "game/online/OnlineFixture.h"
#include "game/online/TitleConfig.h"
#include "game/play/DrowLine.h"
#include "game/world/ZelmoraCore.h"
#include "server/BackendHttpServer.h"
#include "services/playfab/HttpTransport.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::PlayFabPlayer;

// The cases share one order of calls: title data is changed before StartServer, failures and
// replacement replies are set up after it, and StartEntry comes last, because it starts the chain
// that will meet them. The harness is then stepped until Main loads or a dialog is up, and the
// outcome is read from the dialog, the start-up state, the stored values and the recorded
// requests.
class SignIn : public testing::OnlineFixture {
protected:
    Setting& Settings() { return InitializeDataScript::instance->SettingGame; }
    // ASSERT_TRUE in a void helper leaves just the helper, so after a failed click the calling
    // test still runs on, with the failure recorded.
    void ClickOk() { ASSERT_TRUE(harness.GetEngine().GetSystem<InputInjector>()->Click("ButtonOk")); }
};

// Runs the unbroken chain once and compares both ends of it: what the game stored and applied
// against what the server answers for the same account.
TEST_F(SignIn, AFirstStartCreatesTheAccountStoresTheDeviceRecordAndBuildsTheWorld) {
    StartServer();
    // The capture has to exist before StartEntry. Made later, it would miss the lines of the
    // sign-in itself, and the search at the end would prove little.
    LogCapture log;
    StartEntry();
    ASSERT_TRUE(RunUntilMain());
    ZelmoraAPIServer& server = *ZelmoraAPIServer::instance;
    EXPECT_TRUE(server.Playerid.NewlyCreated);
    EXPECT_FALSE(DialogShown());

    // Signed in with the installation identifier, which is also what the account knows.
    const std::string installation = ScurityCore::Installation().IdDevice();
    // The account is read back from the server, so the identifier is compared with what was
    // registered there and not just with the game's own copy.
    const auto account =
        ServerCall("GetPlayerCombinedInfo", R"({"InfoRequestParameters":{"GetUserAccountInfo":true}})");
    EXPECT_EQ(account["data"]["InfoResultPayload"]["AccountInfo"]["CustomIdInfo"]["CustomId"], installation);
    EXPECT_EQ(GameManager::Scurity.Reading(Keys::PlayId), server.Playerid.PlayFabId);
    const auto data = ServerUserData();
    // These are the keys as they are stored, "DeviceLangauge" included. Correcting the spelling
    // here alone would make the lookup fail.
    for (const char* key : {"DeviceLangauge", "DeviceName", "DeviceModel", "DeviceSystem"}) {
        EXPECT_TRUE(data.contains(key)) << key;
        // The EXPECT above does not leave the loop, so a missing key has to be kept away from the
        // lookup by hand.
        if (data.contains(key)) {
            EXPECT_EQ(data[key]["Permission"], "Public") << key;
        }
    }

    // Title data applied, the restore made a player record, and the world exists.
    EXPECT_EQ(Settings().VoteButton, "https://store.test/nuxa");
    EXPECT_EQ(Settings().MaxCrashEndlessOpps, "4");
    EXPECT_TRUE(Settings().MiniAnalytics);
    // An ASSERT, because the next line dereferences Player.
    ASSERT_TRUE(GameManager::Player);
    EXPECT_EQ(GameManager::Player->Contry, "TR");
    EXPECT_FALSE(Settings().SolarSystem.Planets.empty());
    // A value still equal to a default-constructed one would mean that no server time had been
    // stored.
    EXPECT_NE(Settings().ServerDateTime, decltype(Settings().ServerDateTime){});
    // The account's age, read by play, counts from the account's creation.
    EXPECT_LT(Settings().ServerDateTime - Settings().AccountCreated, std::chrono::minutes(1));

    // The login secret and the session ticket stay out of the log.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(installation), std::string::npos) << line;
        EXPECT_EQ(line.find(server.Playerid.SessionTicket), std::string::npos) << line;
    }
}

// The game and the HTTP server run in the same process, so one capture sees the lines of both
// sides.
TEST_F(SignIn, OverHttpNeitherTheGameNorTheServerLogsTheLoginSecretOrTheTicket) {
    StartServer();
    server::BackendHttpServer web(api, {});
    std::string error;
    ASSERT_TRUE(web.Start(error)) << error;
    // The port is read after Start has succeeded, and the link is opened before StartEntry so that
    // the login already goes over HTTP.
    ASSERT_TRUE(link->Open("http://127.0.0.1:" + std::to_string(web.Port())));
    LogCapture log;
    StartEntry();
    ASSERT_TRUE(RunUntilMain());
    // Shows that the login really went over HTTP. Without this line the search below would also
    // pass for a run that never reached the web server.
    EXPECT_TRUE(log.Contains("POST /Client/LoginWithCustomID 200"));
    const std::string installation = ScurityCore::Installation().IdDevice();
    const std::string ticket = ZelmoraAPIServer::instance->Playerid.SessionTicket;
    // An empty ticket would be found at position 0 of each line, and the loop below would report
    // leaks that are none.
    ASSERT_FALSE(ticket.empty());
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(installation), std::string::npos) << line;
        EXPECT_EQ(line.find(ticket), std::string::npos) << line;
    }
    // The scenes go while the server still runs, so nothing in them is left to call it once it has
    // stopped.
    harness.Scenes().DestroyAll();
    web.Stop();
}

// Each row runs the chain twice: once with the named operation failing, then again from the
// dialog's button after the failure is lifted.
TEST_F(SignIn, AFailureAtEachStepShowsTheDialogAndReconnectRunsTheChainAgain) {
    struct Case {
        const char* operation;
        bool chainGoesOn;  // the time request fails on the side; the rest still reaches Main
    };
    const Case cases[] = {
        {"LoginWithCustomID", false},
        {"UpdateUserData", false},
        {"GetPlayerCombinedInfo", false},
        {"GetTime", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Each row has to begin like a first start, so scenes, stored values, the cached device
        // identifier and the load count are all put back. For example, the login row ends with
        // "PlayId" stored, while the "UpdateUserData" row expects it to be absent after its
        // failure.
        harness.Scenes().DestroyAll();
        PlayerPrefs::Close();
        ScurityCore::Installation::sID.reset();
        mainLoads = 0;
        StartServer();
        flaky->FailOperation(c.operation);
        StartEntry();
        // A fixed time is stepped instead of waiting for Main, which three of the four rows do not
        // reach before the retry.
        harness.StepSeconds(3);
        ASSERT_TRUE(DialogShown());
        EXPECT_EQ(Dialog().TextMessge->text,
                  "There is Error with connection by Server \r\nDo you want to reconnection again.");
        EXPECT_EQ(Dialog().TextOkButon->text, "Reconnect");
        EXPECT_EQ(Dialog().TextCancleButton->text, "Cancel");
        EXPECT_TRUE(Dialog().ButtonCancle->gameObject().activeSelf());
        // Compares two truth values: for "GetTime" Main has loaded although the dialog is up, and
        // for the other three rows neither side is true.
        EXPECT_EQ(mainLoads > 0, c.chainGoesOn);
        if (!c.chainGoesOn) {
            // A broken chain waits in DataFileSaves. The bar then holds the 0.1 added on leaving
            // ConnectionByServer plus the 0 added on leaving DataPlayerFromDivice.
            EXPECT_EQ(Startup().InitializeEnum, MetaData::InitEnum::DataFileSaves);
            EXPECT_NEAR(Startup().Fill(), 0.1f, 1e-6);
        }
        if (std::string(c.operation) == "UpdateUserData") {
            // The account exists, but the device record was not stored: no "PlayId" yet.
            EXPECT_FALSE(GameManager::Scurity.Chicking(Keys::PlayId, true));
        }

        // The failure is lifted before the click, because the click sends the login again.
        flaky->Heal();
        // Failed logins are recorded too, so the count is taken here and the retry must add
        // exactly one to it.
        const size_t logins = flaky->Bodies("LoginWithCustomID").size();
        ClickOk();
        harness.StepSeconds(3);
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(flaky->Bodies("LoginWithCustomID").size(), logins + 1);
        // One in each row, for two reasons: after "GetTime" Main was already loaded and must not
        // be loaded again, while in the other rows this is its first load.
        EXPECT_EQ(mainLoads, 1);
        EXPECT_TRUE(GameManager::Scurity.Chicking(Keys::PlayId, true));
    }
}

// A reply is outside input: one nested far too deep, trickled, or far too long is a failed
// sign-in like any other, with its "Reconnect", on the in-process path and over HTTP.
TEST_F(SignIn, AHostileReplyIsAFailedSignInWithItsReconnect) {
    // The brackets are balanced and the envelope is closed, so the reply is well-formed JSON of
    // about 800,000 characters and depth is what makes it unusual.
    const std::string deep = R"({"code":200,"status":"OK","data":{"SessionTicket":)" +
                             std::string(400000, '[') + std::string(400000, ']') + "}}";
    // Set by the test thread and read by the server's threads, hence atomic. Once it is true the
    // content providers return false, which ends their replies.
    std::atomic<bool> release{false};
    struct Case {
        const char* what;
        bool overHttp;
        std::function<void(httplib::Response&)> answer;
    };
    const Case cases[] = {
        {"nested 400,000 deep, in process", false, nullptr},
        {"nested 400,000 deep, over HTTP", true,
         [&](httplib::Response& response) { response.set_content(deep, "application/json"); }},
        {"100,000 bytes announced, then a byte every 0.2 s", true,
         [&](httplib::Response& response) {
             // At one byte per 0.2 s the announced length would take 20,000 s. A one-second limit
             // on the gap between bytes would never trip here, so it takes a limit on the whole
             // exchange to end this row.
             response.set_content_provider(100000, "application/json",
                                           [&](size_t, size_t, httplib::DataSink& sink) {
                                               std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                               return !release && sink.write(" ", 1);
                                           });
         }},
        {"300 MB", true,
         [&](httplib::Response& response) {
             // This is 314,572,800 bytes, sent as 4,800 blocks of 65,536. The block size divides
             // the length exactly, so the provider can ignore the offset and length it is given.
             response.set_content_provider(300u << 20, "application/json",
                                           [&](size_t, size_t, httplib::DataSink& sink) {
                                               static const std::string zeros(1 << 16, '0');
                                               return !release && sink.write(zeros.data(), zeros.size());
                                           });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.Scenes().DestroyAll();
        PlayerPrefs::Close();
        ScurityCore::Installation::sID.reset();
        mainLoads = 0;
        StartServer();
        // Declared outside the branch, because the server and its thread must live through the
        // stepping and are stopped at the end of the row.
        httplib::Server web;
        std::thread serving;
        if (c.overHttp) {
            web.Post("/Client/LoginWithCustomID",
                     [&](const httplib::Request&, httplib::Response& response) { c.answer(response); });
            // Binding on this thread makes the port known before the transport is created.
            // listen_after_bind blocks until the server stops, so it gets a thread of its own.
            const int port = web.bind_to_any_port("127.0.0.1");
            serving = std::thread([&] { web.listen_after_bind(); });
            playfab::HttpTransportOptions quick;
            quick.deadline = std::chrono::seconds(1);
            std::string error;
            std::shared_ptr<playfab::PlayFabTransport> http =
                playfab::HttpTransport::Create("http://127.0.0.1:" + std::to_string(port), quick, error);
            ASSERT_TRUE(http) << error;
            link->Use(http, kTitle);
        } else {
            // The in-process row needs no web server: the reply is put in place of the answer to
            // one login.
            flaky->AnswerOnce("LoginWithCustomID", deep);
        }
        StartEntry();
        harness.StepSeconds(3);
        EXPECT_TRUE(DialogShown());
        EXPECT_EQ(Dialog().TextOkButon->text, "Reconnect");
        EXPECT_EQ(Startup().InitializeEnum, MetaData::InitEnum::DataFileSaves);
        EXPECT_EQ(mainLoads, 0);
        if (c.overHttp) {
            // Comes before the stop and the join: a provider still sending would keep its
            // connection busy and could hold up the join.
            release = true;
            harness.Scenes().DestroyAll();  // the transport goes, and with it its connections
            web.stop();
            serving.join();
            // Cleared for the next row, whose provider would otherwise give up at its first call
            // and test a cut-off reply instead.
            release = false;
        }
    }
}

// The three seconds after the click would show a retry that started by itself; the login count
// must still be 1 when they are over.
TEST_F(SignIn, CancelOnlyHidesTheDialogAndTheStartUpStaysWhereItIs) {
    StartServer();
    flaky->FailOperation("LoginWithCustomID");
    StartEntry();
    harness.StepSeconds(3);
    ASSERT_TRUE(DialogShown());
    ASSERT_TRUE(harness.GetEngine().GetSystem<InputInjector>()->Click("ButtonCancle"));
    harness.StepSeconds(3);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(flaky->Bodies("LoginWithCustomID").size(), 1u);
    EXPECT_EQ(Startup().InitializeEnum, MetaData::InitEnum::DataFileSaves);
    EXPECT_EQ(mainLoads, 0);
}

TEST_F(SignIn, AVersionNotListedStopsAtTheUpdateDialog) {
    // The trailing blank belongs to the second piece, so that piece differs from the installed
    // version, just as "1.1 " does not match "1.1" in the ChickVersion table.
    titleData["Version"] = "0.0.1_" + Application::Version() + " ";
    StartServer();
    StartEntry();
    harness.StepSeconds(5);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Dialog().TextMessge->text, "There are update for the game please install from store.");
    EXPECT_EQ(Dialog().TextOkButon->text, "Update");
    EXPECT_FALSE(Dialog().ButtonCancle->gameObject().activeSelf());
    ClickOk();
    harness.StepSeconds(1);
    // Unlike "Reconnect", the update button leaves the dialog up, so the player cannot get past it
    // into the game.
    EXPECT_TRUE(DialogShown());
    // The same address that the first test finds in VoteButton, so the title data has been applied
    // by the time the version stops the chain.
    EXPECT_EQ(Application::LastUrl(), "https://store.test/nuxa");
    EXPECT_EQ(mainLoads, 0);
    EXPECT_NEAR(Startup().Fill(), 0.1f, 1e-6);
    // The chain stops before the restore that would make a player record.
    EXPECT_FALSE(GameManager::Player);
}

// A missing "Version" counts as a failed connection and not as an outdated game, so the button
// offers a retry instead of the store.
TEST_F(SignIn, TitleDataWithoutVersionOffersToReconnect) {
    titleData.erase("Version");
    StartServer();
    StartEntry();
    harness.StepSeconds(5);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(Dialog().TextOkButon->text, "Reconnect");
    EXPECT_EQ(mainLoads, 0);
}

// The value is taken as pieces separated by "_", and one of them must equal the installed version.
// A search for a substring would wrongly accept "1" in "1.0_1.1", and a search for the piece
// inside the installed version would accept "1.10".
TEST(ChickVersion, MatchesOneWholePieceExactly) {
    struct Case {
        const char* value;
        const char* installed;
        bool accepted;
    };
    const Case cases[] = {
        {"1.0_1.1", "1.0", true},   {"1.0_1.1", "1.1", true}, {"1.0_1.1", "1.10", false},
        {"1.0_1.1", "1.1 ", false}, {"1.0_1.1", "1", false},  {"1.0_1.1", "", false},
        {"1.0__1.1", "", true},     {"", "", true},           {"1.1 _2.0", "1.1", false},
        {"2.0_1.1_", "1.1", true},  {"V1.1", "1.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.installed);
        EXPECT_EQ(ChickVersion(c.value, c.installed), c.accepted);
    }
}

TEST(TitleData, OnlyOneMeansTrueAndAbsentKeysLeaveTheFields) {
    PlayerPrefs::Close();
    Setting& setting = ZelmoraCore::CurrentSetting();
    // A copy, while setting refers to the shared object. Assigning it back at the end keeps these
    // values from reaching other tests.
    const Setting before = setting;
    // Both flags start as true, so an absent key that was read as false would show.
    setting.MiniAnalytics = true;
    setting.IsTester = true;
    setting.VoteButtonIOS = "kept";
    GetGloablDataFromPlayFab(std::map<std::string, std::string>{
        {"VoteButton", "https://a.test"}, {"MaxCrashEndlessOpps", "7"}, {"Version", "1"}});
    EXPECT_TRUE(setting.MiniAnalytics);
    EXPECT_TRUE(setting.IsTester);
    EXPECT_EQ(setting.VoteButtonIOS, "kept");
    EXPECT_EQ(setting.VoteButton, "https://a.test");
    EXPECT_EQ(setting.MaxCrashEndlessOpps, "7");

    // "true" is not "1", so MiniAnalytics turns false, while "1" keeps IsTester true.
    GetGloablDataFromPlayFab(std::map<std::string, std::string>{
        {"MiniAnalytics", "true"}, {"IsTester", "1"}, {"VoteButtonIOS", "https://ios.test"}});
    EXPECT_FALSE(setting.MiniAnalytics);
    EXPECT_TRUE(setting.IsTester);
    EXPECT_EQ(setting.VoteButtonIOS, "https://ios.test");

    // With no title data at all, the values of the previous call stay.
    GetGloablDataFromPlayFab(std::nullopt);
    EXPECT_EQ(setting.VoteButtonIOS, "https://ios.test");
    setting = before;
}

// The flag becomes true for just one combination: the value is "1" and no FirstRun is stored.
TEST(SetCreateAccount, NeedsTheTutorialAskedForAndNoFirstRunYet) {
    struct Case {
        bool firstRunStored;
        const char* value;  // "FirstMissionByTutorial"
        bool createAccount;
    };
    const Case cases[] = {
        {false, "1", true}, {true, "1", false},    {false, "0", false},
        {true, "0", false}, {false, "yes", false},
    };
    Harness harness;
    GameManager& manager = GameObject::Create("GameManager").AddComponent<GameManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.firstRunStored ? " with FirstRun" : ""));
        // Drops the FirstRun of the row before. The "0" row without FirstRun follows one that
        // stores it, and would otherwise pass for the wrong reason.
        PlayerPrefs::Close();
        if (c.firstRunStored)
            GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::FirstRun, "1");
        // Preset to the opposite of what is expected, so a call that leaves the flag alone fails
        // the row.
        manager.CreateAccount = !c.createAccount;
        GetGloablDataFromPlayFab(std::map<std::string, std::string>{{"FirstMissionByTutorial", c.value}});
        EXPECT_EQ(manager.CreateAccount, c.createAccount);
    }
    // Absent, the flag stays as it is.
    manager.CreateAccount = true;
    GetGloablDataFromPlayFab(std::map<std::string, std::string>{});
    EXPECT_TRUE(manager.CreateAccount);
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace nuxa
