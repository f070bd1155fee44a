// nuxa-backend as a process: serves, stops with every answered write on disk on SIGTERM, refuses
// a taken port; several processes on one PostgreSQL database serve one title together, and a
// restart of the database costs no more than the requests in flight.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "server/BackendFixture.h"
#include "server/BackendProcess.h"

namespace nuxa::server::testing {
namespace {

// Starts real nuxa-backend processes, sends them JSON requests over loopback HTTP and checks the
// replies, exit statuses, log text and what is left in the database. The fixture gives each test a
// fresh directory with a database and a title-data file, and a BackendProcess is built from the
// database's location and that file. Requests go through Post; Login uses it to obtain the session
// ticket that later calls pass back. A test checks for a positive Port() before it sends requests.
// The two-process test needs PostgreSQL as the fixture database, while the restart test skips in
// that case and builds its own cluster.
class BackendApp : public ::testing::Test {
protected:
    void SetUp() override {
        // When the binary is missing, this leaves SetUp before dir is set. GoogleTest still calls
        // TearDown, which is why that checks for an empty path before removing anything.
        ASSERT_TRUE(std::filesystem::exists(BackendProcess::Binary())) << "nuxa-backend is not built";
        dir = FreshDirectory("app");
        database = std::make_unique<TestDatabase>(dir);
        titleData = (dir / "title-data.json").string();
        std::ofstream(titleData) << R"({"Version":"1.0"})";
    }
    void TearDown() override {
        // The database object was built on dir, so it is released before the directory is deleted.
        database.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<TestDatabase> database;
    std::string titleData;
};

// The body is parsed whatever the HTTP status, so refusals can be checked by their own fields. If
// no HTTP reply arrives at all, the result holds just "transport" with httplib's error text.
json Post(httplib::Client& client, const std::string& operation, const json& body,
          const std::string& ticket = "") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto answer = client.Post(("/Client/" + operation).c_str(), headers, body.dump(), "application/json");
    if (!answer) return {{"transport", httplib::to_string(answer.error())}};
    return json::parse(answer->body);
}

// CreateAccount makes the first login with an id create the account, and a later login with the
// same id reach that account again. The two-process test relies on both.
json Login(httplib::Client& client, const std::string& customId) {
    return Post(client, "LoginWithCustomID",
                {{"TitleId", "NX7Q2"}, {"CustomId", customId}, {"CreateAccount", true}});
}

TEST_F(BackendApp, ServesThenStopsCleanlyOnSigterm) {
    BackendProcess server(database->Location(), titleData);
    ASSERT_GT(server.Port(), 0) << server.Log();
    httplib::Client client("127.0.0.1", server.Port());
    const json login = Login(client, "dev");
    ASSERT_EQ(login["code"], 200) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];
    ASSERT_EQ(Post(client, "UpdateUserData", {{"Data", {{"Missions", "S1_T+"}}}}, ticket)["code"], 200);
    // The client drops its connection first, so it is not still attached when the server is told
    // to stop.
    client.stop();

    // The result is a wait status, not a plain exit code. WIFEXITED is false for a process killed
    // by the signal, so the server has to handle SIGTERM and return 0 itself.
    const int status = server.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Log();
    EXPECT_NE(server.Log().find("SIGTERM, shutting down"), std::string::npos) << server.Log();
    // A ticket is enough to act as its player, so its full text must not appear in the log.
    EXPECT_EQ(server.Log().find(ticket), std::string::npos) << "a ticket reached the log";

    std::string error;
    // The process has ended by now, so the store opened here can only find what was written to the
    // database, not what the server held in memory.
    auto store = BackendStore::Open(database->Location(), error);
    ASSERT_TRUE(store) << error;
    auto player = store->FindPlayer(login["data"]["PlayFabId"]);
    ASSERT_TRUE(player);
    const auto data = store->ReadUserData(player->id, false);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].value, "S1_T+");
}

