/*
 * Sends account requests through Call and checks the JSON envelope that comes back: code, error,
 * errorCode and data. Where a refusal must leave nothing behind, the test reads the store directly
 * instead of relying on the answer. Changes to options take effect with the next Start, which also
 * serves as a restart on the same database. Tests that alter the database themselves release api
 * and store first, make their change, and then start or open the store again.
 */
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "server/BackendFixture.h"
#include "server/Database.h"

namespace nuxa::server::testing {
namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error,
// so callers have to check for that where it matters.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NUXA_SOURCE_DIR) + "/tests/fixtures/client-api/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccountApi : public BackendFixture {};

// Signs in twice with one custom id. The first call creates the account, the second returns the
// same PlayFabId with a different ticket.
TEST_F(AccountApi, LoginCreatesTheAccountThenFindsIt) {
    json first = Call("LoginWithCustomID",
                      json{{"TitleId", kTitle}, {"CustomId", "device-1"}, {"CreateAccount", true}});
    // Stops here on a refusal, because a refused login has no data to look into.
    ASSERT_EQ(first["code"], 200) << first.dump();
    const json& created = first["data"];
    EXPECT_TRUE(created["NewlyCreated"].get<bool>());
    // A new account has no earlier login, which is shown as the first instant of year 1 and not as
    // null or a missing field. The second login below must show a real time instead.
    EXPECT_EQ(created["LastLoginTime"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(created["PlayFabId"].get<std::string>().size(), 16u);
    EXPECT_EQ(created["EntityToken"]["Entity"]["Type"], "title_player_account");
    EXPECT_FALSE(created["EntityToken"]["EntityToken"].get<std::string>().empty());

    // CreateAccount left out (null) on a known id still signs in.
    json again = Call("LoginWithCustomID",
                      R"({"TitleId":"NX7Q2","CustomId":"device-1","CreateAccount":null,"Extra":1})");
    ASSERT_EQ(again["code"], 200) << again.dump();
    EXPECT_FALSE(again["data"]["NewlyCreated"].get<bool>());
    EXPECT_EQ(again["data"]["PlayFabId"], created["PlayFabId"]);
    EXPECT_NE(again["data"]["SessionTicket"], created["SessionTicket"]);
    EXPECT_NE(again["data"]["LastLoginTime"], "0001-01-01T00:00:00Z");

    // Both tickets stay valid, like separate devices signed in to one account.
    EXPECT_EQ(Call("GetTime", "{}", created["SessionTicket"].get<std::string>())["code"], 200);
    EXPECT_EQ(Call("GetTime", "{}", again["data"]["SessionTicket"].get<std::string>())["code"], 200);
}

TEST_F(AccountApi, LoginRefusals) {
    struct Case {
        const char* body;
        const char* error;
    };
    // An unknown id is AccountNotFound unless CreateAccount is true; leaving it out counts as
    // false. Missing, empty or wrongly typed fields are InvalidParams, and a title other than the
    // server's has an error of its own.
    const Case cases[] = {
        {R"({"TitleId":"NX7Q2","CustomId":"nobody"})", "AccountNotFound"},
        {R"({"TitleId":"NX7Q2","CustomId":"nobody","CreateAccount":false})", "AccountNotFound"},
        {R"({"TitleId":"OTHER","CustomId":"x","CreateAccount":true})", "InvalidTitleId"},
        {R"({"CustomId":"x","CreateAccount":true})", "InvalidParams"},
        {R"({"TitleId":"NX7Q2","CreateAccount":true})", "InvalidParams"},
        {R"({"TitleId":"NX7Q2","CustomId":"","CreateAccount":true})", "InvalidParams"},
        {R"({"TitleId":"NX7Q2","CustomId":7,"CreateAccount":true})", "InvalidParams"},
        {R"({"TitleId":"NX7Q2","CustomId":"x","CreateAccount":"yes"})", "InvalidParams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        json answer = Call("LoginWithCustomID", c.body);
        EXPECT_EQ(answer["error"], c.error);
        EXPECT_FALSE(answer.contains("data"));
    }
    // The id x appeared in several refused logins above that asked for creation. Asking for it
    // without CreateAccount shows whether one of them made the account after all.
    EXPECT_EQ(Call("LoginWithCustomID", R"({"TitleId":"NX7Q2","CustomId":"x"})")["error"], "AccountNotFound")
        << "a refused login must not have created the account";
}

TEST_F(AccountApi, EveryOperationButLoginNeedsALiveTicket) {
    // Signed in before the lifetime changes, so this ticket keeps the lifetime it was issued with
    // and must still work at the end of the test.
    const Player player = Login("device-1");
    options.ticketLifetime = std::chrono::milliseconds(0);
    Start();
    // With a lifetime of zero this ticket is already over when it is first used.
    const Player expired = Login("device-2");
    const char* operations[] = {"GetTime",
                                "GetPlayerCombinedInfo",
                                "UpdateUserData",
                                "UpdateUserTitleDisplayName",
                                "GetPlayerStatistics",
                                "UpdatePlayerStatistics",
                                "GetLeaderboard",
                                "GetLeaderboardAroundPlayer",
                                "GetFriendLeaderboard"};
    // No ticket, a made-up one, a real one with one character added, an account id in place of a
    // ticket, and an expired one. All five have to get the same answer, so a caller cannot tell
    // them apart.
    const std::string tickets[] = {"", "garbage", player.ticket + "x", player.playFabId, expired.ticket};
    for (const char* operation : operations) {
        for (const auto& ticket : tickets) {
            SCOPED_TRACE(std::string(operation) + " with '" + ticket + "'");
            // One body serves all nine operations, though it lacks fields that some of them need.
            // The answer is still 401 and not InvalidParams, so the ticket has to be checked
            // before the body.
            json answer = Call(operation, R"({"Data":{"k":"v"},"DisplayName":"Someone"})", ticket);
            EXPECT_EQ(last.httpStatus, 401);
            EXPECT_EQ(answer["code"], 401);
            EXPECT_EQ(answer["status"], "Unauthorized");
            EXPECT_EQ(answer["error"], "NotAuthenticated");
            EXPECT_EQ(answer["errorCode"], 1074);
        }
    }
    EXPECT_EQ(Call("GetTime", "{}", player.ticket)["code"], 200);
}

TEST_F(AccountApi, CombinedInfoCarriesTitleDataUserDataProfileAndStatistics) {
    // A fixed location makes the country and continent in the profile independent of the address
    // the test runs from.
    options.locate = [](const std::string&) { return Location{"TR", "AS", "Izmir", 38.4, 27.1}; };
    Start();
    const Player player = Login("device-1");
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Nova"}}, player.ticket)["code"], 200);
    ASSERT_EQ(Call("UpdateUserData",
                   json{{"Data", {{"Missions", "S1_T+"}, {"Levels", "DDA"}}}, {"Permission", "Public"}},
                   player.ticket)["code"],
              200);
    // No Permission is given, so this key has to come out as Private. It is the one the other
    // player must not see further down.
    ASSERT_EQ(Call("UpdateUserData", json{{"Data", {{"Secret", "s"}}}}, player.ticket)["code"], 200);
    PostStatistic(player, "League", 125);

    // The game's request: everything but the character list, display name, locations, avatar.
    const json request = json::parse(R"({"PlayFabId":null,"InfoRequestParameters":{
        "GetUserAccountInfo":true,"GetUserInventory":true,"GetUserVirtualCurrency":true,"GetUserData":true,
        "GetUserReadOnlyData":true,"GetCharacterInventories":true,"GetCharacterList":false,"GetTitleData":true,
        "GetPlayerStatistics":true,"GetPlayerProfile":true,"UserDataKeys":null,
        "ProfileConstraints":{"ShowAvatarUrl":true,"ShowLocations":true,"ShowDisplayName":true,"ShowTags":false}}})");
    json answer = Call("GetPlayerCombinedInfo", request, player.ticket);
    ASSERT_EQ(answer["code"], 200) << answer.dump();
    const json& payload = answer["data"]["InfoResultPayload"];
    EXPECT_EQ(answer["data"]["PlayFabId"], player.playFabId);
    EXPECT_EQ(payload["TitleData"], json(options.titleData));
    EXPECT_EQ(payload["UserData"]["Missions"]["Value"], "S1_T+");
    EXPECT_EQ(payload["UserData"]["Missions"]["Permission"], "Public");
    EXPECT_EQ(payload["UserData"]["Secret"]["Permission"], "Private");
    EXPECT_TRUE(payload["UserData"]["Levels"]["LastUpdated"].get<std::string>().ends_with("Z"));
    // The version counts writing calls and not keys: the first call stored two keys and the second
    // one more, which makes 2.
    EXPECT_EQ(payload["UserDataVersion"], 2);
    EXPECT_EQ(payload["PlayerProfile"]["DisplayName"], "Nova");
    EXPECT_EQ(payload["PlayerProfile"]["PlayerId"], player.playFabId);
    EXPECT_EQ(payload["PlayerProfile"]["Locations"][0]["CountryCode"], "TR");
    EXPECT_EQ(payload["PlayerProfile"]["Locations"][0]["ContinentCode"], "AS");
    EXPECT_EQ(payload["PlayerStatistics"],
              json::parse(R"([{"StatisticName":"League","Value":125,"Version":0}])"));
    EXPECT_EQ(payload["AccountInfo"]["PlayFabId"], player.playFabId);
    EXPECT_EQ(payload["AccountInfo"]["TitleInfo"]["DisplayName"], "Nova");
    EXPECT_EQ(payload["AccountInfo"]["CustomIdInfo"]["CustomId"], "device-1");
    // Parts that were asked for are present even for a player who owns nothing, while a part
    // switched off in the request is left out entirely.
    EXPECT_TRUE(payload.contains("UserInventory"));
    EXPECT_FALSE(payload.contains("CharacterList"));

    // Filters, and another player's view: public keys only, no account details.
    const Player other = Login("device-2");
    json filtered = Call("GetPlayerCombinedInfo",
                         json{{"PlayFabId", player.playFabId},
                              {"InfoRequestParameters",
                               {{"GetUserData", true},
                                {"GetUserAccountInfo", true},
                                {"GetTitleData", true},
                                {"TitleDataKeys", {"Version"}}}}},
                         other.ticket);
    ASSERT_EQ(filtered["code"], 200) << filtered.dump();
    const json& seen = filtered["data"]["InfoResultPayload"];
    EXPECT_TRUE(seen["UserData"].contains("Missions"));
    EXPECT_FALSE(seen["UserData"].contains("Secret"));
    // The account details were requested, but they belong to someone else. They are left out
    // silently and the call as a whole still succeeds.
    EXPECT_FALSE(seen.contains("AccountInfo"));
    // TitleDataKeys cuts the title data down to the named keys, so the comparison is with the
    // complete object.
    EXPECT_EQ(seen["TitleData"], json({{"Version", "1.0_1.1"}}));
    EXPECT_FALSE(seen.contains("PlayerProfile"));
}

TEST_F(AccountApi, CombinedInfoRefusals) {
    const Player player = Login("device-1");
    // InfoRequestParameters is required: an empty object as the whole body is refused, while an
    // empty object as its value gets past this check in the last call of this test.
    EXPECT_EQ(Call("GetPlayerCombinedInfo", "{}", player.ticket)["error"], "InvalidParams");
    // Details are keyed by the dotted path of the field, with a list of messages under each path;
    // one wrong value gives a list of one.
    EXPECT_EQ(Call("GetPlayerCombinedInfo", json{{"InfoRequestParameters", {{"GetUserData", "yes"}}}},
                   player.ticket)["errorDetails"]["InfoRequestParameters.GetUserData"]
                  .size(),
              1u);
    // Asking for a profile field the title does not hand out is an error with its own code, not a
    // field silently dropped. The game's own request sets ShowTags to false.
    EXPECT_EQ(Call("GetPlayerCombinedInfo",
                   json{{"InfoRequestParameters",
                         {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowTags", true}}}}}},
                   player.ticket)["errorCode"],
              1303);
    // The id has the usual 16 characters, so the answer is about the missing account and not about
    // the format.
    EXPECT_EQ(Call("GetPlayerCombinedInfo",
                   json{{"PlayFabId", "0000000000000000"}, {"InfoRequestParameters", json::object()}},
                   player.ticket)["error"],
              "AccountNotFound");
}

TEST_F(AccountApi, DisplayNameRules) {
    const Player player = Login("device-1");
    const Player other = Login("device-2");
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Taken"}}, other.ticket)["code"], 200);
    struct Case {
        std::string name;
        const char* error;  // nullptr: accepted
    };
    // The cases run in order on one player, and each accepted name replaces the one before. That
    // is why Guest_1a2b3 can follow itself: by then it is the player's own name. Length is counted
    // in characters, from 3 to 25, and not in bytes.
    const Case cases[] = {
        {"ab", "InvalidParams"},
        {"abc", nullptr},
        {std::string(25, 'n'), nullptr},
        {std::string(26, 'n'), "InvalidParams"},
        {"\xC3\xA4\xC3\xB6", "InvalidParams"},  // two letters, four bytes
        {"\xC3\xA4\xC3\xB6\xC3\xBC", nullptr},  // three letters
        {"ab\xFF", "InvalidParams"},            // not UTF-8
        {"Taken", "NameNotAvailable"},
        {"taken", "NameNotAvailable"},      // uniqueness ignores case
        {"  Taken  ", "NameNotAvailable"},  // and surrounding space
        {"   ", "InvalidParams"},
        {"\xC2\xA0 \xC2\xA0", "InvalidParams"},  // no-break spaces are space too
        {"No\tva", "InvalidParams"},
        {std::string("No\0va", 5), "InvalidParams"},
        {"Nova\x7F", "InvalidParams"},
        {"Nova\xC2\x85", "InvalidParams"},  // a C1 control character
        {"Guest_1a2b3", nullptr},
        {"Guest_1a2b3", nullptr},  // renaming to one's own name
        {"guest_1A2B3", nullptr},  // or to another spelling of it
        {"\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written by hand: the JSON library would refuse to write the invalid UTF-8 case.
        std::string escaped;
        // JSON allows no raw control characters inside a string, so bytes below 0x20 are written
        // as escapes and the rest go out unchanged. An escape takes six characters and the
        // terminator, which fits the buffer of eight.
        for (char ch : c.name) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(ch));
            // The cast to unsigned matters: where char is signed, a byte such as 0xC3 is negative,
            // would count as below 0x20, and would break the UTF-8 sequences apart.
            escaped += static_cast<unsigned char>(ch) < 0x20 ? std::string(code) : std::string(1, ch);
        }
        json answer =
            Call("UpdateUserTitleDisplayName", "{\"DisplayName\":\"" + escaped + "\"}", player.ticket);
        if (c.error) {
            EXPECT_EQ(answer["error"], c.error) << answer.dump();
        } else {
            EXPECT_EQ(answer["data"]["DisplayName"].get<std::string>(), c.name) << answer.dump();
        }
    }
    // Stored without the surrounding space; the other spellings stay taken.
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "  Nova Star "}},
                   player.ticket)["data"]["DisplayName"],
              "Nova Star");
    // Reads the name back from the store, since the answer alone would not prove that the trimmed
    // form was saved.
    EXPECT_EQ(store->LoadPlayer(store->FindPlayer(player.playFabId)->id)->displayName, "Nova Star");
    const Player third = Login("device-3");
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "NOVA STAR"}}, third.ticket)["error"],
              "NameNotAvailable");
    // The same Cyrillic name as in the last accepted case, with its case changed. It is free
    // because the rename to Nova Star released it, and a name is released in all its spellings at
    // once.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "\xD0\xBD\xD0\x9E\xD0\x92\xD0\xB0"}},
                   third.ticket)["code"],
              200)
        << "the Cyrillic name was given up by the rename";
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Guest_1a2b3"}}, player.ticket)["code"],
              200);
    // Tries a name that another player holds. The refusal has to leave the current name in place,
    // which the store confirms at the end.
    json taken = Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Taken"}}, player.ticket);
    EXPECT_EQ(taken["errorCode"], 1058);
    EXPECT_EQ(taken["code"], 400);
    EXPECT_EQ(store->LoadPlayer(store->FindPlayer(player.playFabId)->id)->displayName, "Guest_1a2b3");
}

