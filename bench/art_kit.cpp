// Start-up cost of the art kit: the whole kit on one core, and each of the slowest pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/art/ArtKit.h"

namespace {

// One iteration draws every picture in turn on this thread. The names are fetched outside the
// timed loop, and DoNotOptimize keeps the compiler from dropping the unused pictures.
void WholeKit(benchmark::State& state) {
    const std::vector<std::string> names = nuxa::art::Names();
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(nuxa::art::Draw(name));
    }
    state.counters["pictures"] = static_cast<double>(names.size());
}

void OnePicture(benchmark::State& state, const std::string& name) {
    for (auto _ : state) benchmark::DoNotOptimize(nuxa::art::Draw(name));
}

// The slowest pictures by one timed pass, best of three, so the benchmark follows the art.
std::vector<std::string> SlowestPictures(size_t count) {
    std::vector<std::pair<double, std::string>> times;
    for (const std::string& name : nuxa::art::Names()) {
        // A start value above any real time in seconds, so the first pass replaces it.
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(nuxa::art::Draw(name));
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        times.push_back({best, name});
    }
    // Sorting through reverse iterators puts the longest time first; equal times fall back on the
    // name.
    std::sort(times.rbegin(), times.rend());
    std::vector<std::string> slowest;
    // The min covers a kit with fewer pictures than count.
    for (size_t i = 0; i < std::min(count, times.size()); ++i) slowest.push_back(times[i].second);
    return slowest;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv, so whatever is left is unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("ArtKit/Whole", WholeKit)->Unit(benchmark::kMillisecond);
    // The ranking is timed here, before the benchmarks run, so each start draws the whole kit
    // three times whatever filter is given. RegisterBenchmark copies the name, which therefore
    // outlives the loop.
    for (const std::string& name : SlowestPictures(6))
        benchmark::RegisterBenchmark(("ArtKit/" + name).c_str(), OnePicture, name)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