TEST_F(BackendApp, ASecondServerOnATakenPortExitsWithCode3) {
    BackendProcess first(database->Location(), titleData);
    ASSERT_GT(first.Port(), 0) << first.Log();
    // The second server gets a database of its own, so a failure to start cannot come from sharing
    // the first one's.
    std::filesystem::create_directories(dir / "other");
    TestDatabase other(dir / "other");
    BackendProcess second(other.Location(), titleData, first.Port());
    // Signal 0 is not a real signal in POSIX; the expected status is the one the second server
    // exits with by itself.
    const int status = second.Stop(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << second.Log();
    EXPECT_NE(second.Log().find("already in use"), std::string::npos) << second.Log();
}

// Two processes on one database, clients switching between them at every call.
TEST_F(BackendApp, TwoProcessesOnOnePostgresDatabaseServeOneTitle) {
    if (!database->OnPostgres()) GTEST_SKIP() << "several processes share a PostgreSQL database only";
    BackendProcess a(database->Location(), titleData), b(database->Location(), titleData);
    ASSERT_GT(a.Port(), 0) << a.Log();
    ASSERT_GT(b.Port(), 0) << b.Log();
    // Index 0 reaches process a and index 1 process b, so the parity of an index picks the process
    // below. Player 3, for example, is created through b and signed in again through a.
    httplib::Client clients[] = {httplib::Client("127.0.0.1", a.Port()),
                                 httplib::Client("127.0.0.1", b.Port())};

    struct Player {
        std::string ticket, playFabId;
    };
    std::vector<Player> players;
    for (int i = 0; i < 6; ++i) {
        // Created through one process, signed in again through the other: the same account.
        const json created = Login(clients[i % 2], "player-" + std::to_string(i));
        ASSERT_EQ(created["code"], 200) << created.dump();
        const json again = Login(clients[(i + 1) % 2], "player-" + std::to_string(i));
        EXPECT_EQ(again["data"]["NewlyCreated"], false);
        EXPECT_EQ(again["data"]["PlayFabId"], created["data"]["PlayFabId"]);
        // A ticket issued by one is accepted by the other.
        players.push_back({created["data"]["SessionTicket"], created["data"]["PlayFabId"]});
        EXPECT_EQ(Post(clients[(i + 1) % 2], "GetTime", json::object(), players.back().ticket)["code"], 200);
    }
    // A name taken through one is refused through the other, in any spelling.
    EXPECT_EQ(
        Post(clients[0], "UpdateUserTitleDisplayName", {{"DisplayName", "Nova"}}, players[0].ticket)["code"],
        200);
    // The leading space and the lower case must not make this a different name from "Nova".
    EXPECT_EQ(Post(clients[1], "UpdateUserTitleDisplayName", {{"DisplayName", " nova"}},
                   players[1].ticket)["error"],
              "NameNotAvailable");
    // Clients may not post the league; other statistics, posted alternately through both, are
    // seen in the same order by every read, through either.
    EXPECT_EQ(Post(clients[0], "UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "League"}, {"Value", 9}}}}},
                   players[0].ticket)["errorCode"],
              1082);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < players.size(); ++i) {
            // The six values posted in one round all differ, and their order changes between
            // rounds. Round 0 posts 0, 37, 24, 11, 48, 35 for players 0 to 5; round 1 posts 11,
            // 48, 35, 22, 9, 46.
            const int value = static_cast<int>((i * 37 + static_cast<size_t>(round) * 11) % 50);
            // Adding the round number swaps the process that takes a given player's write each
            // time: player 0 writes through a, then b, then a.
            ASSERT_EQ(Post(clients[(i + static_cast<size_t>(round)) % 2], "UpdatePlayerStatistics",
                           {{"Statistics", {{{"StatisticName", "Points"}, {"Value", value}}}}},
                           players[i].ticket)["code"],
                      200);
        }
        const json top0 = Post(clients[0], "GetLeaderboard",
                               {{"StatisticName", "Points"}, {"StartPosition", 0}}, players[0].ticket);
        const json top1 = Post(clients[1], "GetLeaderboard",
                               {{"StatisticName", "Points"}, {"StartPosition", 0}}, players[1].ticket);
        ASSERT_EQ(top0["data"]["Leaderboard"].size(), players.size());
        EXPECT_EQ(top0["data"]["Leaderboard"], top1["data"]["Leaderboard"]);
        for (size_t i = 0; i < players.size(); ++i) {
            // The player's own position, asked of the process that did not take the last write.
            const json around =
                Post(clients[(i + static_cast<size_t>(round) + 1) % 2], "GetLeaderboardAroundPlayer",
                     {{"StatisticName", "Points"}, {"MaxResultsCount", 1}}, players[i].ticket);
            // With a maximum of one result, the row left is the player's own. Its Position counts
            // from zero, so it can index the full board, which was read from position 0.
            const auto& row = around["data"]["Leaderboard"][0];
            const auto& ranked = top0["data"]["Leaderboard"][row["Position"].get<size_t>()];
            EXPECT_EQ(ranked["PlayFabId"], players[i].playFabId) << around.dump();
        }
    }
    // Player 0 took the name "Nova" through the other process, so this lookup has to find a name
    // written there, again regardless of case.
    EXPECT_EQ(Post(clients[1], "AddFriend", {{"FriendTitleDisplayName", "NOVA"}}, players[2].ticket)["code"],
              200);
    // Two rows are expected: player 2, who asks, and the one friend just added.
    EXPECT_EQ(Post(clients[0], "GetFriendLeaderboard", {{"StatisticName", "Points"}, {"StartPosition", 0}},
                   players[2].ticket)["data"]["Leaderboard"]
                  .size(),
              2u);

    // A ranked round started through one process is known to the other, and so is its answer.
    const json started = Post(clients[0], "ExecuteCloudScript", {{"FunctionName", "StartRankedRound"}}, players[0].ticket);
    ASSERT_TRUE(started["data"]["FunctionResult"].contains("Token")) << started.dump() << a.Log();
    // The record carries the seed the server handed out but claims 72000 ticks only moments after
    // the start, so the expected refusal is the one about elapsed time.
    const json submit = {{"FunctionName", "SubmitRankedRound"},
                         {"FunctionParameter",
                          {{"Token", started["data"]["FunctionResult"]["Token"]},
                           {"Record", "nuxa-star round 1\nbuild 00\nseed " +
                                          started["data"]["FunctionResult"]["Seed"].dump() +
                                          "\noption scene InGame\noption mode endless\nticks 72000\nend 0\n"}}}};
    const json answer = Post(clients[1], "ExecuteCloudScript", submit, players[0].ticket);
    EXPECT_EQ(answer["data"]["FunctionResult"]["Reason"], "submitted faster than the round could have been played")
        << answer.dump();
    // Sending the same token and record again, now through the process that did not answer, must
    // return the identical result.
    EXPECT_EQ(Post(clients[0], "ExecuteCloudScript", submit, players[0].ticket)["data"]["FunctionResult"],
              answer["data"]["FunctionResult"]);
}

