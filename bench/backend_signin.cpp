// The game's sign-in chain (login, device record write, combined info) against nuxa-backend's
// server on loopback, with 8 clients signing in at once, each a PlayFabClientInstanceAPI over
// HTTP whose callbacks run on this (main) thread, as in the game. Every chain creates an account.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "server/BackendHttpServer.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "services/playfab/BackendHost.h"

namespace {

using namespace nuxa;
using namespace nuxa::playfab;

constexpr int kClients = 8;
constexpr const char* kTitle = "NX7Q2";

struct Server {
    std::filesystem::path dir;
    std::shared_ptr<server::BackendStore> store;
    std::shared_ptr<server::ClientApi> api;
    std::unique_ptr<server::BackendHttpServer> http;

    Server() {
        Log::SetEcho(false);
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("nuxa-bench-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        std::string error;
        store = server::BackendStore::Open(dir / "backend.sqlite", error);
        server::ServerOptions options;
        options.titleId = kTitle;
        options.titleData = {
            {"Version", NUXA_VERSION}, {"MaxCrashEndlessOpps", "3"}, {"VoteButton", "https://x.test"}};
        api = std::make_shared<server::ClientApi>(store, options);
        http = std::make_unique<server::BackendHttpServer>(api, server::HttpServerOptions{});
        if (!http->Start(error)) throw std::runtime_error(error);
    }
    ~Server() {
        http.reset();
        api.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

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
    static Server server;
    std::vector<std::unique_ptr<BackendHost>> hosts;
    std::vector<Chain> chains(kClients);
    static int round = 0;
    ++round;
    for (int i = 0; i < kClients; ++i) {
        std::string error;
        HttpTransportOptions options;
        options.readWorkers = 1;
        hosts.push_back(BackendHost::Connect("http://127.0.0.1:" + std::to_string(server.http->Port()),
                                             kTitle, error, options));
        chains[i].client = hosts.back()->Client();
        chains[i].prefix = "r" + std::to_string(round) + "c" + std::to_string(i) + "-";
    }
    const int perIteration = static_cast<int>(state.range(0));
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

BENCHMARK(BM_SignInChain)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
