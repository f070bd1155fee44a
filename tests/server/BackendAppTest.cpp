// nuxa-backend as a process: serves, stops with every answered write on disk on SIGTERM, refuses
// a taken port; and several processes on one PostgreSQL database serve one title together.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "server/BackendFixture.h"
#include "server/BackendProcess.h"

namespace nuxa::server::testing {
namespace {

class BackendApp : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(BackendProcess::Binary())) GTEST_SKIP() << "nuxa-backend is not built";
        dir = FreshDirectory("app");
        database = std::make_unique<TestDatabase>(dir);
        titleData = (dir / "title-data.json").string();
        std::ofstream(titleData) << R"({"Version":"1.0"})";
    }
    void TearDown() override {
        database.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<TestDatabase> database;
    std::string titleData;
};

json Post(httplib::Client& client, const std::string& operation, const json& body,
          const std::string& ticket = "") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto answer = client.Post(("/Client/" + operation).c_str(), headers, body.dump(), "application/json");
    if (!answer) return {{"transport", httplib::to_string(answer.error())}};
    return json::parse(answer->body);
}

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
    client.stop();

    const int status = server.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Log();
    EXPECT_NE(server.Log().find("SIGTERM, shutting down"), std::string::npos) << server.Log();
    EXPECT_EQ(server.Log().find(ticket), std::string::npos) << "a ticket reached the log";

    std::string error;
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
    std::filesystem::create_directories(dir / "other");
    TestDatabase other(dir / "other");
    BackendProcess second(other.Location(), titleData, first.Port());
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
            const int value = static_cast<int>((i * 37 + static_cast<size_t>(round) * 11) % 50);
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
            const auto& row = around["data"]["Leaderboard"][0];
            const auto& ranked = top0["data"]["Leaderboard"][row["Position"].get<size_t>()];
            EXPECT_EQ(ranked["PlayFabId"], players[i].playFabId) << around.dump();
        }
    }
    EXPECT_EQ(Post(clients[1], "AddFriend", {{"FriendTitleDisplayName", "NOVA"}}, players[2].ticket)["code"],
              200);
    EXPECT_EQ(Post(clients[0], "GetFriendLeaderboard", {{"StatisticName", "Points"}, {"StartPosition", 0}},
                   players[2].ticket)["data"]["Leaderboard"]
                  .size(),
              2u);

    // A ranked round started through one process is known to the other, and so is its answer.
    const json started = Post(clients[0], "ExecuteCloudScript", {{"FunctionName", "StartRankedRound"}}, players[0].ticket);
    ASSERT_TRUE(started["data"]["FunctionResult"].contains("Token")) << started.dump() << a.Log();
    const json submit = {{"FunctionName", "SubmitRankedRound"},
                         {"FunctionParameter",
                          {{"Token", started["data"]["FunctionResult"]["Token"]},
                           {"Record", "nuxa-star round 1\nbuild 00\nseed " +
                                          started["data"]["FunctionResult"]["Seed"].dump() +
                                          "\noption scene InGame\noption mode endless\nticks 72000\nend 0\n"}}}};
    const json answer = Post(clients[1], "ExecuteCloudScript", submit, players[0].ticket);
    EXPECT_EQ(answer["data"]["FunctionResult"]["Reason"], "submitted faster than the round could have been played")
        << answer.dump();
    EXPECT_EQ(Post(clients[0], "ExecuteCloudScript", submit, players[0].ticket)["data"]["FunctionResult"],
              answer["data"]["FunctionResult"]);
}

}  // namespace
}  // namespace nuxa::server::testing