// Two accounts hold Nova and its accented form, and a third without a name tries variants of both.
// Names are compared after normalising and case folding, so forms that differ only in encoding or
// width collide.
TEST_F(AccountApi, LookAlikeNamesAreRefusedOrTaken) {
    const Player nova = Login("device-1");
    const Player accent = Login("device-2");
    const Player player = Login("device-3");
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Nova"}}, nova.ticket)["code"], 200);
    // Typed decomposed (a and a combining acute), stored composed.
    json composed = Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Nova\u0301"}}, accent.ticket);
    EXPECT_EQ(composed["data"]["DisplayName"], "Nov\u00E1") << composed.dump();
    struct Case {
        const char* name;
        const char* error;
    };
    // Names with invisible or direction-changing characters are refused for the characters
    // themselves, as InvalidParams. Names made of visible characters that reduce to Nova or to its
    // accented form are well formed, and fail because the name is held.
    const Case cases[] = {
        {"No\u200Bva", "InvalidParams"},                   // zero-width space
        {"Nova\u200D", "InvalidParams"},                   // zero-width joiner
        {"Nova\u200C", "InvalidParams"},                   // zero-width non-joiner
        {"\u200FNova", "InvalidParams"},                   // right-to-left mark
        {"\u200ENova", "InvalidParams"},                   // left-to-right mark
        {"\u061CNova", "InvalidParams"},                   // Arabic letter mark
        {"\uFEFFNova", "InvalidParams"},                   // byte order mark
        {"\u202EavoN", "InvalidParams"},                   // right-to-left override: shows as "Nova"
        {"\u202ANova\u202C", "InvalidParams"},             // embedding and its end
        {"\u2066Nova\u2069", "InvalidParams"},             // isolate and its end
        {"N\u00ADova", "InvalidParams"},                   // soft hyphen
        {"No\u2060va", "InvalidParams"},                   // word joiner
        {"Nov\u034Fa", "InvalidParams"},                   // combining grapheme joiner
        {"Nova\uFE0F", "InvalidParams"},                   // variation selector
        {"Nov\u3164a", "InvalidParams"},                   // Hangul filler, a letter that shows nothing
        {"Nova\U000E0041", "InvalidParams"},               // tag character
        {"Nova\u180E", "InvalidParams"},                   // Mongolian vowel separator
        {"No\u2028va", "InvalidParams"},                   // line separator
        {"No\u2029va", "InvalidParams"},                   // paragraph separator
        {"Nova\u0085", "InvalidParams"},                   // next line, a control
        {"\uFF2E\uFF4F\uFF56\uFF41", "NameNotAvailable"},  // fullwidth
        {"\uFF2E\uFF2F\uFF36\uFF21", "NameNotAvailable"},  // fullwidth capitals
        {"\u2115ova", "NameNotAvailable"},                 // double-struck N
        {"\U0001D40D\U0001D428\U0001D42F\U0001D41A", "NameNotAvailable"},  // mathematical bold
        {"N\u1D3Cva", "NameNotAvailable"},                                 // modifier letter capital O
        {"Nov\u00AA", "NameNotAvailable"},                                 // feminine ordinal a
        {"Nov\u00E1", "NameNotAvailable"},   // composed, against the decomposed holder
        {"NOVA\u0301", "NameNotAvailable"},  // decomposed capitals
    };
    for (const auto& c : cases) {
        // The escaped form is used in the trace because many of these characters show nothing when
        // printed.
        SCOPED_TRACE(EscapedName(c.name));
        json answer = Call("UpdateUserTitleDisplayName", json{{"DisplayName", c.name}}, player.ticket);
        EXPECT_EQ(answer["error"], c.error) << answer.dump();
        // This player has no name at the start, so a refused attempt that stored something would
        // show up here.
        EXPECT_FALSE(store->FindPlayer(player.playFabId)->displayName);
    }
    // Lookup reduces its argument in the same way as renaming does, so a fullwidth spelling finds
    // the plain holder.
    EXPECT_EQ(store->FindPlayerByDisplayName("\uFF2E\uFF4F\uFF56\uFF41")->playFabId, nova.playFabId);
    EXPECT_EQ(store->FindPlayerByDisplayName("NOVA\u0301")->playFabId, accent.playFabId);
    // Accents, other scripts and compatibility forms that are not another name stay apart.
    const std::pair<const char*, const char*> accepted[] = {{"Novä", "Novä"},
                                                            {"Нова", "Нова"},
                                                            {"NovaⅣ", "NovaIV"},  // Roman numeral four
                                                            {"No va", "No va"}};
    for (const auto& [name, stored] : accepted) {
        SCOPED_TRACE(EscapedName(name));
        json answer = Call("UpdateUserTitleDisplayName", json{{"DisplayName", name}}, player.ticket);
        EXPECT_EQ(answer["data"]["DisplayName"], stored) << answer.dump();
    }
}

