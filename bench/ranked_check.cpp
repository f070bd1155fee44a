// Checking ranked rounds as the backend does: the record handed to the checking game in its
// confined child process, one check at a time on one slot; the backend's nuxa-check beside the
// game's own check (nuxa-star --check), which it was made to replace. Records
// are made first by the game itself: a 10-minute Endless round (the perfect bot, which does not
// crash) and 60 s rounds, each turned into what a person's taps make (no bot, no script).
// Reported per check: CPU seconds of the child and its peak memory; and checks per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/input/RoundRecord.h"
#include "server/RoundChecker.h"

namespace {

using nuxa::server::CheckOutcome;
using nuxa::server::RoundChecker;

const std::string kGame = std::string(NUXA_BINARY_DIR) + "/nuxa-star";
const std::string kChecker = std::string(NUXA_BINARY_DIR) + "/nuxa-check";

// A round of `seconds` by the perfect bot, made into a hand-played record.
std::string MakeRecord(int seconds, int seed) {
    const auto dir = std::filesystem::temp_directory_path() / ("nuxa-bench-check-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kGame +
                                "' --headless --scene InGame --mode endless --autoplay --seed " + std::to_string(seed) +
                                " --seconds " + std::to_string(seconds) + " --data-dir '" + (dir / "data").string() +
                                "' --record '" + (dir / "round.txt").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(dir / "round.txt");
    std::string body, line;
    while (std::getline(in, line)) {
        if (line.starts_with("end ")) break;
        if (line.starts_with("option autoplay ")) line = "option autoplay ";
        body += line + "\n";
    }
    std::filesystem::remove_all(dir);
    return nuxa::RoundRecord::Sealed(body);
}

std::string BuildOf(const std::string& record) {
    const auto at = record.find("\nbuild ") + 7;
    return record.substr(at, record.find('\n', at) - at);
}

void Check(benchmark::State& state, int seconds, const std::string& program) {
    static std::map<int, std::string> records;
    if (!records.contains(seconds)) records[seconds] = MakeRecord(seconds, 1);
    const std::string& record = records[seconds];
    RoundChecker checker(program, "", 1);
    double cpu = 0, peak = 0;
    int64_t checks = 0;
    for (auto _ : state) {
        const CheckOutcome outcome = checker.Check(BuildOf(record), record);
        if (outcome.kind != CheckOutcome::Kind::Replayed) {
            state.SkipWithError(("the check failed: " + outcome.reason).c_str());
            return;
        }
        cpu += outcome.cpuSeconds;
        peak = std::max(peak, outcome.peakMemoryKb / 1024.0);
        ++checks;
    }
    state.counters["child_cpu_s"] = cpu / double(checks);
    state.counters["peak_MB"] = peak;
    state.counters["realtime_x"] = double(seconds) / (cpu / double(checks));
    state.counters["checks_per_cpu_s"] = double(checks) / cpu;
}

void CheckTenMinuteRound(benchmark::State& state) { Check(state, 600, kChecker); }
void CheckMinuteRound(benchmark::State& state) { Check(state, 60, kChecker); }
void GameCheckTenMinuteRound(benchmark::State& state) { Check(state, 600, kGame); }
void GameCheckMinuteRound(benchmark::State& state) { Check(state, 60, kGame); }

BENCHMARK(CheckTenMinuteRound)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(GameCheckTenMinuteRound)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CheckMinuteRound)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
BENCHMARK(GameCheckMinuteRound)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
