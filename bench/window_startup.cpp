// The window a player opens, against the floor of a bare SDL2 program (bench/floor) in the same
// run: time from starting the process to its first presented frame, and peak resident memory,
// over several runs of each, taken in turn so the machine's drift falls on both. The game plays
// an Endless round with the bot for --seconds in its window, and a played one: taps that steer
// into a crash, a video watched to its end, the continue with its count-down, taps again, and a
// pause. Headless runs of the bot's round, with screenshots and without drawing, are measured
// beside them.
//
// Without a display (no DISPLAY), an Xvfb server is started for the runs and the table says so.
// The first frame is the moment the program's "first frame presented" line reaches this
// process; peak memory is the kernel's figure for the finished process.
//
//   build/bench/window_startup [--runs 5] [--seconds 10] [--software]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Starts the game and a bare SDL program as child processes and compares their time to first frame
// and peak memory. The command line and display are settled first, then four commands are built
// and run in turn, each run yielding a RunResult. Those results are reduced to minimum, median and
// maximum for the table, and the window's runs are also compared with the floor's pair by pair.
// Each child gets this process's environment with its command's own variables on top, and a
// virtual display, if one was needed, lives until main returns.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A firstFrameMs of -1 means the line was not seen. The figures count only when ok is true;
// otherwise failure holds the reason that PrintRow shows.
struct RunResult {
    bool ok = false;
    double firstFrameMs = -1;
    double peakMb = 0;
    std::string failure;
};

// args[0] is the path of the program itself; RunOnce starts it without searching PATH.
struct Command {
    std::string label;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;  // on top of this process's environment
};

// Inherited entries that extra also names are left out, so no name appears twice with two values:
// with DISPLAY=:0 inherited and :99 in extra, the child sees only :99.
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!extra.contains(name)) out.push_back(entry);
    }
    for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
    return out;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the given
