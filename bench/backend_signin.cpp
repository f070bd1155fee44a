// The game's sign-in chain (login, device record write, combined info) against nuxa-backend
// processes on loopback, with 8 clients per process signing in at once, each a
// PlayFabClientInstanceAPI over HTTP whose callbacks run on this (main) thread, as in the game.
// Every chain creates an account. Arguments: the store (0 SQLite, 1 PostgreSQL, see
// backend_bench_stores.h) and the number of server processes sharing it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "backend_bench_stores.h"
#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "services/playfab/BackendHost.h"

namespace {

using namespace nuxa;
using namespace nuxa::playfab;

constexpr int kClientsPerProcess = 8;
constexpr const char* kTitle = "NX7Q2";

// One client running chains back to back; each step starts from the previous step's callback.
struct Chain {
    std::shared_ptr<PlayFabClientInstanceAPI> client;
    std::string prefix;
    int next = 0;
    int* remaining = nullptr;  // chains still to start
    int* completed = nullptr;
    int* failures = nullptr;

    void Start() {
        if (*remaining <= 0) return;
        --*remaining;
        LoginWithCustomIDRequest login;
        login.CustomId = prefix + std::to_string(next++);
        login.CreateAccount = true;
        client->LoginWithCustomID(
            login, [this](const LoginResult& result) { WriteDevice(result.PlayFabId); },
            [this](const PlayFabError&) { Fail(); });
    }
    void WriteDevice(std::string playFabId) {
        UpdateUserDataRequest device;
        device.Data = {{"DeviceLangauge", "English"},
                       {"DeviceName", "bench"},
                       {"DeviceModel", "pc"},
                       {"DeviceSystem", "Linux"}};
        device.Permission = UserDataPermission::Public;
        client->UpdateUserData(
            device, [this, playFabId](const UpdateUserDataResult&) { Combined(playFabId); },
            [this](const PlayFabError&) { Fail(); });
    }
    void Combined(const std::string& playFabId) {
        GetPlayerCombinedInfoRequest request;
        request.PlayFabId = playFabId;
        auto& p = request.InfoRequestParameters;
        p.GetUserAccountInfo = p.GetPlayerProfile = p.GetUserInventory = p.GetUserVirtualCurrency =
            p.GetUserData = p.GetUserReadOnlyData = p.GetCharacterInventories = p.GetTitleData =
                p.GetPlayerStatistics = true;
        p.ProfileConstraints = PlayerProfileViewConstraints{};
        p.ProfileConstraints->ShowAvatarUrl = p.ProfileConstraints->ShowLocations =
            p.ProfileConstraints->ShowDisplayName = true;
        client->GetPlayerCombinedInfo(
            request,
            [this](const GetPlayerCombinedInfoResult&) {
                ++*completed;
                Start();
            },
            [this](const PlayFabError&) { Fail(); });
    }
    void Fail() {
        ++*failures;
        ++*completed;
        Start();
    }
};

void BM_SignInChain(benchmark::State& state) {
    Log::SetEcho(false);
    const auto kind = static_cast<bench::StoreKind>(state.range(0));
    const int processes = static_cast<int>(state.range(1));
    state.SetLabel(std::string(bench::StoreName(kind)) + ", " + std::to_string(processes) + " process(es)");
    bench::BenchStore store(kind);
    if (store.Location().empty()) {
        state.SkipWithError("NUXA_BENCH_POSTGRES is not set (see bench/backend_postgres.sh)");
        return;
    }
    bench::BackendProcesses servers(store.Location(), processes);
    std::vector<std::unique_ptr<BackendHost>> hosts;
    const int clients = kClientsPerProcess * processes;
    std::vector<Chain> chains(static_cast<size_t>(clients));
    static int round = 0;
    ++round;
    for (int i = 0; i < clients; ++i) {
        std::string error;
        HttpTransportOptions options;
        options.readWorkers = 1;
        const int port = servers.ports[static_cast<size_t>(i % processes)];
        hosts.push_back(
            BackendHost::Connect("http://127.0.0.1:" + std::to_string(port), kTitle, error, options));
        chains[static_cast<size_t>(i)].client = hosts.back()->Client();
        chains[static_cast<size_t>(i)].prefix = "r" + std::to_string(round) + "c" + std::to_string(i) + "-";
    }
    const int perIteration = 1000 * processes;
    int failures = 0;
    int64_t chainsDone = 0;
    for (auto _ : state) {
        int remaining = perIteration;
        int completed = 0;
        for (auto& c : chains) {
            c.remaining = &remaining;
            c.completed = &completed;
            c.failures = &failures;
        }
        for (auto& c : chains) c.Start();
        // Spinning on the queue would fight the workers for its lock; a game drains once a frame.
        while (completed < perIteration) {
            if (MainThreadQueue::Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        chainsDone += perIteration;
    }
    hosts.clear();
    MainThreadQueue::Drain();
    state.counters["chains_per_s"] =
        benchmark::Counter(static_cast<double>(chainsDone), benchmark::Counter::kIsRate);
    state.counters["failures"] = failures;
}

}  // namespace

BENCHMARK(BM_SignInChain)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_MAIN();
