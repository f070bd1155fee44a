// Leaderboard reads with 100,000 ranked players: the game's top list (GetLeaderboard, top 50)
// and its own place (GetLeaderboardAroundPlayer), through the client over HTTP on loopback.
// Latency is from the call to its callback on the main thread; p50 and p99 are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "engine/app/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "server/BackendHttpServer.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/Timestamp.h"
#include "services/playfab/BackendHost.h"

namespace {

using namespace nuxa;
using namespace nuxa::playfab;

constexpr int kPlayers = 100'000;
constexpr const char* kTitle = "NX7Q2";

struct World {
    std::filesystem::path dir;
    std::shared_ptr<server::BackendStore> store;
    std::shared_ptr<server::ClientApi> api;
    std::unique_ptr<server::BackendHttpServer> http;
    std::unique_ptr<BackendHost> host;
    std::vector<std::string> playFabIds;

    World() {
        Log::SetEcho(false);
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("nuxa-bench-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        std::string error;
        store = server::BackendStore::Open(dir / "backend.sqlite", error);
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> score(0, 5000);  // plenty of ties
        for (int i = 0; i < kPlayers; ++i) {
            auto login =
                store->Login("player-" + std::to_string(i), true, server::NowMs(), 86'400'000, std::nullopt);
            if (i % 3 == 0) store->SetDisplayName(login->player.id, "Player" + std::to_string(i));
            store->WriteStatistics(login->player.id, {{"League", score(rng)}});
            playFabIds.push_back(login->player.playFabId);
        }
        // Reopened, as a server restarted on an existing database would load it.
        store.reset();
        store = server::BackendStore::Open(dir / "backend.sqlite", error);
        server::ServerOptions options;
        options.titleId = kTitle;
        api = std::make_shared<server::ClientApi>(store, options);
        http = std::make_unique<server::BackendHttpServer>(api, server::HttpServerOptions{});
        if (!http->Start(error)) throw std::runtime_error(error);
        host = BackendHost::Connect("http://127.0.0.1:" + std::to_string(http->Port()), kTitle, error);
        LoginWithCustomIDRequest login;
        login.CustomId = "player-" + std::to_string(kPlayers - 1);  // the last place of the board
        bool done = false;
        host->Client()->LoginWithCustomID(login, [&](const LoginResult&) { done = true; });
        while (!done) MainThreadQueue::Drain();
    }
    ~World() {
        host.reset();
        http.reset();
        api.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

template <typename Send>
void MeasureLatency(benchmark::State& state, Send send) {
    std::vector<double> micros;
    for (auto _ : state) {
        bool done = false;
        const auto started = std::chrono::steady_clock::now();
        send(done);
        while (!done) MainThreadQueue::Drain();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_GetLeaderboardTop50(benchmark::State& state) {
    auto client = TheWorld().host->Client();
    GetLeaderboardRequest request;
    request.StatisticName = "League";
    request.StartPosition = 0;
    request.MaxResultsCount = 50;
    size_t entries = 0;
    MeasureLatency(state, [&](bool& done) {
        client->GetLeaderboard(request, [&](const GetLeaderboardResult& r) {
            entries = r.Leaderboard.size();
            done = true;
        });
    });
    if (entries != 50) state.SkipWithError("the top list is not 50 entries long");
}

void BM_GetLeaderboardAroundPlayer(benchmark::State& state) {
    World& world = TheWorld();
    auto client = world.host->Client();
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pick(0, world.playFabIds.size() - 1);
    GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = "League";
    request.MaxResultsCount = static_cast<int32_t>(state.range(0));
    bool ok = true;
    MeasureLatency(state, [&](bool& done) {
        // Alternates the signed-in player (last place) and any other player by id.
        request.PlayFabId = rng() % 2 ? world.playFabIds[pick(rng)] : "";
        client->GetLeaderboardAroundPlayer(request, [&](const GetLeaderboardAroundPlayerResult& r) {
            ok = ok && !r.Leaderboard.empty();
            done = true;
        });
    });
    if (!ok) state.SkipWithError("an around-player answer was empty");
}

}  // namespace

BENCHMARK(BM_GetLeaderboardTop50)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(5000);
BENCHMARK(BM_GetLeaderboardAroundPlayer)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(5000);
BENCHMARK_MAIN();