// strings, so that vector must outlive the result and stay unchanged while it is used.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Runs the command with stdout and stderr on a pipe, timing the line that says the first frame
// was presented; the rest of the output is read and dropped so the program never blocks on it.
RunResult RunOnce(const Command& command, double timeoutSeconds) {
    RunResult result;
    int pipeFds[2];
    // Close-on-exec keeps the two original descriptors out of the child; the dup2 actions below
    // give it plain copies as stdout and stderr.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.failure = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = command.args;
    std::vector<std::string> env = Environment(command.env);
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    // Taken before the spawn, so creating the process counts towards the first frame.
    const auto started = Clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end itself, the read below would never report end of file.
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        result.failure = "cannot start " + args[0] + ": " + std::strerror(error);
        return result;
    }
    std::string pending;
    const std::string marker = "first frame presented";
    bool killed = false;
    while (true) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        // Killing happens once; the loop then goes on until the pipe closes, so the usual clean-up
        // and wait still follow.
        if (elapsed > timeoutSeconds && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        // Waking at least every 200 ms lets the timeout be checked even when the program prints
        // nothing.
        if (poll(&fd, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        if (result.firstFrameMs >= 0) continue;
        const auto now = Clock::now();
        // The marker may be split between two reads, such as "first fra" and "me presented".
        // Keeping the last 21 characters, the marker's length, is enough to join the halves
        // without storing the whole output.
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.find(marker) != std::string::npos)
            result.firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
        else if (pending.size() > marker.size())
            pending.erase(0, pending.size() - marker.size());
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas getrusage for children would give the
    // largest of all those finished so far.
    wait4(pid, &status, 0, &usage);
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    result.ok = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.firstFrameMs >= 0;
    // Tested first because a process ended by SIGKILL has no exit status to report.
    if (killed)
        result.failure = "timed out";
    else if (!result.ok)
        result.failure = "exit status " + std::to_string(WEXITSTATUS(status)) +
                         (result.firstFrameMs < 0 ? ", no first frame line" : "");
    return result;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

// Takes a copy because it sorts. For 3, 1, 2, 10 the sorted middle pair is 2 and 3, so the median
// is 2.5; with five values it is the third. An empty list gives zeros.
Spread Of(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    return {values.front(), median, values.back()};
}

// An Xvfb server of our own on a free display; stopped when this goes.
class VirtualDisplay {
public:
    static std::optional<VirtualDisplay> Start() {
        int fds[2];
        // No close-on-exec here: Xvfb must inherit the write end under the same number that is
        // passed after -displayfd.
        if (pipe(fds) != 0) return std::nullopt;
        const std::string displayFd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb",         "-displayfd", displayFd, "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp",     "-noreset"};
        auto argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the only write end left in Xvfb, a server that exits early ends the read loop below
        // instead of hanging it.
        close(fds[1]);
        if (error != 0) {
            close(fds[0]);
            return std::nullopt;
        }
        // Xvfb picks a free display and writes its number and a newline once it is ready, so this
        // read also waits for the server: "99" becomes the name ":99".
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // The child was started even though it gave no number, so it is stopped and reaped here;
        // no VirtualDisplay owns it yet.
        if (number.empty()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        VirtualDisplay display;
        display.pid = pid;
        display.name = ":" + number;
        return display;
    }
    VirtualDisplay() = default;
    // Zeroing the source's pid leaves one owner, so destroying the moved-from object does not stop
    // the server. Declaring this constructor also removes copying and assignment, which is why
    // main uses emplace.
    VirtualDisplay(VirtualDisplay&& other) noexcept : pid(other.pid), name(other.name) { other.pid = 0; }
    ~VirtualDisplay() {
        // A pid of 0 means nothing is owned; passing it to kill would signal this whole process
        // group.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = 0;
    std::string name;
};

// Failed runs are left out of the figures and counted at the end of the row, with the reason of
// the last one.
void PrintRow(const std::string& label, const std::vector<RunResult>& runs) {
    std::vector<double> frames, peaks;
    std::string failure;
    for (const RunResult& r : runs) {
        if (!r.ok) {
            failure = r.failure;
            continue;
        }
        frames.push_back(r.firstFrameMs);
        peaks.push_back(r.peakMb);
    }
    const Spread f = Of(frames), m = Of(peaks);
    std::printf("| %-44s | %5.0f / %5.0f / %5.0f | %6.1f / %6.1f / %6.1f |", label.c_str(), f.min, f.median,
                f.max, m.min, m.median, m.max);
    if (frames.size() != runs.size())
        std::printf(" %zu of %zu runs failed (%s)", runs.size() - frames.size(), runs.size(),
                    failure.c_str());
    std::printf("\n");
}

// The game's figure over the floor's, pair by pair (run i of each), as a median.
Spread OverFloor(const std::vector<RunResult>& game, const std::vector<RunResult>& floor, bool memory) {
    std::vector<double> d;
    // Run i of both programs happened close together, so subtracting within a pair cancels slow
    // drift. A pair counts only if both runs succeeded: windows of 180 and 200 ms over floors of
    // 100 and 150 give 80 and 50, median 65.
    for (size_t i = 0; i < std::min(game.size(), floor.size()); ++i) {
        if (!game[i].ok || !floor[i].ok) continue;
        d.push_back(memory ? game[i].peakMb - floor[i].peakMb : game[i].firstFrameMs - floor[i].firstFrameMs);
    }
    return Of(d);
}

int Usage() {
    std::fprintf(stderr, "usage: window_startup [--runs N] [--seconds S] [--software]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double seconds = 10;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--software") {
            software = true;
        } else {
            return Usage();
        }
    }
    if (runs < 1 || runs > 100 || !(seconds > 0 && seconds <= 600)) return Usage();

    const fs::path bench = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path game = bench.parent_path() / "nuxa-star";
    const fs::path floorProgram = bench / "sdl_floor";
    const fs::path work = fs::temp_directory_path() / ("nuxa-window-" + std::to_string(getpid()));
    fs::create_directories(work);

    std::optional<VirtualDisplay> xvfb;  // started below when there is no display
    std::string display;
    const char* own = std::getenv("DISPLAY");
    if (own && *own) {
        display = own;
        std::printf("Window on the display %s.\n", display.c_str());
    } else {
        xvfb.emplace(VirtualDisplay::Start().value_or(VirtualDisplay{}));
        if (xvfb->pid <= 0) xvfb.reset();
        if (!xvfb) {
            std::fprintf(stderr, "window_startup: no display and Xvfb cannot be started\n");
            return 1;
        }
        display = xvfb->name;
        std::printf("No display: the window runs under Xvfb %s (1280x1024x24), started by this benchmark.\n",
                    display.c_str());
    }

    // Sound as a player would have it, on a device that needs no sound card.
    std::map<std::string, std::string> windowEnv = {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}};
    if (software) windowEnv["SDL_RENDER_DRIVER"] = "software";
    const std::string round = std::to_string(seconds);
    auto gameArgs = [&](const std::string& dir) {
        return std::vector<std::string>{game.string(), "--scene",    "InGame",     "--mode",
                                        "endless",     "--autoplay", "--seed",     "1",
                                        "--seconds",   round,        "--data-dir", dir};
    };
    const Command floorCommand{"bare SDL floor (open, clear, present)", {floorProgram.string()}, windowEnv};
    Command windowCommand{"nuxa-star window, Endless round with the bot", gameArgs((work / "w").string()),
                          windowEnv};
    Command shotsCommand{"nuxa-star headless, round with 4 screenshots", gameArgs((work / "h").string()), {}};
    shotsCommand.args.push_back("--headless");
    for (int i = 0; i < 4; ++i) {
        for (const std::string& a :
             {std::string("--screenshot"), (work / ("shot" + std::to_string(i) + ".png")).string(),
              std::string("--screenshot-at"), std::to_string(seconds * i / 4)})
            shotsCommand.args.push_back(a);
    }
    Command bareCommand{"nuxa-star headless, round without drawing", gameArgs((work / "n").string()), {}};
    bareCommand.args.push_back("--headless");
    // The played round: what a player's round adds over the bot's (the crash menu, the video
    // overlay, the count-down, the pause screen), for the same length.
    const fs::path played = work / "played.txt";
    {
        FILE* script = std::fopen(played.c_str(), "w");
        if (script) {
            for (double t = 0.5; t < seconds; t += 0.25) {
                const double inRun = std::fmod(t, 30.0);
                if (inRun >= 10 && inRun < 17) continue;  // the crash menu and the video
                std::fprintf(script, "%.2f tap 270 850\n", t);
            }
            for (double t = 10.5; t < seconds; t += 30) {
                std::fprintf(script, "%.2f click btnContenue\n", t);
                std::fprintf(script, "%.2f click AdCloseButton\n", t + 5.7);
            }
            std::fprintf(script, "%.2f click PuaseButton\n%.2f click PauseUI/ContinueButton\n", seconds - 4,
                         seconds - 3);
            std::fclose(script);
        }
    }
    Command playedCommand{"nuxa-star window, played round, crash+video", gameArgs((work / "p").string()),
                          windowEnv};
    std::erase(playedCommand.args, std::string("--autoplay"));
    playedCommand.args.push_back("--input");
    playedCommand.args.push_back(played.string());

    std::vector<RunResult> floorRuns, windowRuns, playedRuns, shotsRuns, bareRuns;
    const double timeout = seconds + 60;
    // One unrecorded round of each first, so every counted run finds the files in the page cache.
    RunOnce(floorCommand, timeout);
    RunOnce(windowCommand, timeout);
    for (int i = 0; i < runs; ++i) {
        floorRuns.push_back(RunOnce(floorCommand, timeout));
        windowRuns.push_back(RunOnce(windowCommand, timeout));
        playedRuns.push_back(RunOnce(playedCommand, timeout));
        shotsRuns.push_back(RunOnce(shotsCommand, timeout));
        bareRuns.push_back(RunOnce(bareCommand, timeout));
        std::fprintf(stderr, "run %d of %d done\n", i + 1, runs);
    }
    fs::remove_all(work);

    std::printf("%d runs of each, taken in turn; round %.0f s; renderer %s.\n\n", runs, seconds,
                software ? "software (SDL_RENDER_DRIVER=software)" : "as SDL picks it");
    std::printf("| %-44s | %-21s | %-24s |\n", "program", "first frame ms", "peak resident MB");
    std::printf("| %-44s | %-21s | %-24s |\n", "", "min / median / max", "min / median / max");
    std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(23, '-').c_str(),
                std::string(26, '-').c_str());
    PrintRow(floorCommand.label, floorRuns);
    PrintRow(windowCommand.label, windowRuns);
    PrintRow(playedCommand.label, playedRuns);
    PrintRow(shotsCommand.label, shotsRuns);
    PrintRow(bareCommand.label, bareRuns);
    const Spread frame = OverFloor(windowRuns, floorRuns, false),
                 memory = OverFloor(windowRuns, floorRuns, true);
    std::printf("\nwindow over the floor, run by run (min / median / max):\n");
    std::printf("  first frame  %+6.0f / %+6.0f / %+6.0f ms   (goal: at most +60 ms) %s\n", frame.min,
                frame.median, frame.max, frame.median <= 60 ? "met" : "missed");
    std::printf("  peak memory  %+6.1f / %+6.1f / %+6.1f MB   (goal: at most +40 MB) %s\n", memory.min,
                memory.median, memory.max, memory.median <= 40 ? "met" : "missed");
    const Spread playedMemory = OverFloor(playedRuns, floorRuns, true);
    std::printf("  played round %+6.1f / %+6.1f / %+6.1f MB   (goal: at most +40 MB) %s\n", playedMemory.min,
                playedMemory.median, playedMemory.max, playedMemory.median <= 40 ? "met" : "missed");
    std::vector<double> shotPeaks;
    for (const RunResult& r : shotsRuns)
        if (r.ok) shotPeaks.push_back(r.peakMb);
    const Spread shots = Of(shotPeaks);
    std::printf("  headless with screenshots: peak %.1f MB median   (goal: under 48 MB) %s\n", shots.median,
                shots.median < 48 ? "met" : "missed");
    return 0;
}
