// Whether a long headless Endless round with the bot holds more memory the longer it runs: the
// peak resident memory of `nuxa-star --headless` (the kernel's figure for the finished process,
// the record written at its end included) after a short and a long round, and the growth per
// frame between them. Flat is a few bytes a frame at most.
//
//   build/bench/long_round_memory [--short 2000] [--long 20000]     (game seconds at dt 1/60)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Plays two rounds of the game, each in a child process of its own, and prints a table row for
// each and then the growth between them. main locates the game, prepares the environment and calls
// PlayRound twice; PlayRound builds the command line, spawns the child, waits for it and returns
// its figures in a Run. Subtracting the two peaks cancels what start-up and loading cost, as both
// rounds pay it, and leaves what the extra frames added.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Keeps ok false and the peak at zero when the spawn fails; main prints the rows first and looks
// at ok afterwards.
struct Run {
    bool ok = false;
    double peakMb = 0;
    double wallSeconds = 0;
};

Run PlayRound(const fs::path& game, double seconds) {
    const fs::path data = fs::temp_directory_path() / ("nuxa-long-round-" + std::to_string(getpid()));
    // Both rounds share this path, since the pid is the same, so each must start without the
    // other's data.
    fs::remove_all(data);
    const std::vector<std::string> args = {game.string(),
                                           "--headless",
                                           "--data-dir",
                                           data.string(),
                                           "--scene",
                                           "InGame",
                                           "--mode",
                                           "endless",
                                           "--autoplay",
                                           "--seed",
                                           "1",
                                           "--seconds",
                                           std::to_string(seconds)};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    Run run;
    if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports on this child alone; getrusage with RUSAGE_CHILDREN would give the largest
        // child so far.
        wait4(child, &status, 0, &usage);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB.
        run.peakMb = usage.ru_maxrss / 1024.0;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    posix_spawn_file_actions_destroy(&quiet);
    fs::remove_all(data);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    double shortSeconds = 2000, longSeconds = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--short") == 0) shortSeconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--long") == 0) longSeconds = std::atof(argv[i + 1]);
    }
    // From build/bench/long_round_memory this steps up twice and arrives at build/nuxa-star,
    // whatever the working directory.
    const fs::path game = fs::canonical("/proc/self/exe").parent_path().parent_path() / "nuxa-star";
    // The child inherits these through environ; the 0 keeps a value the caller has already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("%-22s %12s %10s\n", "headless Endless, bot", "peak memory", "wall time");
    const Run a = PlayRound(game, shortSeconds);
    std::printf("%16.0f s     %8.1f MB %8.1f s\n", shortSeconds, a.peakMb, a.wallSeconds);
    const Run b = PlayRound(game, longSeconds);
    std::printf("%16.0f s     %8.1f MB %8.1f s\n", longSeconds, b.peakMb, b.wallSeconds);
    if (!a.ok || !b.ok) {
        std::printf("a round did not end normally\n");
        return 1;
    }
    // With the defaults, 18000 s more play is 1,080,000 frames, so 1 MB of growth prints as about
    // 0.97 bytes a frame.
    const double frames = (longSeconds - shortSeconds) * 60;
    std::printf("growth: %.2f bytes a frame\n", (b.peakMb - a.peakMb) * 1024 * 1024 / frames);
    return 0;
}