// Rebuilds a database as the earlier name rules left it, then starts the service on it. Names that
// now read alike keep their accounts and their spelling, while the reduced name belongs to the
// oldest account.
TEST_F(AccountApi, LookAlikeNamesStoredBeforeTheRulesKeepTheirAccounts) {
    struct Holder {
        const char* customId;
        const char* name;
        const char* oldKey;  // the key the previous rules made (case folded, nothing normalised)
        Player player;
    };
    // The order is significant: accounts are created in this order, so the first row is the oldest
    // holder of Nova.
    Holder holders[] = {
        {"device-1", "Nova", "nova", {}},
        {"device-2", "\uFF2E\uFF4F\uFF56\uFF41", "\uFF4E\uFF4F\uFF56\uFF41", {}},  // fullwidth
        {"device-3", "No\u200Bva", "no\u200Bva", {}},                              // zero-width space
        {"device-4", "Nova\u0301", "nova\u0301", {}},                              // decomposed
        {"device-5", "Star", "star", {}},
    };
    std::string sql;
    for (auto& h : holders) {
        h.player = Login(h.customId);
        // Writes name and key with SQL, because the service would refuse several of these names.
        // The texts are pasted between single quotes, so a name added here must not contain one.
        sql += std::string("UPDATE players SET display_name = '") + h.name + "', display_name_key = '" +
               h.oldKey + "' WHERE custom_id = '" + h.customId + "';";
    }
    const Player& nova = holders[0].player;
    const Player& wide = holders[1].player;
    // The service and its store are released before the database is changed beneath them.
    api.reset();
    store.reset();
    if (database->OnPostgres()) {
        // Dropping the later tables together with lowering the version makes the database look
        // old, so the next start upgrades it. Lowering the version alone would leave tables that
        // the upgrade is about to create.
        database->Exec(sql + "DROP TABLE server_secrets; DROP TABLE ranked_rounds; UPDATE nuxa_schema SET version = 1;");
    } else {
        std::string error;
        auto db = Database::Open(dir / "backend.sqlite", error);
        ASSERT_TRUE(db) << error;
        db->Exec(sql + "DROP TABLE server_secrets; DROP TABLE ranked_rounds; PRAGMA user_version=2;");
    }
    // Has to exist before Start, because the lines about clashing names are logged during the
    // upgrade.
    LogCapture log;
    Start();
    for (const auto& h : holders) {
        SCOPED_TRACE(EscapedName(h.name));
        EXPECT_EQ(store->FindPlayer(h.player.playFabId)->displayName, h.name)
            << "names are kept as they were";
        EXPECT_EQ(Login(h.customId).playFabId, h.player.playFabId);
    }
    EXPECT_EQ(store->FindPlayerByDisplayName("nova")->playFabId, nova.playFabId) << "the oldest holds it";
    // Found through the composed spelling although the name is stored decomposed, so the upgrade
    // rebuilt the key and did not keep the old one.
    EXPECT_EQ(store->FindPlayerByDisplayName("Nov\u00E1")->playFabId, holders[3].player.playFabId);
    EXPECT_EQ(store->FindPlayerByDisplayName("STAR")->playFabId, holders[4].player.playFabId);
    // Two holders read as Nova, the fullwidth one and the one with the zero-width space. The
    // accented name reduces to something else and Star clashes with nobody, so neither adds a
    // line.
    EXPECT_EQ(log.Count("reads as \"Nova\" of the older player " + nova.playFabId), 2u);
    EXPECT_TRUE(log.Contains(wide.playFabId));
    // The log shows the invisible character as an escape, which makes the two names
    // distinguishable for whoever reads it.
    EXPECT_TRUE(log.Contains("No\\u{200B}va"));
    const Player newcomer = Login("device-6");
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "NOVA"}}, newcomer.ticket)["error"],
              "NameNotAvailable");
    // The later holders may still rename to a name of their own.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Wide"}}, wide.ticket)["code"], 200);
}

