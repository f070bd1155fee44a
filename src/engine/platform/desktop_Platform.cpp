/*
 * Runs the frame loop and starts other processes on a Linux desktop. The loop holds its caller
 * until a frame returns false, then returns the finishing callback's result. Child processes are
 * started with posix_spawn: a run of this same program is polled up to a time limit, while the
 * helper that opens an address is waited for on a detached thread.
 */
#include <fcntl.h>
#include <signal.h>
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
            // The wait counts from the frame's start, so the frame's own work is part of its time:
            // at 60 frames a second and 5 ms of work, about 11.67 ms are left and the cast asks
            // for 11. The floor of 1 keeps a rate of 0 from dividing by zero.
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

int RunThisProgram(const std::vector<std::string>& args, double timeoutSeconds, std::string& error) {
    std::vector<std::string> owned = {"/proc/self/exe"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers go into the strings of `owned`, so it must be complete by now: adding to it
    // later could move them.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (failed != 0) {
        error = std::string("it could not start: ") + std::strerror(failed);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            error = std::string("it could not be waited for: ") + std::strerror(errno);
            return -1;
        }
        // Checked after the poll, so a child found to have ended gives its exit code even past the
        // deadline.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A killed child must still be collected, or it stays behind as a zombie.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            error = "it took longer than " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status)) {
        error = "it ended by a signal";
        return -1;
    }
    return WEXITSTATUS(status);
}

bool OpenExternal(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // The address is passed as one argument with no shell between, so characters such as & need no
    // quoting.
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
    // True says only that the helper started; a failure to open the address is logged later.
    return true;
}

}  // namespace nuxa::platform
