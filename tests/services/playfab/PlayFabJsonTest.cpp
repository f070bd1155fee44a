/*
 * Runs fixture files and inline bodies through the PlayFab JSON layer and compares the outcome
 * with literal values. Responses go through DecodeResponse, which returns true with a filled
 * result or false with a PlayFabError; the Decoded helper wraps it for bodies that are expected to
 * succeed. Requests go the other way through EncodeRequest and are compared as whole strings, so
 * key order and left-out fields are part of what is checked. The date tests at the end parse text
 * and format it back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "services/playfab/PlayFabJson.h"

namespace nuxa::playfab {
namespace {

// A file that can't be opened raises nothing here and gives an empty string. DecodeResponse
// refuses an empty body, so a missing fixture shows up as a failed expectation in Decoded.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NUXA_SOURCE_DIR) + "/tests/fixtures/client-api/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions can only return from void
// functions. After a failed decode the caller still gets a T, so its later checks run on whatever
// was left in it.
template <typename T>
T Decoded(const std::string& body) {
    T result;
    PlayFabError error;
    EXPECT_TRUE(DecodeResponse(body, 200, result, error)) << error.GenerateErrorReport();
    return result;
}

TEST(PlayFabJson, ParsesEveryPublishedResultExample) {
    const auto login = Decoded<LoginResult>(ReadFixture("LoginWithCustomID.result.json"));
    EXPECT_EQ(login.PlayFabId, "50DF92E291CCD4C3");
    EXPECT_FALSE(login.SessionTicket.empty());
    EXPECT_FALSE(login.NewlyCreated);
    EXPECT_FALSE(login.EntityToken.has_value());

    EXPECT_EQ(FormatDateTime(Decoded<GetTimeResult>(ReadFixture("GetTime.result.json")).Time),
              "2016-09-30T15:00:00.000Z");

    const auto info = Decoded<GetPlayerCombinedInfoResult>(ReadFixture("GetPlayerCombinedInfo.result.json"));
    // Fatal check, because the next line dereferences the optional payload.
    ASSERT_TRUE(info.InfoResultPayload);
    const auto& payload = *info.InfoResultPayload;
    ASSERT_TRUE(payload.AccountInfo && payload.AccountInfo->TitleInfo);
    EXPECT_EQ(FormatDateTime(*payload.AccountInfo->Created), "2013-04-07T09:04:28.000Z");
    EXPECT_EQ(payload.AccountInfo->TitleInfo->TitlePlayerAccount->Id, "174812abf712");
    ASSERT_TRUE(payload.UserData);
    EXPECT_EQ(payload.UserData->at("progress").Value, "level_twenty");
    EXPECT_EQ(payload.UserData->at("progress").Permission, UserDataPermission::Private);
    EXPECT_EQ(payload.UserData->at("preferences").Permission, UserDataPermission::Public);
    EXPECT_EQ(payload.UserDataVersion, 12u);
    EXPECT_FALSE(payload.TitleData.has_value()) << "absent, which the game tells apart from empty";
    ASSERT_TRUE(payload.PlayerProfile);
    EXPECT_EQ(payload.PlayerProfile->DisplayName, "PlayerDisplayName");
    EXPECT_FALSE(payload.PlayerProfile->Locations.has_value());

    EXPECT_EQ(Decoded<UpdateUserDataResult>(ReadFixture("UpdateUserData.result.json")).DataVersion, 3u);
    EXPECT_EQ(Decoded<UpdateUserTitleDisplayNameResult>(ReadFixture("UpdateUserTitleDisplayName.result.json"))
                  .DisplayName,
              "User Title Name");
    const auto stats = Decoded<GetPlayerStatisticsResult>(ReadFixture("GetPlayerStatistics.result.json"));
    ASSERT_EQ(stats.Statistics.size(), 2u);
    EXPECT_EQ(stats.Statistics[0].Value, 570);
    EXPECT_EQ(stats.Statistics[0].Version, 2u);
    // An empty data object is a full success for this call. The result is dropped; the expectation
    // inside Decoded is the check.
    Decoded<UpdatePlayerStatisticsResult>(R"({"code":200,"status":"OK","data":{}})");

    // Both calls decode into the same result type, so one loop covers them and the trace tells
    // which fixture failed.
    for (const char* name : {"GetLeaderboard", "GetFriendLeaderboard"}) {
        SCOPED_TRACE(name);
        const auto board = Decoded<GetLeaderboardResult>(ReadFixture(std::string(name) + ".result.json"));
        ASSERT_EQ(board.Leaderboard.size(), 1u);
        EXPECT_EQ(board.Leaderboard[0].DisplayName, "username");
        EXPECT_EQ(board.Leaderboard[0].StatValue, 12);
        EXPECT_EQ(board.Leaderboard[0].Position, 0);
    }
    // The id is compared as text. This one has 20 digits and is larger than a signed 64-bit
    // integer can hold.
    EXPECT_EQ(Decoded<GetLeaderboardAroundPlayerResult>(ReadFixture("GetLeaderboardAroundPlayer.result.json"))
                  .Leaderboard[0]
                  .PlayFabId,
              "10931252888739651331");
}

// Pins three different outcomes: a null TitleData becomes nullopt, an empty UserData object
// becomes a present but empty map, and the unknown key "Future" is skipped without failing the
// decode.
TEST(PlayFabJson, NullsAreAbsentAndUnknownFieldsIgnored) {
    const auto info = Decoded<GetPlayerCombinedInfoResult>(
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A","Future":{"x":1},
            "InfoResultPayload":{"TitleData":null,"UserData":{},"PlayerProfile":{"DisplayName":null,
            "Locations":[{"CountryCode":"TR","ContinentCode":"AS","Latitude":null}]}}}})");
    ASSERT_TRUE(info.InfoResultPayload);
    EXPECT_FALSE(info.InfoResultPayload->TitleData.has_value());
    ASSERT_TRUE(info.InfoResultPayload->UserData.has_value());
    EXPECT_TRUE(info.InfoResultPayload->UserData->empty());
    // A null string reads back as empty text, whereas the null Latitude below stays
    // distinguishable as nullopt.
    EXPECT_EQ(info.InfoResultPayload->PlayerProfile->DisplayName, "");
    EXPECT_EQ(info.InfoResultPayload->PlayerProfile->Locations->at(0).CountryCode, "TR");
    EXPECT_FALSE(info.InfoResultPayload->PlayerProfile->Locations->at(0).Latitude.has_value());
}

TEST(PlayFabJson, BadAnswersBecomeErrors) {
    struct Case {
        std::string body;
        int httpStatus;
        // Expected HttpCode. The code in the body wins over httpStatus: the first case arrives
        // with 200 but reports 400. Without a readable body the transport status is used, as with
        // 502.
        int code;
        const char* name;
        const char* messagePart;
    };
    // An error can carry HttpCode 200, as for the empty body, so callers must go by the return
    // value of DecodeResponse. The deep case closes all its brackets, so it is refused for its
    // depth and not for broken syntax.
    const Case cases[] = {
        {R"({"code":400,"status":"BadRequest","error":"NameNotAvailable","errorCode":1058,"errorMessage":"Name not available"})",
         200, 400, "NameNotAvailable", "Name not available"},
        {R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,"errorMessage":"no"})",
         401, 401, "NotAuthenticated", "no"},
        {"<html>502 Bad Gateway</html>", 502, 502, "UnknownError", "not a JSON object"},
        {"", 200, 200, "UnknownError", "not a JSON object"},
        {R"([1,2])", 200, 200, "UnknownError", "not a JSON object"},
        // Nested past any answer of the service: refused before anything recurses over it.
        {R"({"code":200,"data":{"DisplayName":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         200, 200, "UnknownError", "nested deeper"},
        {R"({"code":200,"data":{"DisplayName":5}})", 200, 200, "UnknownError",
         "data.DisplayName: must be a string"},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters because the nested case is over 200,000 characters long.
        SCOPED_TRACE(c.body.substr(0, 80));
        UpdateUserTitleDisplayNameResult result;
        PlayFabError error;
        ASSERT_FALSE(DecodeResponse(c.body, c.httpStatus, result, error));
        EXPECT_EQ(error.HttpCode, c.code);
        EXPECT_EQ(error.ErrorName, c.name);
        EXPECT_NE(error.ErrorMessage.find(c.messagePart), std::string::npos) << error.ErrorMessage;
    }
    // The error path names the zero-based element: the first entry passes and the quoted "2" in
    // the second gives index 1. Numbers in quotes are not converted.
    GetLeaderboardResult board;
    PlayFabError error;
    EXPECT_FALSE(DecodeResponse(R"({"code":200,"data":{"Leaderboard":[{"Position":1},{"Position":"2"}]}})",
                                200, board, error));
    EXPECT_NE(error.ErrorMessage.find("data.Leaderboard[1].Position"), std::string::npos)
        << error.ErrorMessage;
    // Only the error matters here, so the return value is ignored and board is reused as a
    // throwaway target.
    PlayFabError details;
    DecodeResponse(
        R"({"code":400,"error":"InvalidParams","errorCode":1000,"errorDetails":{"DisplayName":["too short"]}})",
        400, board, details);
    EXPECT_EQ(details.ErrorDetails.at("DisplayName").at(0), "too short");
    EXPECT_TRUE(details.Is(PlayFabErrorCode::InvalidParams));
}

// Keys come out in alphabetical order whatever the order of assignment. StartPosition is written
// as 0 although the test never sets it, so a plain number counts as set.
TEST(PlayFabJson, RequestsLeaveUnsetFieldsOut) {
    GetLeaderboardRequest top;
    top.StatisticName = "League";
    top.MaxResultsCount = 50;
    EXPECT_EQ(EncodeRequest(top), R"({"MaxResultsCount":50,"StartPosition":0,"StatisticName":"League"})");
    UpdateUserDataRequest data;
    // Inside the Data map nullopt must be sent as an explicit null, and an empty string stays an
    // empty string; neither may be dropped like an unset field.
    data.Data = {{"Missions", ""}, {"Gone", std::nullopt}};
    data.Permission = UserDataPermission::Public;
    EXPECT_EQ(EncodeRequest(data), R"({"Data":{"Gone":null,"Missions":""},"Permission":"Public"})");
    UpdatePlayerStatisticsRequest stats;
    // Here nullopt leaves the member out, unlike in the Data map, while a Value of 0 is still
    // sent.
    stats.Statistics = {{"League", 0, std::nullopt}};
    EXPECT_EQ(EncodeRequest(stats), R"({"Statistics":[{"StatisticName":"League","Value":0}]})");
}

TEST(PlayFabJson, ServerFunctionsCarryTheirOwnJson) {
    ExecuteCloudScriptRequest call;
    call.FunctionName = "StartRankedRound";
    // Holds JSON text that is spliced in as an object, not quoted as a string. When empty, the
    // whole key is left out.
    call.FunctionParameter = R"({"Mode":"daily"})";
    EXPECT_EQ(EncodeRequest(call), R"({"FunctionName":"StartRankedRound","FunctionParameter":{"Mode":"daily"}})");
    call.FunctionParameter.clear();
    EXPECT_EQ(EncodeRequest(call), R"({"FunctionName":"StartRankedRound"})");

    const auto answered = Decoded<ExecuteCloudScriptResult>(
        R"({"code":200,"status":"OK","data":{"FunctionName":"GetDailyRun","FunctionResult":{"Day":"2026-12-31"}}})");
    EXPECT_EQ(answered.FunctionResult, R"({"Day":"2026-12-31"})");
    EXPECT_EQ(answered.ErrorName, "");
    // A failed function still arrives in a successful response, so Decoded passes and ErrorName is
    // what tells the two apart.
    const auto missing = Decoded<ExecuteCloudScriptResult>(
        R"({"code":200,"status":"OK","data":{"FunctionName":"Nope","Error":{"Error":"CloudScriptNotFound","Message":"No function named Nope was found to execute"}}})");
    EXPECT_EQ(missing.FunctionResult, "");
    EXPECT_EQ(missing.ErrorName, "CloudScriptNotFound");
}

TEST(PlayFabTime, ParsesTheWireForms) {
    struct Case {
        const char* text;
        const char* formatted;  // nullptr: refused
    };
    // Fractions of up to seven digits are accepted and come out as milliseconds: .37 becomes .370.
    // Eight digits, or a dot with none, are refused, as are a missing Z, a numeric offset and a
    // day that isn't in the calendar. Years 1 and 9999 lie outside what a 64-bit nanosecond count
    // from 1970 can hold.
    const Case cases[] = {
        {"2014-04-07T09:04:28Z", "2014-04-07T09:04:28.000Z"},
        {"2014-04-07T09:04:28.37Z", "2014-04-07T09:04:28.370Z"},
        {"2014-04-07T09:04:28.1234567Z", "2014-04-07T09:04:28.123Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},
        {"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z"},
        {"2014-04-07T09:04:28.12345678Z", nullptr},
        {"2014-04-07T09:04:28.Z", nullptr},
        {"2014-04-07T09:04:28", nullptr},
        {"2014-04-07 09:04:28Z", nullptr},
        {"2014-02-30T09:04:28Z", nullptr},
        {"2014-04-07T09:04:28+01:00", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto time = ParseDateTime(c.text);
        if (c.formatted) {
            ASSERT_TRUE(time);
            EXPECT_EQ(FormatDateTime(*time), c.formatted);
        } else {
            EXPECT_FALSE(time);
        }
    }
}

}  // namespace
}  // namespace nuxa::playfab