TEST_F(AccountApi, UserDataMergesDeletesAndKeepsEmptyValues) {
    const Player player = Login("device-1");
    // Fetches the data anew on each call and reduces every record to its value, so comparisons
    // ignore permissions and update times.
    auto data = [&] {
        json answer = Call("GetPlayerCombinedInfo", json{{"InfoRequestParameters", {{"GetUserData", true}}}},
                           player.ticket);
        json values = json::object();
        for (auto& [key, record] : answer["data"]["InfoResultPayload"]["UserData"].items())
            values[key] = record["Value"];
        return values;
    };
    EXPECT_EQ(Call("UpdateUserData", json{{"Data", {{"a", "1"}, {"b", "2"}, {"c", "3"}}}},
                   player.ticket)["data"]["DataVersion"],
              1);
    // Four rules in one call: the key " a " is trimmed and replaces a, a null value deletes b,
    // KeysToRemove deletes c, and a null Permission counts as not given. The version still rises
    // by one only, from 1 to 2.
    EXPECT_EQ(
        Call("UpdateUserData", R"({"Data":{" a ":"one","b":null},"KeysToRemove":["c"],"Permission":null})",
             player.ticket)["data"]["DataVersion"],
        2);
    EXPECT_EQ(data(), json({{"a", "one"}}));
    // A withdrawal blanks the progress with empty values; they are kept, not deleted.
    ASSERT_EQ(
        Call("UpdateUserData", json{{"Data", {{"Missions", ""}, {"Levels", ""}}}, {"Permission", "Public"}},
             player.ticket)["code"],
        200);
    EXPECT_EQ(data(), json({{"a", "one"}, {"Missions", ""}, {"Levels", ""}}));
}

