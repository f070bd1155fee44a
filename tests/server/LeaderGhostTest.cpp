// The leader's ghost: the backend keeps the record of each player's best re-played round per
// board and serves the one of the board's first entry to signed-in players, compressed, only
// while it is still the round that holds the top.
#include <string>

#include "engine/text/Packed.h"
#include "server/BackendFixture.h"
#include "server/DailyRun.h"
#include "server/LeaderGhost.h"

namespace nuxa::server::testing {
namespace {

// Something shaped like a record: a head, then many input lines (what makes records long).
std::string FakeRecord(int seed, int inputs) {
    std::string text = "nuxa-star round 2\nbuild abc\nseed " + std::to_string(seed) + "\n";
    for (int i = 0; i < inputs; ++i) text += std::to_string(60 + i * 37) + " 0 down 0 270 300\n";
    return text + "end 0123456789abcdef\n";
}

class LeaderGhostTest : public BackendFixture {
protected:
    int64_t IdOf(const Player& p) { return store->FindPlayer(p.playFabId)->id; }
    // Posts the score and keeps the round, as a ranked round's re-play does.
    bool Ranked(const Player& p, int score, const std::string& record) {
        PostStatistic(p, "League", score);
        return LeaderGhost::KeepBestRound(*store, IdOf(p), "League", 0, score, record, 1,
                                          options.maxUserDataBytes);
    }
    json Ghost(const json& parameter, const std::string& ticket) {
        json answer =
            Call("ExecuteCloudScript",
                 json{{"FunctionName", "GetLeaderGhost"}, {"FunctionParameter", parameter}}, ticket);
        return answer;
    }
};

TEST_F(LeaderGhostTest, ServesTheRecordOfTheRoundAtTheTop) {
    const Player ada = Login("ada"), bo = Login("bo");
    Call("UpdateUserTitleDisplayName", R"({"DisplayName":"Bo Star"})", bo.ticket);
    const std::string adaRound = FakeRecord(1, 300), boRound = FakeRecord(2, 400);
    ASSERT_TRUE(Ranked(ada, 50, adaRound));
    ASSERT_TRUE(Ranked(bo, 80, boRound));
    // A worse round of the leader keeps the better one.
    EXPECT_FALSE(Ranked(bo, 60, FakeRecord(3, 10)));
    PostStatistic(bo, "League", 80);

    const json answer = Ghost({{"StatisticName", "League"}}, ada.ticket);
    ASSERT_EQ(answer["code"], 200) << answer.dump();
    const json& ghost = answer["data"]["FunctionResult"];
    EXPECT_EQ(ghost["PlayFabId"], bo.playFabId);
    EXPECT_EQ(ghost["DisplayName"], "Bo Star");
    EXPECT_EQ(ghost["Score"], 80);
    EXPECT_EQ(ghost["Encoding"], "zlib+base64");
    EXPECT_EQ(ghost["RecordBytes"], boRound.size());
    const auto record = UnpackBytes(ghost["Record"].get<std::string>(), 1 << 20);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, boRound);
    EXPECT_LT(ghost["Record"].get<std::string>().size(), boRound.size() / 4);
}

TEST_F(LeaderGhostTest, RefusesWhatItCannotServe) {
    const Player ada = Login("ada"), bo = Login("bo");
    struct Case {
        const char* name;
        json parameter;
        const char* error;
    };
    const Case before[] = {
        {"no board yet", {{"StatisticName", "League"}}, "nobody is on the League board"},
        {"another board", {{"StatisticName", "Points"}}, "only the League and Daily boards"},
        {"no name", json::object(), "only the League and Daily boards"},
    };
    for (const Case& c : before) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Ghost(c.parameter, ada.ticket)["data"]["FunctionResult"].value("Error", "").find(c.error),
                  std::string::npos);
    }
    ASSERT_TRUE(Ranked(ada, 50, FakeRecord(1, 20)));
    // A score at the top without a kept round (a post, not a re-played round).
    PostStatistic(bo, "League", 70);
    const Case after[] = {
        {"leader without a round", {{"StatisticName", "League"}}, "was not kept"},
        {"another version", {{"StatisticName", "League"}, {"Version", 7}}, "only the current version"},
        {"a version that is no number", {{"StatisticName", "League"}, {"Version", "0"}}, "whole number"},
    };
    for (const Case& c : after) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Ghost(c.parameter, ada.ticket)["data"]["FunctionResult"].value("Error", "").find(c.error),
                  std::string::npos);
    }
    // Signed-in players only; and the kept round is not theirs to write.
    EXPECT_NE(Ghost({{"StatisticName", "League"}}, "")["code"], 200);
    const json forged = Call("UpdateUserData", R"({"Data":{"!BestRound.League":"{}"}})", bo.ticket);
    EXPECT_EQ(forged["code"], 400);
}

// A daily board's leader is the day's: each day's version is a board of its own, and an earlier
// day's leader stays there to be raced.
TEST_F(LeaderGhostTest, TheDailyLeaderIsTheDays) {
    int64_t nowMs = 1'800'000'000'000;
    options.wallClockMs = [&] { return nowMs; };
    Start();
    Player ada = Login("ada");
    const Player bo = Login("bo");
    const auto day = static_cast<uint32_t>(DayOf(nowMs));
    auto daily = [&](const Player& p, int score, const std::string& record) {
        store->WriteStatistics(IdOf(p), {{VersionBoard("Daily", day), score}});
        return LeaderGhost::KeepBestRound(*store, IdOf(p), "Daily", day, score, record, nowMs,
                                          options.maxUserDataBytes);
    };
    ASSERT_TRUE(daily(ada, 50, FakeRecord(1, 20)));
    const std::string boRound = FakeRecord(2, 30);
    ASSERT_TRUE(daily(bo, 80, boRound));
    auto served = [&](const json& parameter) {
        const json result = Ghost(parameter, ada.ticket)["data"]["FunctionResult"];
        return result.contains("Record")
                   ? UnpackBytes(result["Record"].get<std::string>(), 1 << 20).value_or("")
                   : result.value("Error", "");
    };
    EXPECT_EQ(served({{"StatisticName", "Daily"}}), boRound);
    EXPECT_NE(served({{"StatisticName", "Daily"}, {"Version", day + 1}}).find("only the current version"),
              std::string::npos);
    nowMs += kDayMs;
    ada = Login("ada");  // the day's ticket has run out
    EXPECT_NE(served({{"StatisticName", "Daily"}}).find("nobody is on the Daily board"), std::string::npos);
    EXPECT_EQ(served({{"StatisticName", "Daily"}, {"Version", day}}), boRound);
}

}  // namespace
}  // namespace nuxa::server::testing
