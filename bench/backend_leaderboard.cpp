// Leaderboard reads with 100,000 ranked players: the game's top list (GetLeaderboard, top 50)
// and its own place (GetLeaderboardAroundPlayer), through the client over HTTP on loopback.
// Latency is from the call to its callback on the main thread; p50 and p99 are reported. The
// first argument is the store (0 SQLite, 1 PostgreSQL, see backend_bench_stores.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "backend_bench_stores.h"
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

// Sixteen upper-case hex digits, so 255 gives 00000000000000FF. The SQL fill below builds its ids
// in the same way, and the two must agree.
std::string PlayFabIdOf(int i) {
    char id[17];
    std::snprintf(id, sizeof id, "%016X", i);
    return id;
}

// A filled store with a server on it and a signed-in client, all in this process. Without a
// PostgreSQL cluster everything but the location stays null, which TheWorld detects by the missing
// host.
struct World {
    // Declared first and so destroyed last: the file or database goes only after the store has let
    // go of it.
    bench::BenchStore where;
    std::shared_ptr<server::BackendStore> store;
    std::shared_ptr<server::ClientApi> api;
    std::unique_ptr<server::BackendHttpServer> http;
    std::unique_ptr<BackendHost> host;
    std::vector<std::string> playFabIds;

    explicit World(bench::StoreKind kind) : where(kind) {
        Log::SetEcho(false);
        if (where.Location().empty()) return;
        std::string error;
        // Opened before the fill, which inserts into tables that it does not create itself.
        store = server::BackendStore::Open(where.Location(), error);
        if (!store) throw std::runtime_error(error);
        // Both branches give every third player a display name and everyone a League score from 0
        // to 5000; floor(random() * 5001) cannot reach 5001. The SQL bypasses the store's own
        // write path, so it must also fill what goes with a score: the negated value, the write
        // sequence number and the count of players per value. setseed makes the scores repeatable.
        if (kind == bench::StoreKind::Postgres) {
            // Filled by the database itself: 100,000 sign-ins one by one would take minutes.
            bench::RunSql(
                where.Location(),
                "SELECT setseed(0.7);"
                "INSERT INTO players (playfab_id, custom_id, entity_id, display_name, display_name_key, "
                "created_ms) SELECT lpad(upper(to_hex(g)), 16, '0'), 'player-' || g, "
                "lpad(upper(to_hex(g)), 16, '0'), CASE WHEN g % 3 = 0 THEN 'Player' || g END, "
                "CASE WHEN g % 3 = 0 THEN 'player' || g END, 0 FROM generate_series(0, " +
                    std::to_string(kPlayers - 1) +
                    ") g;"
                    "INSERT INTO statistic_definitions (name) VALUES ('League');"
                    "INSERT INTO statistics (statistic_id, player_id, value, neg_value, seq) "
                    "SELECT d.id, p.id, v, -v, nextval('statistic_writes') FROM "
                    "(SELECT id, floor(random() * 5001)::integer AS v FROM players ORDER BY id) p, "
                    "statistic_definitions d;"
                    "INSERT INTO statistic_counts (statistic_id, value, players) "
                    "SELECT statistic_id, value, COUNT(*) FROM statistics GROUP BY statistic_id, value");
            // A call of its own, since VACUUM cannot run in the transaction that a multi-statement
            // string forms. It gives the planner fresh statistics after the bulk load.
            bench::RunSql(where.Location(), "VACUUM ANALYZE");
            // Computed instead of read back, in the order of the generated players.
            for (int i = 0; i < kPlayers; ++i) playFabIds.push_back(PlayFabIdOf(i));
        } else {
            // A fixed seed, so each run ranks the same scores. With 5001 possible values, about 20
            // players share each one.
            std::mt19937 rng(7);
            std::uniform_int_distribution<int> score(0, 5000);  // plenty of ties
            for (int i = 0; i < kPlayers; ++i) {
                auto login = store->Login("player-" + std::to_string(i), true, server::NowMs(), 86'400'000,
                                          std::nullopt);
                if (i % 3 == 0) store->SetDisplayName(login->player.id, "Player" + std::to_string(i));
                store->WriteStatistics(login->player.id, {{"League", score(rng)}});
                // Kept from the login answer, as here the store assigns the ids.
                playFabIds.push_back(login->player.playFabId);
            }
        }
        // Reopened, as a server restarted on an existing database would load it.
        store.reset();
        store = server::BackendStore::Open(where.Location(), error);
        server::ServerOptions options;
        options.titleId = kTitle;
        api = std::make_shared<server::ClientApi>(store, options);
        http = std::make_unique<server::BackendHttpServer>(api, server::HttpServerOptions{});
        if (!http->Start(error)) throw std::runtime_error(error);
        // The port is asked of the running server, so it is known only after Start.
        host = BackendHost::Connect("http://127.0.0.1:" + std::to_string(http->Port()), kTitle, error);
        LoginWithCustomIDRequest login;
        login.CustomId = "player-" + std::to_string(kPlayers - 1);  // the last place of the board
        // A plain bool is enough: the callback runs inside Drain, on this same thread.
        bool done = false;
        host->Client()->LoginWithCustomID(login, [&](const LoginResult&) { done = true; });
        while (!done) MainThreadQueue::Drain();
    }
    ~World() {
        // Taken down from the client to the store, so that each part goes before the one it uses.
        host.reset();
        http.reset();
        api.reset();
        store.reset();
    }
};