TEST_F(AccountApi, BadUserDataWritesNothing) {
    const Player player = Login("device-1");
    ASSERT_EQ(Call("UpdateUserData", json{{"Data", {{"keep", "v"}}}}, player.ticket)["code"], 200);
    // One key more than the ten that a single call may carry.
    json eleven = json::object();
    for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";
    // Most bodies pair the bad part with a valid change to keep, or would overwrite it. If a call
    // were applied piece by piece, the value of keep would show it afterwards.
    const std::string bodies[] = {
        json{{"Data", eleven}}.dump(),
        json{{"Data", {{"big", std::string(300'001, 'x')}, {"keep", "changed"}}}}.dump(),
        json{{"Data", {{"!system", "v"}, {"keep", "changed"}}}}.dump(),
        json{{"Data", {{std::string(257, 'k'), "v"}}}}.dump(),
        json{{"Data", {{"   ", "v"}}}}.dump(),
        json{{"Data", {{"keep", 5}}}}.dump(),
        json{{"Data", "keep"}}.dump(),
        json{{"Data", {{"keep", "changed"}}}, {"Permission", "Everyone"}}.dump(),
        json{{"Data", {{"keep", "changed"}}}, {"KeysToRemove", "keep"}}.dump(),
        R"({"Data":{"keep":"changed"})",
        R"(["Data"])",
        "",
    };
    for (const auto& body : bodies) {
        // Shortened because one body holds more than 300,000 characters.
        SCOPED_TRACE(body.substr(0, 80));
        // An empty body is sent as the JSON word null, which is valid JSON but not an object.
        json answer = Call("UpdateUserData", body.empty() ? std::string("null") : body, player.ticket);
        EXPECT_EQ(answer["error"], "InvalidParams");
        EXPECT_EQ(answer["code"], 400);
    }
    const auto items = store->ReadUserData(store->FindPlayer(player.playFabId)->id, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value, "v");
    // The version is still 1 from the first write, so refused calls do not count as changes
    // either.
    EXPECT_EQ(store->FindPlayer(player.playFabId)->dataVersion, 1u);
    // Ten keys with the largest value allowed are fine.
    json ten = json::object();
    // Only the first value has the full 300,000 characters; the others have one, which keeps the
    // player's total under its own cap.
    for (int i = 0; i < 10; ++i) ten["k" + std::to_string(i)] = std::string(i == 0 ? 300'000 : 1, 'x');
    EXPECT_EQ(Call("UpdateUserData", json{{"Data", ten}}, player.ticket)["code"], 200);
}

TEST_F(AccountApi, UserDataHasATotalCapAndAWriteRate) {
    const Player player = Login("device-1");
    const std::string value(300'000, 'x');
    // Three full values fit under the cap (900,000 bytes and the keys); a fourth does not, and
    // its call is refused whole.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(
            Call("UpdateUserData", json{{"Data", {{"k" + std::to_string(i), value}}}}, player.ticket)["code"],
            200);
    }
    // The small key would fit by itself. It is refused with the large one, and the store still
    // holds three entries.
    json over = Call("UpdateUserData", json{{"Data", {{"more", value}, {"small", "v"}}}}, player.ticket);
    EXPECT_EQ(over["error"], "TotalDataSizeExceeded");
    EXPECT_EQ(over["errorCode"], 1186);
    EXPECT_EQ(store->ReadUserData(store->FindPlayer(player.playFabId)->id, false).size(), 3u);
    // Replacing a value by a smaller one and removing keys still works at the cap.
    EXPECT_EQ(Call("UpdateUserData", json{{"Data", {{"k0", "short"}}}, {"KeysToRemove", {"k1"}}},
                   player.ticket)["code"],
              200);

    // The service's rate, as nuxa-backend sets it: a burst of 10 writes, then one every 1.5 s.
    // The clock stands still, so a slow machine refills nothing between the writes.
    const auto now = std::chrono::steady_clock::now();
    // The clock is a captured constant, so the server sees no time pass whatever the machine does.
    options.steadyClock = [now] { return now; };
    options.userDataWrites = ServerOptions::kServiceUserDataWrites;
    Start();
    // Signs in a second player whose allowance is untouched, so the count of ten starts from a
    // full burst.
    const Player writer = Login("device-2");
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(Call("UpdateUserData", json{{"Data", {{"n", std::to_string(i)}}}}, writer.ticket)["code"],
                  200)
            << i;
    }
    json throttled = Call("UpdateUserData", json{{"Data", {{"n", "10"}}}}, writer.ticket);
    EXPECT_EQ(throttled["code"], 429);
    EXPECT_EQ(throttled["errorCode"], 1287);
    EXPECT_EQ(last.httpStatus, 429);
    // The next write is due after 1.5 s and the wait is given in whole seconds, rounded up to 2.
    // Rounding down to 1 would send the client back too early. The reply and its body both carry
    // the number.
    EXPECT_EQ(last.retryAfterSeconds, 2);
    EXPECT_EQ(throttled["retryAfterSeconds"], 2);
    // Ten accepted writes make version 10; the throttled one did not raise it.
    EXPECT_EQ(store->FindPlayer(writer.playFabId)->dataVersion, 10u);
    EXPECT_EQ(Call("UpdateUserData", json{{"Data", {{"n", "x"}}}}, player.ticket)["code"], 200)
        << "each player has a rate of their own";
}

// The server gets two clocks that the test moves separately: the steady one decides how often a
// player may write, the wall clock dates the entries.
TEST_F(AccountApi, WriteRateIgnoresStepsOfTheWallClock) {
    int64_t wallMs = 1'700'000'000'000;
    auto steady = std::chrono::steady_clock::now();
    // Both clocks are captured by reference, so changing the local variables below moves the time
    // of the running server.
    options.wallClockMs = [&] { return wallMs; };
    options.steadyClock = [&] { return steady; };
    options.userDataWrites = ServerOptions::kServiceUserDataWrites;
    Start();
    const Player player = Login("device-1");
    const auto write = [&] { return Call("UpdateUserData", json{{"Data", {{"n", "v"}}}}, player.ticket); };
    ASSERT_EQ(write()["code"], 200);

    // The system clock steps back an hour: writes go on at the rate they had.
    wallMs -= 3'600'000;
    // One second is less than the 1.5 s a further write needs. Nine writes of the burst remain
    // after the first, so those pass and the next is refused.
    steady += std::chrono::seconds(1);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(write()["code"], 200) << i;
    EXPECT_EQ(write()["code"], 429) << "the burst is used up";
    // Another 1.5 s on the steady clock pays for one write, not for two.
    steady += std::chrono::milliseconds(1500);
    EXPECT_EQ(write()["code"], 200);

    // A step forward refills nothing.
    wallMs += 24 * 3'600'000;
    // A whole day on the wall clock has passed, but none on the steady clock, so the write is
    // still refused.
    EXPECT_EQ(write()["code"], 429);
    // Stored times still follow the wall clock.
    const auto items = store->ReadUserData(store->FindPlayer(player.playFabId)->id, false);
    ASSERT_EQ(items.size(), 1u);
    // The last accepted write came before the step forward, so its time is the wall clock less
    // those 24 hours. The refused write did not touch it.
    EXPECT_EQ(items[0].updatedMs, wallMs - 24 * 3'600'000);
}

TEST_F(AccountApi, EnvelopeErrorsForBadRequests) {
    const Player player = Login("device-1");
    // An operation name that does not exist gives 404 in the envelope and as the HTTP status, even
    // with a valid ticket.
    json unknown = Call("DeleteEverything", "{}", player.ticket);
    EXPECT_EQ(unknown["code"], 404);
    EXPECT_EQ(last.httpStatus, 404);
    // The body is one byte over the limit and consists of spaces. The answer is 413 and not a JSON
    // error, so the size is judged before the content.
    json oversize = Call("UpdateUserData", std::string(ClientApi::kMaxBodyBytes + 1, ' '), player.ticket);
    EXPECT_EQ(oversize["code"], 413);
    json malformed =
        Call("UpdateUserTitleDisplayName", std::string(R"({"DisplayName":"Nova")"), player.ticket);
    EXPECT_EQ(malformed["error"], "InvalidParams");
    // Trailing bytes after the object, including behind a NUL, are refused whole.
    for (const std::string& trailing : {std::string("\0garbage", 8), std::string(" x"), std::string("{}")}) {
        SCOPED_TRACE(trailing);
        // The object in front is valid by itself. A parser that stops at its closing brace, or at
        // a NUL, would accept the request and set the name.
        json answer =
            Call("UpdateUserTitleDisplayName", R"({"DisplayName":"Nova"})" + trailing, player.ticket);
        EXPECT_EQ(answer["error"], "InvalidParams");
    }
    json wrongType = Call("UpdateUserTitleDisplayName", json{{"DisplayName", 12345}}, player.ticket);
    // errorDetails maps a field name to a list of messages; a number is not turned into text but
    // reported as a wrong type.
    EXPECT_EQ(wrongType["errorDetails"]["DisplayName"][0], "The DisplayName field must be a string.");
    // Several of the refused requests carried the name Nova, so a name found here would mean that
    // one of them was applied.
    EXPECT_FALSE(store->FindPlayer(player.playFabId)->displayName.has_value());
}

TEST_F(AccountApi, RestartKeepsEverything) {
    const Player player = Login("device-1");
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "Nova"}}, player.ticket)["code"], 200);
    ASSERT_EQ(Call("UpdateUserData", json{{"Data", {{"Missions", "S1_T+"}}}}, player.ticket)["code"], 200);
    PostStatistic(player, "League", 42);
    const Player rival = Login("device-2");
    // The rival posts the same 42 after the player. The tie goes to whoever reached the value
    // first, and that order has to come from the database after the restart.
    PostStatistic(rival, "League", 42);

    // Starts the service again on the same database; the tickets and accounts used below were all
    // made before it.
    Start();
    EXPECT_EQ(Call("GetTime", "{}", player.ticket)["code"], 200) << "sessions survive a restart";
    const Player again = Login("device-1");
    EXPECT_EQ(again.playFabId, player.playFabId);
    json info = Call("GetPlayerCombinedInfo",
                     json{{"InfoRequestParameters", {{"GetUserData", true}, {"GetPlayerProfile", true}}}},
                     again.ticket);
    EXPECT_EQ(info["data"]["InfoResultPayload"]["UserData"]["Missions"]["Value"], "S1_T+");
    EXPECT_EQ(info["data"]["InfoResultPayload"]["PlayerProfile"]["DisplayName"], "Nova");
    json board =
        Call("GetLeaderboard", json{{"StatisticName", "League"}, {"StartPosition", 0}}, again.ticket);
    ASSERT_EQ(board["data"]["Leaderboard"].size(), 2u);
    EXPECT_EQ(board["data"]["Leaderboard"][0]["PlayFabId"], player.playFabId)
        << "the tie-break survives a restart";
    // One more point puts the rival ahead, which shows that the restored order is still a live
    // ranking and not a fixed list.
    PostStatistic(rival, "League", 43);
    EXPECT_EQ(Call("GetLeaderboard", json{{"StatisticName", "League"}, {"StartPosition", 0}},
                   again.ticket)["data"]["Leaderboard"][0]["PlayFabId"],
              rival.playFabId);
}

