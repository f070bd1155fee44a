/*
 * Checks statistics, leaderboards and friends through the in-process API, one operation call at a
 * time. Players are made with Join, which logs in and records the name under the player's id, so
 * that Rows can turn an answer into short strings to compare. Most tests post values first, since
 * ranks come from the stored values and, on ties, from the order of writes. Refused calls are
 * followed in several tests by a read that shows the stored values unchanged.
 */
#include "server/BackendFixture.h"

namespace nuxa::server::testing {
namespace {

class LeaderboardApi : public BackendFixture {
protected:
    // Positions and values of a leaderboard answer, as "name:value@position" with the custom id's name.
    std::vector<std::string> Rows(const json& answer) {
        std::vector<std::string> rows;
        for (const auto& e : answer["data"]["Leaderboard"]) {
            // A row reads like "d:200@0": player d, value 200, first place. An id that did not
            // come from Join has no entry in names and shows an empty name before the colon.
            rows.push_back(names[e["PlayFabId"].get<std::string>()] + ":" +
                           std::to_string(e["StatValue"].get<int>()) + "@" +
                           std::to_string(e["Position"].get<int>()));
        }
        return rows;
    }
    // Use this instead of Login for every player who may appear in Rows.
    Player Join(const std::string& name) {
        Player p = Login(name);
        names[p.playFabId] = name;
        return p;
    }
    std::map<std::string, std::string> names;
};

TEST_F(LeaderboardApi, StatisticsKeepTheLastValueWritten) {
    const Player player = Join("p");
    // A player with no statistics gets an empty array, not a missing field or an error.
    EXPECT_EQ(Call("GetPlayerStatistics", "{}", player.ticket)["data"]["Statistics"], json::array());
    PostStatistic(player, "League", 120);
    // Lower than the 120 before it, so the read that follows tells "last value" from "highest
    // value". That read also shows that a null name list means all statistics.
    PostStatistic(player, "League", 80);
    EXPECT_EQ(Call("GetPlayerStatistics", R"({"StatisticNames":null})", player.ticket)["data"]["Statistics"],
              json::parse(R"([{"StatisticName":"League","Value":80,"Version":0}])"));
    // A withdrawal posts 0 and the league must follow.
    PostStatistic(player, "League", 0);
    EXPECT_EQ(Call("GetPlayerStatistics", R"({"StatisticNames":["League"]})",
                   player.ticket)["data"]["Statistics"][0]["Value"],
              0);
    // Asking for a statistic the player does not have leaves it out of the answer; the call still
    // succeeds.
    EXPECT_EQ(
        Call("GetPlayerStatistics", R"({"StatisticNames":["Other"]})", player.ticket)["data"]["Statistics"],
        json::array());
    // Version 0 is the current one and matches the stored row. The same request with version 3
    // matches nothing and gives an empty list.
    EXPECT_EQ(
        Call("GetPlayerStatistics", R"({"StatisticNameVersions":[{"StatisticName":"League","Version":0}]})",
             player.ticket)["data"]["Statistics"]
            .size(),
        1u);
    EXPECT_EQ(
        Call("GetPlayerStatistics", R"({"StatisticNameVersions":[{"StatisticName":"League","Version":3}]})",
             player.ticket)["data"]["Statistics"]
            .size(),
        0u);
}

TEST_F(LeaderboardApi, BadStatisticWritesChangeNothing) {
    const Player player = Join("p");
    // The baseline value: after ten refused writes it must still be 7 and the only statistic.
    PostStatistic(player, "League", 7);
    // 2147483648 is one more than a signed 32-bit integer can hold. The ninth body starts with a
    // valid entry, "Fine", so it shows that a later bad entry must undo or prevent the whole
    // write. The tenth names one statistic twice, where neither value could claim to be the right
    // one.
    const char* bodies[] = {
        R"({})",
        R"({"Statistics":{"StatisticName":"League","Value":1}})",
        R"({"Statistics":[{"StatisticName":"League","Value":"9"}]})",
        R"({"Statistics":[{"StatisticName":"League","Value":2147483648}]})",
        R"({"Statistics":[{"StatisticName":"League","Value":1.5}]})",
        R"({"Statistics":[{"StatisticName":"League"}]})",
        R"({"Statistics":[{"Value":1}]})",
        R"({"Statistics":[{"StatisticName":"","Value":1}]})",
        R"({"Statistics":[{"StatisticName":"Fine","Value":1},{"StatisticName":"League","Value":true}]})",
        R"({"Statistics":[{"StatisticName":"League","Value":1},{"StatisticName":"League","Value":2}]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        json answer = Call("UpdatePlayerStatistics", body, player.ticket);
        EXPECT_EQ(answer["code"], 400) << answer.dump();
    }
    // Index 9 is the last body, the duplicate; it has an error name of its own besides the 400
    // checked in the loop.
    EXPECT_EQ(Call("UpdatePlayerStatistics", bodies[9], player.ticket)["error"], "DuplicateStatisticName");
    // Comparing the whole list, not just League, also proves that "Fine" was not stored.
    EXPECT_EQ(Call("GetPlayerStatistics", "{}", player.ticket)["data"]["Statistics"],
              json::parse(R"([{"StatisticName":"League","Value":7,"Version":0}])"));
}

TEST_F(LeaderboardApi, TitleStatisticLimit) {
    const Player player = Join("p");
    json many = json::array();
    // Fills the limit exactly, which must still be accepted.
    for (size_t i = 0; i < BackendStore::kMaxStatistics; ++i)
        many.push_back({{"StatisticName", "s" + std::to_string(i)}, {"Value", 1}});
    ASSERT_EQ(Call("UpdatePlayerStatistics", json{{"Statistics", many}}, player.ticket)["code"], 200);
    // "s0" exists and would be a plain update, but "new" would be one statistic over the limit.
    // The valid update comes first, so a write applied entry by entry would leave s0 at 2.
    json more =
        Call("UpdatePlayerStatistics",
             json{{"Statistics",
                   {{{"StatisticName", "s0"}, {"Value", 2}}, {{"StatisticName", "new"}, {"Value", 1}}}}},
             player.ticket);
    EXPECT_EQ(more["error"], "StatisticCountLimitExceeded");
    EXPECT_EQ(Call("GetPlayerStatistics", R"({"StatisticNames":["s0"]})",
                   player.ticket)["data"]["Statistics"][0]["Value"],
              1)
        << "a refused write changes none of its statistics";
}

TEST_F(LeaderboardApi, PositionsAreOverallRanksWithEarlierWritesFirstOnTies) {
    const Player a = Join("a"), b = Join("b"), c = Join("c"), d = Join("d"), e = Join("e");
    PostStatistic(a, "League", 100);
    PostStatistic(b, "League", 100);
    PostStatistic(c, "League", 50);
    PostStatistic(d, "League", 200);
    PostStatistic(e, "League", 100);
    PostStatistic(a, "League", 100);  // the same value again keeps a's place
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Alpha"}}, a.ticket)["code"], 200);

    json top =
        Call("GetLeaderboard",
             json{{"StatisticName", "League"}, {"StartPosition", 0}, {"MaxResultsCount", 50}}, c.ticket);
    // Ties do not share a position: a, b and e all have 100 but stand at 1, 2 and 3 in the order
    // they wrote it. Positions count from 0.
    EXPECT_EQ(Rows(top), (std::vector<std::string>{"d:200@0", "a:100@1", "b:100@2", "e:100@3", "c:50@4"}));
    EXPECT_EQ(top["data"]["Version"], 0);
    EXPECT_EQ(top["data"]["Leaderboard"][1]["DisplayName"], "Alpha");
    EXPECT_FALSE(top["data"]["Leaderboard"][0].contains("DisplayName")) << "no name: left out, not empty";

    // b drops to 99 and returns to 100, so the order becomes d, a, e, b, c. A page starting at 2
    // therefore holds e and b, still numbered 2 and 3 and not from 0.
    PostStatistic(b, "League", 99);
    PostStatistic(b, "League", 100);  // a new write of the value goes behind the others
    EXPECT_EQ(
        Rows(Call("GetLeaderboard",
                  json{{"StatisticName", "League"}, {"StartPosition", 2}, {"MaxResultsCount", 2}}, c.ticket)),
        (std::vector<std::string>{"e:100@2", "b:100@3"}));
    // A start beyond the five rows gives an empty page, and so does a statistic nobody has
    // written.
    EXPECT_EQ(Call("GetLeaderboard", json{{"StatisticName", "League"}, {"StartPosition", 9}},
                   c.ticket)["data"]["Leaderboard"],
              json::array());
    EXPECT_EQ(Call("GetLeaderboard", json{{"StatisticName", "Nothing"}, {"StartPosition", 0}},
                   c.ticket)["data"]["Leaderboard"],
              json::array());
}

TEST_F(LeaderboardApi, ResultCountDefaultsToTenAndIsCappedAtAHundred) {
    std::vector<Player> players;
    // 105 rows are more than the cap of 100, so a capped answer can be told from one that simply
    // ran out of rows.
    for (int i = 0; i < 105; ++i) {
        players.push_back(Join("p" + std::to_string(i)));
        PostStatistic(players.back(), "League", i);
    }
    // Taken after the loop: a push_back can move the vector's elements, which would leave an
    // earlier reference dangling.
    const auto& t = players[0].ticket;
    auto count = [&](const json& body) {
        return Call("GetLeaderboard", body, t)["data"]["Leaderboard"].size();
    };
    EXPECT_EQ(count({{"StatisticName", "League"}, {"StartPosition", 0}}), 10u);
    // An explicit null counts as not given and yields the default of ten, whereas 0 is taken
    // literally and yields no rows.
    EXPECT_EQ(count({{"StatisticName", "League"}, {"StartPosition", 0}, {"MaxResultsCount", nullptr}}), 10u);
    EXPECT_EQ(count({{"StatisticName", "League"}, {"StartPosition", 0}, {"MaxResultsCount", 500}}), 100u);
    EXPECT_EQ(count({{"StatisticName", "League"}, {"StartPosition", 0}, {"MaxResultsCount", 0}}), 0u);
    EXPECT_EQ(Call("GetLeaderboardAroundPlayer", json{{"StatisticName", "League"}, {"MaxResultsCount", 1000}},
                   t)["data"]["Leaderboard"]
                  .size(),
              100u);
    // Too large a count is cut to the cap, but these are refused: a missing name or start
    // position, a negative number, a number sent as text, and a specific version other than the
    // current 0.
    const json refused[] = {
        {{"StatisticName", "League"}},
        {{"StartPosition", 0}},
        {{"StatisticName", "League"}, {"StartPosition", -1}},
        {{"StatisticName", "League"}, {"StartPosition", 0}, {"MaxResultsCount", -5}},
        {{"StatisticName", "League"}, {"StartPosition", "0"}},
        {{"StatisticName", "League"}, {"StartPosition", 0}, {"UseSpecificVersion", true}, {"Version", 4}},
    };
    for (const auto& body : refused) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(Call("GetLeaderboard", body, t)["code"], 400);
    }
}

TEST_F(LeaderboardApi, AroundPlayerCentresTheWindowAndShiftsItAtTheEnds) {
    std::vector<Player> players;
    for (int i = 0; i < 9; ++i) {
        players.push_back(Join("p" + std::to_string(i)));
        PostStatistic(players.back(), "League", 90 - i * 10);  // p0 first ... p8 last
    }
    struct Case {
        int player, count;
        std::vector<std::string> rows;
    };
    // The window starts count / 2 places above the player. For p4 and a count of 4 that is 4 - 2 =
    // 2, giving positions 2 to 5, so an even count puts the extra row above. For p0 the start
    // would be -1 and moves to 0. For p8 and 3 it would be 7, leaving two rows, so it moves back
    // to 9 - 3 = 6. A count of 20 gives all nine rows.
    const Case cases[] = {
        {4, 1, {"p4:50@4"}},
        {4, 3, {"p3:60@3", "p4:50@4", "p5:40@5"}},
        {4, 4, {"p2:70@2", "p3:60@3", "p4:50@4", "p5:40@5"}},
        {0, 3, {"p0:90@0", "p1:80@1", "p2:70@2"}},
        {8, 3, {"p6:30@6", "p7:20@7", "p8:10@8"}},
        {7,
         20,
         {"p0:90@0", "p1:80@1", "p2:70@2", "p3:60@3", "p4:50@4", "p5:40@5", "p6:30@6", "p7:20@7", "p8:10@8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("p" + std::to_string(c.player) + " x" + std::to_string(c.count));
        json answer =
            Call("GetLeaderboardAroundPlayer",
                 json{{"StatisticName", "League"}, {"MaxResultsCount", c.count}}, players[c.player].ticket);
        EXPECT_EQ(Rows(answer), c.rows);
    }
    // Another player's window, by id.
    EXPECT_EQ(
        Rows(Call(
            "GetLeaderboardAroundPlayer",
            json{{"StatisticName", "League"}, {"MaxResultsCount", 1}, {"PlayFabId", players[2].playFabId}},
            players[8].ticket)),
        (std::vector<std::string>{"p2:70@2"}));
    // A player without a value is reported alone, at position 0 with 0.
    const Player fresh = Join("fresh");
    EXPECT_EQ(Rows(Call("GetLeaderboardAroundPlayer",
                        json{{"StatisticName", "League"}, {"MaxResultsCount", 1}}, fresh.ticket)),
              (std::vector<std::string>{"fresh:0@0"}));
}

TEST_F(LeaderboardApi, FriendsAreAddedAndRemovedAndTheCallerIsOnTheirBoard) {
    const Player a = Join("a"), b = Join("b"), c = Join("c"), d = Join("d");
    PostStatistic(a, "League", 10);
    PostStatistic(b, "League", 30);
    PostStatistic(c, "League", 20);
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Comet"}}, c.ticket)["code"], 200);
    // The Facebook and Steam flags are accepted, and the boards below hold only the caller and
    // friends added with AddFriend.
    const json request = json::parse(R"({"StatisticName":"League","StartPosition":0,"MaxResultsCount":10,
        "IncludeFacebookFriends":true,"IncludeSteamFriends":true})");
    // With no friends yet, a is alone on the board but keeps overall position 2, behind b with 30
    // and c with 20. Friend boards filter the rows and do not renumber them.
    EXPECT_EQ(Rows(Call("GetFriendLeaderboard", request, a.ticket)), (std::vector<std::string>{"a:10@2"}));
    EXPECT_EQ(Call("GetFriendLeaderboard", request, d.ticket)["data"]["Leaderboard"], json::array())
        << "a player without a value has no row";

    EXPECT_EQ(Call("AddFriend", json{{"FriendPlayFabId", b.playFabId}}, a.ticket)["data"]["Created"], true);
    // The stored name is "Comet": the lookup ignores letter case and surrounding spaces.
    EXPECT_EQ(Call("AddFriend", json{{"FriendTitleDisplayName", " comet "}}, a.ticket)["code"], 200);
    EXPECT_EQ(Rows(Call("GetFriendLeaderboard", request, a.ticket)),
              (std::vector<std::string>{"b:30@0", "c:20@1", "a:10@2"}));
    // Friendship is one way, as in the service.
    EXPECT_EQ(Rows(Call("GetFriendLeaderboard", request, c.ticket)), (std::vector<std::string>{"c:20@1"}));

    struct Case {
        json body;
        const char* error;
    };
    // Exactly one way of naming the friend must be given, as text, and it may not be the caller.
    // Naming nobody, naming two ways at once or sending a number is InvalidParams, while a
    // well-formed name or id that matches no account is AccountNotFound.
    const Case refused[] = {
        {{{"FriendPlayFabId", b.playFabId}}, "UsersAlreadyFriends"},
        {{{"FriendPlayFabId", "0000000000000000"}}, "AccountNotFound"},
        {{{"FriendTitleDisplayName", "Nobody"}}, "AccountNotFound"},
        {{{"FriendUsername", "someone"}}, "AccountNotFound"},
        {{{"FriendPlayFabId", a.playFabId}}, "InvalidParams"},
        {json::object(), "InvalidParams"},
        {{{"FriendPlayFabId", b.playFabId}, {"FriendTitleDisplayName", "Comet"}}, "InvalidParams"},
        {{{"FriendPlayFabId", 5}}, "InvalidParams"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.body.dump());
        EXPECT_EQ(Call("AddFriend", c.body, a.ticket)["error"], c.error);
    }

    // Removing is repeatable: the second call finds no friendship and still answers 200. Only an
    // id without an account is an error.
    EXPECT_EQ(Call("RemoveFriend", json{{"FriendPlayFabId", b.playFabId}}, a.ticket)["code"], 200);
    EXPECT_EQ(Call("RemoveFriend", json{{"FriendPlayFabId", b.playFabId}}, a.ticket)["code"], 200);
    EXPECT_EQ(Call("RemoveFriend", json{{"FriendPlayFabId", "0000000000000000"}}, a.ticket)["error"],
              "AccountNotFound");
    EXPECT_EQ(Rows(Call("GetFriendLeaderboard", request, a.ticket)),
              (std::vector<std::string>{"c:20@1", "a:10@2"}));
    // An include flag that is not a boolean is refused, not read as true or ignored.
    EXPECT_EQ(Call("GetFriendLeaderboard",
                   json{{"StatisticName", "League"}, {"StartPosition", 0}, {"IncludeSteamFriends", "yes"}},
                   a.ticket)["code"],
              400);
}

TEST_F(LeaderboardApi, WritesNamingAVersionMustNameTheCurrentOne) {
    const Player a = Join("a");
    PostStatistic(a, "League", 10);
    struct Case {
        json version;
        const char* error;  // nullptr: accepted
    };
    // A null version counts as not given. 1 and 7 are valid numbers that are not the current
    // version 0, while -1 is not a valid version at all, hence the different error.
    const Case cases[] = {
        {0, nullptr},
        {nullptr, nullptr},
        {1, "StatisticVersionInvalid"},
        {7, "StatisticVersionInvalid"},
        {-1, "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.dump());
        json answer =
            Call("UpdatePlayerStatistics",
                 json{{"Statistics", {{{"StatisticName", "League"}, {"Value", 11}, {"Version", c.version}}}}},
                 a.ticket);
        if (c.error) {
            EXPECT_EQ(answer["error"], c.error) << answer.dump();
        } else {
            EXPECT_EQ(answer["code"], 200) << answer.dump();
        }
    }
    // The value 12 differs from the 11 of the accepted writes, so a write that slipped through
    // would show in the check at the end. The number 1198 goes with StatisticVersionInvalid.
    EXPECT_EQ(Call("UpdatePlayerStatistics",
                   json{{"Statistics", {{{"StatisticName", "League"}, {"Value", 12}, {"Version", 1}}}}},
                   a.ticket)["errorCode"],
              1198);
    // Nothing of a refused call is written.
    EXPECT_EQ(store->ReadStatistics(store->FindPlayer(a.playFabId)->id)[0].value, 11);
}

}  // namespace
}  // namespace nuxa::server::testing