// Builds the world of a store on first use and keeps it for the later benchmarks, so the 100,000
// players are filled in once per store. On null the run is already marked as skipped, and the
// caller must return at once.
World* TheWorld(benchmark::State& state) {
    static std::unique_ptr<World> worlds[2];
    const auto kind = static_cast<bench::StoreKind>(state.range(0));
    state.SetLabel(bench::StoreName(kind));
    auto& world = worlds[static_cast<int>(kind)];
    if (!world) world = std::make_unique<World>(kind);
    if (!world->host) {
        state.SkipWithError("NUXA_BENCH_POSTGRES is not set (see bench/backend_postgres.sh)");
        return nullptr;
    }
    return world.get();
}

// Sends one request at a time and drains the queue without sleeping, so no sleep adds to the
// latency. send gets done by reference and must have its callback set it to true, or the wait does
// not end.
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
    // The sample at the rank rounded down, taken from the sorted times. With 5000 samples, 0.99 *
    // 4999 = 4949.01 picks index 4949, which leaves 50 slower ones. At least one sample is needed.
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_GetLeaderboardTop50(benchmark::State& state) {
    World* world = TheWorld(state);
    if (!world) return;
    auto client = world->host->Client();
    GetLeaderboardRequest request;
    request.StatisticName = "League";
    request.StartPosition = 0;
    request.MaxResultsCount = 50;
    // Holds the size of the latest answer, so the check after the loop looks at the last one only.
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
    World* found = TheWorld(state);
    if (!found) return;
    World& world = *found;
    auto client = world.host->Client();
    // A fixed seed, so each run asks for the same sequence of players.
    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pick(0, world.playFabIds.size() - 1);
    GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = "League";
    // The second benchmark argument: 1 for the player's own row alone, 10 for a window of rows.
    request.MaxResultsCount = static_cast<int32_t>(state.range(1));
    // Once an answer is empty this stays false, so unlike the top list every answer is checked.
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

// Real time, because the work is done on other threads while this one waits. The fixed iteration
// count gives both stores the same number of samples for the percentiles.
BENCHMARK(BM_GetLeaderboardTop50)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(5000);
// Each pair is the store and the number of rows asked for.
BENCHMARK(BM_GetLeaderboardAroundPlayer)
    ->Args({0, 1})
    ->Args({0, 10})
    ->Args({1, 1})
    ->Args({1, 10})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(5000);
BENCHMARK_MAIN();
