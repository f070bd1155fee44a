#pragma once
// A real ClientApi on a database in a fresh temporary directory, with helpers that speak JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/TestDatabase.h"

namespace nuxa::server::testing {

using nlohmann::json;

inline std::filesystem::path FreshDirectory(const std::string& name) {
    std::random_device random;
    auto dir = std::filesystem::temp_directory_path() /
               ("nuxa-" + name + "-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir;
}

class BackendFixture : public ::testing::Test {
protected:
    static constexpr const char* kTitle = "NX7Q2";

    void SetUp() override {
        dir = FreshDirectory("backend");
        database = std::make_unique<TestDatabase>(dir);
        options.titleId = kTitle;
        // The leaderboard tests fill boards by posting; ranked rounds switch this off.
        options.clientStatisticWrites = true;
        options.titleData = {
            {"Version", "1.0_1.1"}, {"MaxCrashEndlessOpps", "3"}, {"VoteButton", "https://x.test"}};
        Start();
    }
    void TearDown() override {
        api.reset();
        store.reset();
        database.reset();
        std::filesystem::remove_all(dir);
    }

    // (Re)opens the database, as a restarted server would.
    void Start() {
        api.reset();
        store.reset();
        std::string error;
        store = BackendStore::Open(database->Location(), error);
        // ASSERT_TRUE returns from Start only: after a failed open, api stays null.
        ASSERT_TRUE(store) << error;
        api = std::make_shared<ClientApi>(store, options);
    }

    // The whole envelope as JSON.
    json Call(const std::string& operation, const std::string& body, const std::string& ticket = "") {
        last = api->Handle({operation, body, ticket, "127.0.0.1"});
        return json::parse(last.body);
    }
    // Keeps string literals unambiguous, as they convert equally well to std::string and to json.
    json Call(const std::string& operation, const char* body, const std::string& ticket = "") {
        return Call(operation, std::string(body), ticket);
    }
    json Call(const std::string& operation, const json& body, const std::string& ticket = "") {
        return Call(operation, body.dump(), ticket);
    }

    struct Player {
        std::string ticket;
        std::string playFabId;
    };
    Player Login(const std::string& customId) {
        json answer = Call("LoginWithCustomID",
                           json{{"TitleId", kTitle}, {"CustomId", customId}, {"CreateAccount", true}});
        // EXPECT, because an ASSERT macro cannot be used in a method that returns a value.
        EXPECT_EQ(answer["code"], 200) << answer.dump();
        return {answer["data"].value("SessionTicket", ""), answer["data"].value("PlayFabId", "")};
    }
    void PostStatistic(const Player& p, const std::string& name, int value) {
        // After "Statistics" the first brace opens the array, the second its one object, the third
        // a key and value pair.
        json answer = Call("UpdatePlayerStatistics",
                           json{{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}}, p.ticket);
        ASSERT_EQ(answer["code"], 200) << answer.dump();
    }

    std::filesystem::path dir;
    std::unique_ptr<TestDatabase> database;
    ServerOptions options;
    std::shared_ptr<BackendStore> store;
    std::shared_ptr<ClientApi> api;
    ApiResponse last;
};

}  // namespace nuxa::server::testing
