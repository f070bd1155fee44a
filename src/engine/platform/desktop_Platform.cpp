#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"

extern char** environ;

namespace nuxa::platform {

bool HasThreads() {
    return true;
}

int RunFrames(Pace pace, std::function<bool()> frame, std::function<int()> finished) {
    RealClock clock;
    while (true) {
        const double began = clock.Now();
        if (!frame()) break;
        if (pace == Pace::Display) {
            const double wait = began + 1.0 / std::max(1, Application::TargetFrameRate()) - clock.Now();
            if (wait > 0.0005) std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(wait * 1000)));
        }
    }
    return finished();
}

int EndOfMain(int exitCode) {
    return exitCode;
}

void DataSaved() {}

bool OpenExternal(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error(std::string("PLATFORM: cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    // Reaps the helper without holding up the frame; it may wait for the browser to start.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Log::Warning("PLATFORM: xdg-open could not open the address");
        }
    }).detach();
    return true;
}

}  // namespace nuxa::platform
