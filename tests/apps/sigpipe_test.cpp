// Every program writes on when its reader has gone (a pipe closed under it, a peer that hung
// up): the write fails, and the program ends the way it would have, not killed by SIGPIPE.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Runs a built program with stdout and stderr on a pipe whose reading end is already closed, with
// SIGPIPE as a shell leaves it. The wait status.
int RunIntoClosedPipe(const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    ::close(ends[0]);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // this test binary ignores it, and children would inherit that
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

std::string Built(const char* name) {
    return (fs::path(NUXA_BINARY_DIR) / name).string();
}

TEST(Sigpipe, NoProgramIsKilledByAReaderThatHasGone) {
    const fs::path data = nuxa::test::FreshFolder("nuxa-sigpipe-test");
    const std::string world = (fs::path(NUXA_SOURCE_DIR) / "assets/world.json").string();
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{Built("nuxa-star"), "--headless", "--data-dir", data.string(), "--scene", "InGame", "--mode",
          "endless", "--frames", "30", "--summary"},
         0},
        {{Built("nuxa-world"), "stats", world}, 0},
        {{Built("nuxa-audit"), "--help"}, 0},
        {{Built("nuxa-backend"), "--db", (data / "b.sqlite").string(), "--title-data",
          (data / "missing.json").string(), "--title-id", "NX7Q2", "--port", "0"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const int status = RunIntoClosedPipe(c.arguments);
        EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        }
    }
    fs::remove_all(data);
}

}  // namespace
