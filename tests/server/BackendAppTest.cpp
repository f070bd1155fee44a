// nuxa-backend as a process: serves, and on SIGTERM stops with every answered write on disk.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "server/BackendFixture.h"

namespace nuxa::server::testing {
namespace {

TEST(BackendApp, ServesThenStopsCleanlyOnSigterm) {
    const std::filesystem::path binary = std::filesystem::path(NUXA_BINARY_DIR) / "nuxa-backend";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "nuxa-backend is not built";
    const auto dir = FreshDirectory("app");
    const auto titleData = (dir / "title-data.json").string();
    std::ofstream(titleData) << R"({"Version":"1.0"})";
    const auto db = (dir / "backend.sqlite").string();

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        execl(binary.c_str(), "nuxa-backend", "--db", db.c_str(), "--title-data", titleData.c_str(),
              "--title-id", "NX7Q2", "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Kills the server if an assertion below ends the test early.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{pid};
    // The port is in the start-up line: "BACKEND: listening on http://127.0.0.1:PORT".
    const std::string listening = "listening on http://127.0.0.1:";
    std::string output;
    char buffer[256];
    while (output.find(listening) == std::string::npos ||
           output.find('\n', output.find(listening)) == std::string::npos) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    const size_t at = output.find(listening);
    ASSERT_NE(at, std::string::npos) << output;
    const int port = std::atoi(output.c_str() + at + listening.size());
    ASSERT_GT(port, 0) << output;

    httplib::Client client("127.0.0.1", port);
    auto login =
        client.Post("/Client/LoginWithCustomID",
                    R"({"TitleId":"NX7Q2","CustomId":"dev","CreateAccount":true})", "application/json");
    ASSERT_TRUE(login && login->status == 200);
    const std::string ticket = json::parse(login->body)["data"]["SessionTicket"];
    auto write = client.Post("/Client/UpdateUserData", {{"X-Authorization", ticket}},
                             R"({"Data":{"Missions":"S1_T+"}})", "application/json");
    ASSERT_TRUE(write && write->status == 200);
    client.stop();

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reaper.pid = 0;
    while (true) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("SIGTERM, shutting down"), std::string::npos) << output;
    EXPECT_EQ(output.find(ticket), std::string::npos) << "a ticket reached the log";

    std::string error;
    auto store = BackendStore::Open(db, error);
    ASSERT_TRUE(store) << error;
    auto player = store->FindPlayer(json::parse(login->body)["data"]["PlayFabId"]);
    ASSERT_TRUE(player);
    const auto data = store->ReadUserData(player->id, false);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].value, "S1_T+");
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nuxa::server::testing