// Raises the schema version by one and expects the store to refuse the database with a message
// that says it is newer, instead of working on tables it does not know.
TEST_F(AccountApi, DatabaseFromANewerBuildIsRefused) {
    api.reset();
    store.reset();
    std::string error;
    if (database->OnPostgres()) {
        // PostgreSQL keeps the version in a table of its own, while SQLite keeps it in the
        // user_version field of the file.
        database->Exec("UPDATE nuxa_schema SET version = version + 1");
        EXPECT_FALSE(BackendStore::Open(database->Location(), error));
        EXPECT_NE(error.find("newer"), std::string::npos) << error;
        return;
    }
    {
        auto db = Database::Open(dir / "backend.sqlite", error);
        ASSERT_TRUE(db) << error;
        // Confirms that the fixture's file is at the current version, so that one above it really
        // is newer.
        EXPECT_EQ(db->SchemaVersion(), Database::kSchemaVersion);
        // The handle belongs to this block and closes at its end, before the store tries to open
        // the same file.
        db->Exec("PRAGMA user_version=" + std::to_string(Database::kSchemaVersion + 1));
    }
    EXPECT_FALSE(BackendStore::Open(dir / "backend.sqlite", error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_F(AccountApi, NamesThatClashIgnoringCaseSurviveTheMigration) {
    if (database->OnPostgres()) GTEST_SKIP() << "PostgreSQL databases start with case-blind names";
    // Signed in first and therefore the older account, which decides who holds the name after the
    // upgrade.
    const Player first = Login("device-1");
    const Player second = Login("device-2");
    api.reset();
    store.reset();
    std::string error;
    {
        // Back to the first schema, where only exact names were unique.
        auto db = Database::Open(dir / "backend.sqlite", error);
        ASSERT_TRUE(db) << error;
        // The index goes before the column, because SQLite does not drop a column that an index
        // still uses.
        db->Exec(
            "DROP TABLE server_secrets; DROP TABLE ranked_rounds; DROP INDEX players_by_name_key; "
            "ALTER TABLE players DROP COLUMN display_name_key; PRAGMA user_version=1");
        db->Exec("UPDATE players SET display_name = 'Nova' WHERE custom_id = 'device-1'");
        // Nova and NOVA differ as exact text, so the first schema accepts both. The clash appears
        // only once names are compared without regard to case.
        db->Exec("UPDATE players SET display_name = 'NOVA' WHERE custom_id = 'device-2'");
    }
    Start();
    EXPECT_EQ(store->FindPlayer(second.playFabId)->displayName, "NOVA") << "names are kept as they were";
    EXPECT_EQ(store->FindPlayerByDisplayName("nova")->playFabId, first.playFabId)
        << "the older account holds it";
    const Player third = Login("device-3");
    // A third spelling that neither account uses exactly. It is refused because the older account
    // holds the name in every case variant.
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", json{{"DisplayName", "nOVA"}}, third.ticket)["error"],
              "NameNotAvailable");
}

TEST_F(AccountApi, WriteAheadLogStaysBoundedUnderSteadyWrites) {
    if (database->OnPostgres()) GTEST_SKIP() << "the SQLite store's log";
    const Player player = Login("device-1");
    // Ten characters below the largest value allowed, which leaves room for the number put in
    // front: 299,990 and at most three digits stay under 300,000. The number also makes each write
    // differ from the last.
    const std::string value(299'990, 'x');
    // About 60 MB through the log, well past its limit.
    for (int i = 0; i < 200; ++i) {
        // The same key is written again and again, so the stored data stays small and the total
        // cap is not reached while the log keeps receiving full values. The service's write rate
        // would refuse these calls long before the 200th, so it is not set here.
        ASSERT_EQ(
            Call("UpdateUserData", json{{"Data", {{"k", std::to_string(i) + value}}}}, player.ticket)["code"],
            200);
    }
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const auto wal = dir / "backend.sqlite-wal";
    // One checkpoint period (and a margin for a busy machine) after the writes stop.
    for (int i = 0; i < 40 && std::filesystem::file_size(wal) > Database::kWalLimitBytes; ++i) {
        // At most 40 waits of 50 ms, two seconds in all; the loop ends as soon as the file is
        // within the limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LE(std::filesystem::file_size(wal), static_cast<uintmax_t>(Database::kWalLimitBytes));
}

// Replays stored request bodies against the service. Two of them need a small change first: the
// combined request must name an account that exists here, and the statistics request a version
// that is current.
TEST_F(AccountApi, AcceptsEveryPublishedRequestExample) {
    options.titleId = "144";  // the title of the login example
    Start();
    // Creates the account up front, so the example login below succeeds whether or not it asks for
    // creation.
    ASSERT_EQ(
        Call("LoginWithCustomID",
             json{{"TitleId", "144"}, {"CustomId", "67AB-5397-CC54-EA31"}, {"CreateAccount", true}})["code"],
        200);
    json login = Call("LoginWithCustomID", ReadFixture("LoginWithCustomID.request.json"));
    ASSERT_EQ(login["code"], 200) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];
    const json combined = json::parse(ReadFixture("GetPlayerCombinedInfo.request.json"));
    // Copies the example and puts in the id of the account just signed in, leaving its other
    // parameters as they are.
    const std::string ownCombined = [&] {
        json own = combined;
        own["PlayFabId"] = login["data"]["PlayFabId"];
        return own.dump();
    }();
    // The example's title had reset Points once; here every statistic is at version 0, and
    // naming version 1 is refused.
    EXPECT_EQ(Call("UpdatePlayerStatistics", ReadFixture("UpdatePlayerStatistics.request.json"),
                   ticket)["errorCode"],
              1198);
    const std::string currentVersions = [] {
        json body = json::parse(ReadFixture("UpdatePlayerStatistics.request.json"));
        // Only the first statistic of the example is changed, from the refused version 1 to the
        // current version 0.
        body["Statistics"][0]["Version"] = 0;
        return body.dump();
    }();
    // The order counts: the display name and the statistics are written before the requests that
    // read profiles and rankings, and all of them use the one ticket.
    const std::pair<const char*, std::string> examples[] = {
        {"GetTime", ReadFixture("GetTime.request.json")},
        {"UpdateUserData", ReadFixture("UpdateUserData.request.json")},
        {"UpdateUserTitleDisplayName", ReadFixture("UpdateUserTitleDisplayName.request.json")},
        {"UpdatePlayerStatistics", currentVersions},
        {"GetPlayerStatistics", ReadFixture("GetPlayerStatistics.request.json")},
        {"GetPlayerCombinedInfo", ownCombined},
        {"GetLeaderboard", ReadFixture("GetLeaderboard.request.json")},
        {"GetLeaderboardAroundPlayer", ReadFixture("GetLeaderboardAroundPlayer.request.json")},
        {"GetFriendLeaderboard", ReadFixture("GetFriendLeaderboard.request.json")},
    };
    for (const auto& [operation, body] : examples) {
        SCOPED_TRACE(operation);
        // ReadFixture returns an empty string for a missing file, so this check separates a
        // missing example from a refused one.
        ASSERT_FALSE(body.empty());
        json answer = Call(operation, body, ticket);
        EXPECT_EQ(answer["code"], 200) << answer.dump();
    }
    json stats = Call("GetPlayerStatistics", ReadFixture("GetPlayerStatistics.request.json"), ticket);
    EXPECT_EQ(stats["data"]["Statistics"], json::parse(R"([{"StatisticName":"Points","Value":600,"Version":0},
                                                          {"StatisticName":"Wins","Value":16,"Version":0}])"));
}

}  // namespace
}  // namespace nuxa::server::testing