// A cluster of its own, since it is restarted under the server.
class Cluster {
public:
    // The script receives the path in info, and the first line of that file is then read as the
    // connection address. After a failed start that address may be empty, so check ready before
    // using uri.
    explicit Cluster(const std::filesystem::path& dir) : info((dir / "cluster.uri").string()) {
        ready = Script("start");
        std::ifstream in(info);
        std::getline(in, uri);
    }
    // Runs even when the start failed. A test's locals are destroyed before TearDown, so the file
    // named by info has not yet been removed with the directory.
    ~Cluster() { Script("stop"); }
    bool Restart() const { return Script("restart"); }

    std::string info, uri;
    bool ready = false;

private:
    bool Script(const char* action) const {
        const std::string command =
            std::string(NUXA_SOURCE_DIR) + "/tests/server/postgres-cluster.sh " + action + " " + info;
        // Only a script that ran and exited with 0 counts as success.
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(BackendApp, APostgresRestartCostsAtMostTheRequestsInFlight) {
    // Runs once, in the SQLite pass, on a cluster of its own.
    if (database->OnPostgres()) GTEST_SKIP() << "makes a cluster of its own";
    if (std::system("pg_config --bindir >/dev/null 2>&1") != 0) GTEST_SKIP() << "PostgreSQL is not installed";
    // Declared before the server so that it is destroyed after it: the database outlives the
    // process that uses it.
    Cluster cluster(dir);
    ASSERT_TRUE(cluster.ready);
    BackendProcess server(cluster.uri, titleData);
    ASSERT_GT(server.Port(), 0) << server.Log();
    server.KeepReading();
    httplib::Client client("127.0.0.1", server.Port());
    std::vector<std::string> tickets;
    for (int i = 0; i < 8; ++i) {
        const json login = Login(client, "player-" + std::to_string(i));
        ASSERT_EQ(login["code"], 200) << login.dump();
        tickets.push_back(login["data"]["SessionTicket"]);
    }
    // Reads, writes in a transaction and single-statement writes, spread over the pool.
    const auto request = [&](httplib::Client& c, int n) {
        // The number n picks both the player and the kind of request. As 8 and 3 share no factor,
        // 24 consecutive numbers give each pairing once; n = 10 is player 2 posting 10 points.
        const std::string& ticket = tickets[static_cast<size_t>(n) % tickets.size()];
        switch (n % 3) {
            case 0:
                return Post(c, "GetPlayerCombinedInfo", {{"InfoRequestParameters", {{"GetUserData", true}}}},
                            ticket);
            case 1:
                return Post(c, "UpdatePlayerStatistics",
                            {{"Statistics", {{{"StatisticName", "Points"}, {"Value", n}}}}}, ticket);
            default:
                return Post(c, "GetLeaderboard", {{"StatisticName", "Points"}, {"StartPosition", 0}}, ticket);
        }
    };
    // One full pass over those pairings shows that they succeed before any restart.
    for (int n = 0; n < 24; ++n) ASSERT_EQ(request(client, n)["code"], 200) << n;

    // Restarted while idle: every pooled connection is broken, and no request may notice.
    ASSERT_TRUE(cluster.Restart());
    for (int n = 0; n < 48; ++n) {
        const json answer = request(client, n);
        EXPECT_EQ(answer["code"], 200) << n << ": " << answer.dump();
    }

    // Restarted under load: only requests that started before the database was back may fail.
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> stop{false};
    // Starts at the latest possible time, so no failure counts until the restart has finished and
    // the real time is stored here.
    std::atomic<Clock::rep> backAt{Clock::time_point::max().time_since_epoch().count()};
    std::mutex mutex;
    int answered = 0, failedAfter = 0;
    std::string failure;
    std::vector<std::thread> load;
    for (int t = 0; t < 4; ++t) {
        load.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", server.Port());
            // Each thread starts at its own t and steps by 4, so no two threads send the same n.
            // Thread 1 sends 1, 5, 9 and so on, and still goes through all three kinds.
            for (int n = t; !stop; n += 4) {
                // Taken before the request is sent, so one that began during the outage is excused
                // even if its failure arrives after the database is back.
                const auto started = Clock::now().time_since_epoch().count();
                const json answer = request(c, n);
                std::lock_guard lock(mutex);
                ++answered;
                if (answer["code"] != 200 && started > backAt) {
                    ++failedAfter;
                    failure = answer.dump();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The result is kept and asserted only after the joins. A failed ASSERT returns at once, and
    // destroying a std::thread that is still joinable ends the whole test program.
    const bool restarted = cluster.Restart();
    backAt = Clock::now().time_since_epoch().count();
    // Leaves time for requests that start after the restart, the only ones that can raise
    // failedAfter.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    stop = true;
    // Once the threads are joined, the counters and the failure text can be read without the
    // mutex.
    for (auto& thread : load) thread.join();
    ASSERT_TRUE(restarted);
    // Guards against an empty pass: with hardly any requests answered, zero failures would prove
    // nothing.
    EXPECT_GT(answered, 40);
    EXPECT_EQ(failedAfter, 0) << failure;
    client.stop();
    server.Stop(SIGTERM);
}

}  // namespace
}  // namespace nuxa::server::testing
