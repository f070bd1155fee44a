/*
 * Tests the game's backend client against a real server, run inside the process or reached over
 * HTTP, and against a fake one that misbehaves. Requests are answered by worker threads, but their
 * callbacks go through the main-thread queue, so each test sends a call, pumps the queue until an
 * answer is in, and then inspects the recorded outcome. The rules checked throughout are one
 * callback per call, on the main thread, and not inside the call. The fixture gives each test its
 * own data folder, which outlives a restart of the host within the test.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Resources.h"
#include "server/BackendHttpServer.h"
#include "services/playfab/BackendHost.h"
#include "services/playfab/InProcessTransport.h"
#include "services/playfab/PlayFabClientAPI.h"

namespace nuxa::playfab {
namespace {

constexpr const char* kTitle = "NX7Q2";
// The title data the embedded server is started with, as JSON text whose values are all strings.
// The sign-in test reads Version back from it.
constexpr const char* kTitleData =
    R"({"Version":"1.0_1.1","MaxCrashEndlessOpps":"3","VoteButton":"https://x.test"})";

// Runs the main-thread queue until `done` holds (worker threads answer in their own time).
template <typename Done>
bool Pump(Done done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // A steady clock, so a change of the system time can't cut the wait short or stretch it. On a
    // timeout the caller gets false and decides how to fail.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps only when the queue was empty; while callbacks keep coming, they run without a
        // pause.
        if (MainThreadQueue::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Records which callback ran, how often, and on which thread.
template <typename Result>
struct Outcome {
    std::optional<Result> result;
    std::optional<PlayFabError> error;
    // Counts both callbacks together, so a success followed by an error, or the same answer twice,
    // shows as 2.
    int calls = 0;
    std::thread::id thread;
    ResultCallback<Result> OnResult() {
        // The callback holds a pointer to this object, so the object must stay in place until the
        // answer has arrived or the queue can no longer deliver it.
        return [this](const Result& r) {
            result = r;
            ++calls;
            thread = std::this_thread::get_id();
        };
    }
    ErrorCallback OnError() {
        return [this](const PlayFabError& e) {
            error = e;
            ++calls;
            thread = std::this_thread::get_id();
        };
    }
    bool Done() const { return calls > 0; }
};

// A port that nothing listens on: bound to learn a free number, then closed.
int FreePort() {
    // Port 0, left by the zeroed address, lets the system choose a free one, and getsockname then
    // tells which. Once the socket is closed, a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Starts an embedded backend in a fresh folder for each test. Tests that need a second client, a
// restart or an HTTP front build them on this host.
class PlayFabClient : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("nuxa-client-" + std::to_string(random()));
        StartHost();
    }
    // The order matters. The host goes first, so that it is done with its files; the drain then
    // runs callbacks still queued, so they don't turn up in the next test; the folder is removed
    // last.
    void TearDown() override {
        host.reset();
        MainThreadQueue::Drain();
        std::filesystem::remove_all(dir);
    }
    void StartHost() {
        // Shuts the old host down before a new one opens the same folder. Calling this a second
        // time therefore acts as a restart with the data kept.
        host.reset();
        std::string error;
        host = BackendHost::StartEmbedded(dir, kTitle, kTitleData, error);
        ASSERT_TRUE(host) << error;
    }
    // Signs in, creating the account if needed, and waits for the answer. It returns a value, so
    // it can't use ASSERT: a failed sign-in is recorded and an empty result returned, and the test
    // goes on.
    LoginResult Login(PlayFabClientInstanceAPI& client, const std::string& customId) {
        Outcome<LoginResult> login;
        LoginWithCustomIDRequest request;
        request.CustomId = customId;
        request.CreateAccount = true;
        client.LoginWithCustomID(request, login.OnResult(), login.OnError());
        EXPECT_TRUE(Pump([&] { return login.Done(); }));
        EXPECT_TRUE(login.result) << (login.error ? login.error->GenerateErrorReport() : "");
        return login.result.value_or(LoginResult{});
    }

    std::filesystem::path dir;
    std::unique_ptr<BackendHost> host;
};

// Walks through the calls of a first start in order: sign in, get the time and store the device
// record, then fetch everything about the player at once. It uses the static API, which needs a
// default client first.
TEST_F(PlayFabClient, SignInChainOfTheGameThroughTheEmbeddedServer) {
    host->MakeDefault();
    EXPECT_EQ(PlayFabClientAPI::TitleId(), kTitle);

    Outcome<LoginResult> login;
    LoginWithCustomIDRequest request;
    request.CustomId = "installation-1";
    request.CreateAccount = true;
    PlayFabClientAPI::LoginWithCustomID(request, login.OnResult(), login.OnError());
    EXPECT_EQ(login.calls, 0) << "never called back inside the call";
    ASSERT_TRUE(Pump([&] { return login.Done(); }));
    ASSERT_TRUE(login.result);
    EXPECT_TRUE(login.result->NewlyCreated);
    EXPECT_TRUE(login.result->EntityToken.has_value());
    EXPECT_EQ(login.thread, std::this_thread::get_id());
    EXPECT_TRUE(PlayFabClientAPI::IsClientLoggedIn());

    // Sent together without waiting for each other; both need the sign-in above to have finished.
    Outcome<GetTimeResult> time;
    PlayFabClientAPI::GetTime({}, time.OnResult(), time.OnError());
    Outcome<UpdateUserDataResult> device;
    UpdateUserDataRequest record;
    // The keys are stored as written, so the check further down must use the same spelling.
    record.Data = {{"DeviceLangauge", "English"},
                   {"DeviceName", "desk"},
                   {"DeviceModel", "pc"},
                   {"DeviceSystem", "Linux"}};
    record.Permission = UserDataPermission::Public;
    PlayFabClientAPI::UpdateUserData(record, device.OnResult(), device.OnError());
    ASSERT_TRUE(Pump([&] { return time.Done() && device.Done(); }));
    ASSERT_TRUE(time.result);
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - time.result->Time),
              std::chrono::seconds(5));
    ASSERT_TRUE(device.result);
    // The first write to a new account brings its data to version 1.
    EXPECT_EQ(device.result->DataVersion, 1u);

    Outcome<GetPlayerCombinedInfoResult> info;
    GetPlayerCombinedInfoRequest combined;
    combined.PlayFabId = login.result->PlayFabId;
    auto& p = combined.InfoRequestParameters;
    // Asks for many parts in one request; the payload's optional fields are read below on the
    // strength of these flags.
    p.GetUserAccountInfo = p.GetPlayerProfile = p.GetUserInventory = p.GetUserVirtualCurrency =
        p.GetUserData = p.GetUserReadOnlyData = p.GetCharacterInventories = p.GetTitleData =
            p.GetPlayerStatistics = true;
    p.ProfileConstraints = PlayerProfileViewConstraints{};
    p.ProfileConstraints->ShowAvatarUrl = p.ProfileConstraints->ShowLocations =
        p.ProfileConstraints->ShowDisplayName = true;
    PlayFabClientAPI::GetPlayerCombinedInfo(combined, info.OnResult(), info.OnError());
    ASSERT_TRUE(Pump([&] { return info.Done(); }));
    // The error is only touched when the assertion fails. The pump has seen a callback by then, so
    // without a result there is an error to print.
    ASSERT_TRUE(info.result) << info.error->GenerateErrorReport();
    const auto& payload = *info.result->InfoResultPayload;
    EXPECT_EQ(payload.TitleData->at("Version"), "1.0_1.1");
    EXPECT_EQ(payload.UserData->at("DeviceLangauge").Value, "English");
    EXPECT_EQ(payload.UserData->at("DeviceLangauge").Permission, UserDataPermission::Public);
    EXPECT_EQ(payload.AccountInfo->PlayFabId, login.result->PlayFabId);
    EXPECT_TRUE(payload.AccountInfo->Created.has_value());
    EXPECT_TRUE(payload.PlayerProfile.has_value());
    // A new player has no statistics, but as they were asked for, the list must be present and
    // empty rather than missing.
    EXPECT_TRUE(payload.PlayerStatistics->empty());
}

// Goes through a call without a sign-in, a name set with success, and the same name refused to
// another player. The errors must carry the service's own name and code, not just the HTTP status.
TEST_F(PlayFabClient, ExactlyOneCallbackPerCallAndErrorsCarryTheServiceError) {
    auto client = host->Client();
    Outcome<UpdateUserTitleDisplayNameResult> anonymous;
    client->UpdateUserTitleDisplayName({"Nova"}, anonymous.OnResult(), anonymous.OnError());
    ASSERT_TRUE(Pump([&] { return anonymous.Done(); }));
    ASSERT_TRUE(anonymous.error);
    EXPECT_EQ(anonymous.error->ErrorName, "NotAuthenticated");
    EXPECT_EQ(anonymous.error->HttpCode, 401);

    Login(*client, "a");
    Outcome<UpdateUserTitleDisplayNameResult> named;
    client->UpdateUserTitleDisplayName({"Nova"}, named.OnResult(), named.OnError());
    ASSERT_TRUE(Pump([&] { return named.Done(); }));
    EXPECT_EQ(named.result->DisplayName, "Nova");

    // A second client with its own transport and sign-in, talking to the same server, so the two
    // players compete for one name.
    auto second = std::make_shared<PlayFabClientInstanceAPI>(
        std::make_shared<InProcessTransport>(host->EmbeddedApi()), kTitle);
    Login(*second, "b");
    Outcome<UpdateUserTitleDisplayNameResult> taken;
    second->UpdateUserTitleDisplayName({"Nova"}, taken.OnResult(), taken.OnError());
    ASSERT_TRUE(Pump([&] { return taken.Done(); }));
    // Runs whatever else is queued before the count is checked, so a second callback for the same
    // call would be noticed.
    MainThreadQueue::Drain();
    EXPECT_EQ(taken.calls, 1);
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->ErrorName, "NameNotAvailable");
    EXPECT_EQ(taken.error->ErrorCode, 1058);
    EXPECT_EQ(taken.thread, std::this_thread::get_id());
}

// Posts a score, withdraws it at once, and reads the result through four different calls.
TEST_F(PlayFabClient, LeagueWritesAndLeaderboards) {
    auto client = host->Client();
    const auto me = Login(*client, "me");
    UpdatePlayerStatisticsRequest post;
    post.Statistics = {{"League", 125, std::nullopt}};
    Outcome<UpdatePlayerStatisticsResult> posted;
    client->UpdatePlayerStatistics(post, posted.OnResult(), posted.OnError());
    // Sent before the first write is answered. The client must keep the order of the two: if they
    // were swapped, the score would end at 125 instead of 0.
    post.Statistics = {{"League", 0, std::nullopt}};  // a withdrawal, sent right behind
    Outcome<UpdatePlayerStatisticsResult> withdrawn;
    client->UpdatePlayerStatistics(post, withdrawn.OnResult(), withdrawn.OnError());
    ASSERT_TRUE(Pump([&] { return posted.Done() && withdrawn.Done(); }));
    ASSERT_TRUE(withdrawn.result);

    Outcome<GetPlayerStatisticsResult> stats;
    client->GetPlayerStatistics({}, stats.OnResult(), stats.OnError());
    Outcome<GetLeaderboardResult> top;
    GetLeaderboardRequest topRequest;
    topRequest.StatisticName = "League";
    topRequest.MaxResultsCount = 50;
    client->GetLeaderboard(topRequest, top.OnResult(), top.OnError());
    Outcome<GetLeaderboardAroundPlayerResult> around;
    GetLeaderboardAroundPlayerRequest aroundRequest;
    aroundRequest.StatisticName = "League";
    aroundRequest.MaxResultsCount = 1;
    client->GetLeaderboardAroundPlayer(aroundRequest, around.OnResult(), around.OnError());
    Outcome<GetLeaderboardResult> friends;
    GetFriendLeaderboardRequest friendRequest;
    friendRequest.StatisticName = "League";
    friendRequest.MaxResultsCount = 10;
    friendRequest.IncludeFacebookFriends = friendRequest.IncludeSteamFriends = true;
    client->GetFriendLeaderboard(friendRequest, friends.OnResult(), friends.OnError());
    // The four reads don't depend on each other, so they are sent together and awaited once.
    ASSERT_TRUE(Pump([&] { return stats.Done() && top.Done() && around.Done() && friends.Done(); }));
    ASSERT_EQ(stats.result->Statistics.size(), 1u);
    EXPECT_EQ(stats.result->Statistics[0].Value, 0);
    // A score of 0 still holds a place on the board; the withdrawal doesn't remove the player.
    ASSERT_EQ(top.result->Leaderboard.size(), 1u);
    EXPECT_EQ(top.result->Leaderboard[0].PlayFabId, me.PlayFabId);
    EXPECT_EQ(top.result->Leaderboard[0].StatValue, 0);
    ASSERT_EQ(around.result->Leaderboard.size(), 1u);
    EXPECT_EQ(around.result->Leaderboard[0].Position, 0);
    ASSERT_TRUE(friends.result);
    // Without friends the board holds the caller alone.
    ASSERT_EQ(friends.result->Leaderboard.size(), 1u);
    EXPECT_EQ(friends.result->Leaderboard[0].PlayFabId, me.PlayFabId);
}

// Restarts the host on the same folder and expects both the account and the last write to be
// there.
TEST_F(PlayFabClient, EmbeddedDataSurvivesARestartOfTheGame) {
    {
        auto client = host->Client();
        Login(*client, "installation-1");
        // The block ends the old client's life before the restart, so nothing from the test holds
        // on to it when the host shuts down.
        UpdateUserDataRequest progress;
        progress.Data = {{"Missions", "S1_T_L2+"}, {"Levels", "DDC"}};
        progress.Permission = UserDataPermission::Public;
        // Not waited for: closing the game right after a write must not lose it.
        client->UpdateUserData(progress, {}, {});
    }
    StartHost();
    auto client = host->Client();
    const auto again = Login(*client, "installation-1");
    // Signing in with the same id finds the old account, although the request allows a new one to
    // be made.
    EXPECT_FALSE(again.NewlyCreated);
    Outcome<GetPlayerCombinedInfoResult> info;
    GetPlayerCombinedInfoRequest request;
    request.InfoRequestParameters.GetUserData = true;
    client->GetPlayerCombinedInfo(request, info.OnResult(), info.OnError());
    ASSERT_TRUE(Pump([&] { return info.Done(); }));
    ASSERT_TRUE(info.result);
    EXPECT_EQ(info.result->InfoResultPayload->UserData->at("Levels").Value, "DDC");
}

// Puts an HTTP server in front of the fixture's backend and reaches it with a second host that
// knows just the address. The remote host is declared after the server and so is destroyed before
// it.
TEST_F(PlayFabClient, WorksOverHttpToTheStandAloneServer) {
    server::BackendHttpServer http(host->EmbeddedApi(), {});
    std::string error;
    ASSERT_TRUE(http.Start(error)) << error;
    auto remote = BackendHost::Connect("http://127.0.0.1:" + std::to_string(http.Port()), kTitle, error);
    ASSERT_TRUE(remote) << error;
    const auto me = Login(*remote->Client(), "over-http");
    EXPECT_TRUE(me.NewlyCreated);
    Outcome<GetLeaderboardResult> top;
    GetLeaderboardRequest request;
    request.StatisticName = "League";
    remote->Client()->GetLeaderboard(request, top.OnResult(), top.OnError());
    ASSERT_TRUE(Pump([&] { return top.Done(); }));
    ASSERT_TRUE(top.result) << top.error->GenerateErrorReport();
}

// Checks the address alone: it must have the scheme http or https, a host, a port within 65535 if
// one is given, no space and no query. A path and a bracketed IPv6 host are fine. Connecting here
// doesn't contact the server, so the accepted addresses need not answer.
TEST(BackendHost, ConnectAcceptsOnlyHttpAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8080", true},
        {"https://title.example.com", true},
        {"http://[::1]:80/api/", true},
        {"ftp://127.0.0.1", false},
        {"http://", false},
        {"http://host:99999", false},
        {"http://ho st", false},
        {"http://host/path?x=1", false},
        {"127.0.0.1:8080", false},
    };
    for (const auto& [url, accepted] : cases) {
        SCOPED_TRACE(url);
        std::string error;
        EXPECT_EQ(BackendHost::Connect(url, kTitle, error) != nullptr, accepted) << error;
    }
}

// The three ways a request can fail below the service, each as one error callback on the main thread.
TEST_F(PlayFabClient, TimeoutsRefusalsAndNonJsonAnswersArriveAsErrors) {
    // A server with two faults: one route answers far too late, the other answers with an HTML
    // error page.
    httplib::Server fake;
    std::atomic<bool> release{false};
    fake.Post("/Client/GetTime", [&](const httplib::Request&, httplib::Response& response) {
        // Holds the answer for about 2 s at least, well past the client's 200 ms limit, unless the
        // test releases it earlier to finish quickly.
        for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        response.set_content("{}", "application/json");
    });
    fake.Post("/Client/GetLeaderboard", [](const httplib::Request&, httplib::Response& response) {
        response.status = 502;
        response.set_content("<html>Bad Gateway</html>", "text/html");
    });
    // Binding before the thread starts makes the port known here, and the clients below can't come
    // too early for it.
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { fake.listen_after_bind(); });

    // Picked while the fake server holds its own port, so the two can't be the same.
    const int closedPort = FreePort();

    HttpTransportOptions quick;
    quick.timeout = std::chrono::milliseconds(200);
    std::string error;
    auto slow = BackendHost::Connect("http://127.0.0.1:" + std::to_string(port), kTitle, error, quick);
    auto refused =
        BackendHost::Connect("http://127.0.0.1:" + std::to_string(closedPort), kTitle, error, quick);
    ASSERT_TRUE(slow && refused);

    Outcome<GetTimeResult> late;
    slow->Client()->GetTime({}, late.OnResult(), late.OnError());
    Outcome<GetLeaderboardResult> html;
    GetLeaderboardRequest board;
    board.StatisticName = "League";
    slow->Client()->GetLeaderboard(board, html.OnResult(), html.OnError());
    Outcome<GetTimeResult> nobody;
    refused->Client()->GetTime({}, nobody.OnResult(), nobody.OnError());
    // Kept in a variable rather than asserted here: leaving the test before the join would destroy
    // a running thread, which ends the whole program.
    const bool answered = Pump([&] { return late.Done() && html.Done() && nobody.Done(); });
    release = true;
    slow.reset();  // closes the kept-alive connections, so the server stops at once
    refused.reset();
    fake.stop();
    serving.join();
    ASSERT_TRUE(answered);
    // Lets any surplus callback run before the counts are copied into the table.
    MainThreadQueue::Drain();

    struct Case {
        const char* what;
        int calls;
        std::optional<PlayFabError> error;
        std::thread::id thread;
        const char* name;
    };
    // The web page in place of JSON has no service error to pass on, so it becomes UnknownError,
    // and the status 502 is kept beside it.
    const Case cases[] = {
        {"timeout", late.calls, late.error, late.thread, "ConnectionTimeout"},
        {"non-JSON", html.calls, html.error, html.thread, "UnknownError"},
        {"refused", nobody.calls, nobody.error, nobody.thread, "ConnectionRefused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.calls, 1);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->ErrorName, c.name) << c.error->GenerateErrorReport();
        EXPECT_FALSE(c.error->ErrorMessage.empty());
        EXPECT_EQ(c.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(html.error->HttpCode, 502);
}

// Starts the host again with the title data shipped in the game's resources, in place of the short
// sample, and reads it back through the client.
TEST_F(PlayFabClient, PackagedTitleDataListsThisVersion) {
    host.reset();
    std::string error;
    host = BackendHost::StartEmbedded(dir, kTitle, Resources::LoadText("TitleData"), error);
    ASSERT_TRUE(host) << error;
    auto client = host->Client();
    Login(*client, "x");
    Outcome<GetPlayerCombinedInfoResult> info;
    GetPlayerCombinedInfoRequest request;
    request.InfoRequestParameters.GetTitleData = true;
    client->GetPlayerCombinedInfo(request, info.OnResult(), info.OnError());
    ASSERT_TRUE(Pump([&] { return info.Done(); }));
    ASSERT_TRUE(info.result);
    const auto& data = *info.result->InfoResultPayload->TitleData;
    // Keys that the shipped data has to contain; a missing one is named in the failure.
    for (const char* key : {"VoteButton", "MaxCrashEndlessOpps", "Version", "MiniAnalytics", "IsTester",
                            "FirstMissionByTutorial"}) {
        EXPECT_TRUE(data.contains(key)) << key;
    }
    // Version holds a list joined by underscores. With one added at both ends, every entry stands
    // between two of them: 1.0_1.1 becomes _1.0_1.1_, where _1.1_ is found, while a longer entry
    // such as 1.10 would not pass for 1.1.
    const std::string versions = "_" + data.at("Version") + "_";
    EXPECT_NE(versions.find(std::string("_") + NUXA_VERSION + "_"), std::string::npos)
        << "assets/title-data.json must list the game's version " << NUXA_VERSION;
    EXPECT_EQ(data.at("MaxCrashEndlessOpps"), "3");
}

// With no client set, a call still answers through the error callback, and still not inside the
// call. No worker is involved, so a single drain is enough to deliver it.
TEST(PlayFabClientAPI, WithoutADefaultClientCallsFailWithAnError) {
    PlayFabClientAPI::SetDefault(nullptr);
    Outcome<GetTimeResult> time;
    PlayFabClientAPI::GetTime({}, time.OnResult(), time.OnError());
    EXPECT_EQ(time.calls, 0);
    MainThreadQueue::Drain();
    ASSERT_TRUE(time.error);
    EXPECT_EQ(time.error->ErrorName, "ServiceUnavailable");
}

}  // namespace
}  // namespace nuxa::playfab
