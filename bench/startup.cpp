// Process start to first frame presented: runs the nuxa-star program next to this benchmark
// headless with a screenshot (so the software renderer and the whole art kit are set up) for
// one frame, and reads the time the program reports for its first presented frame. The whole
// process (start, frame, PNG, exit) is reported as the "process_ms" counter.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "nuxa-star";
}

// The "first frame presented N ms" figure of the program's log, or a negative number.
double FirstFrameMilliseconds(const fs::path& log) {
    std::ifstream in(log);
    const std::string marker = "APP: first frame presented ";
    for (std::string line; std::getline(in, line);) {
        if (auto at = line.find(marker); at != std::string::npos)
            return std::stod(line.substr(at + marker.size()));
    }
    return -1;
}

void StartToFirstFrame(benchmark::State& state) {
    const fs::path program = ProgramPath();
    const fs::path dir = fs::temp_directory_path() / ("nuxa-startup-" + std::to_string(getpid()));
    double processTotal = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::string> args = {
            program.string(), "--headless", "--frames",     "1",
            "--data-dir",     dir.string(), "--screenshot", (dir / "first.png").string(),
            "--summary"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (error == 0) waitpid(pid, &status, 0);
        processTotal +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        const double firstFrame = FirstFrameMilliseconds(dir / "nuxa-star.log");
        if (error != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || firstFrame < 0) {
            state.SkipWithError(("nuxa-star did not run to its first frame: " + program.string()).c_str());
            break;
        }
        state.SetIterationTime(firstFrame / 1000.0);
    }
    if (state.iterations() > 0)
        state.counters["process_ms"] = processTotal / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
