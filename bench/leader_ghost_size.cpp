// What fetching a leader's ghost transfers: the answer of GetLeaderGhost (the whole Client API
// envelope, as it goes over the wire) for a two-minute Endless round, from the real backend on a
// fresh SQLite file. Two rounds: one the human-model bot plays for two minutes in-process (its
// record as the game writes it), and a synthetic bound, two minutes of taps at ten a second (twice
// what the human model manages) at scattered points, with that round's preferences.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/app/App.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/Log.h"
#include "game/scenes/GameScenes.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/LeaderGhost.h"

namespace {

using namespace nuxa;
using nlohmann::json;
namespace fs = std::filesystem;

fs::path Scratch() {
    const fs::path dir =
        fs::temp_directory_path() / ("nuxa-leader-ghost-size-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

std::string PlayedRound(const fs::path& dir) {
    std::vector<std::string> args = {"nuxa-star",
                                     "--headless",
                                     "--scene",
                                     "InGame",
                                     "--mode",
                                     "endless",
                                     "--autoplay",
                                     "--bot",
                                     "human",
                                     "--seed",
                                     "3",
                                     "--seconds",
                                     "120",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--record",
                                     (dir / "round.txt").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    App::Main(static_cast<int>(argv.size()), argv.data(), RegisterGameScenes);
    std::ifstream in(dir / "round.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two minutes at ten taps a second, over the head of a played record.
std::string DenseRound(const std::string& played) {
    std::string body = played.substr(0, played.find("\nticks ") + 1) + "ticks 14400\n";
    std::mt19937 random(7);
    for (int64_t tick = 60; tick < 14400; tick += 12) {
        const std::string at =
            std::to_string(40 + random() % 460) + " " + std::to_string(60 + random() % 840);
        body += std::to_string(tick) + " 0 down 0 " + at + "\n" + std::to_string(tick + 1) + " 0 up 0 " + at +
                "\n";
    }
    return RoundRecord::Sealed(body);
}

// The bytes of GetLeaderGhost's answer when `record` is the round at the top of the League.
size_t Answer(const fs::path& dir, const std::string& record, size_t& packed) {
    std::string error;
    std::shared_ptr<server::BackendStore> store =
        server::BackendStore::Open((dir / "db.sqlite").string(), error);
    server::ServerOptions options;
    options.titleId = "NX7Q2";
    options.clientStatisticWrites = true;
    server::ClientApi api(store, options);
    const json login = json::parse(
        api.Handle({"LoginWithCustomID", R"({"TitleId":"NX7Q2","CustomId":"leader","CreateAccount":true})",
                    "", "127.0.0.1"})
            .body);
    const std::string ticket = login["data"]["SessionTicket"];
    api.Handle({"UpdatePlayerStatistics", R"({"Statistics":[{"StatisticName":"League","Value":500}]})",
                ticket, "127.0.0.1"});
    const int64_t id = store->FindPlayer(login["data"]["PlayFabId"])->id;
    server::LeaderGhost::KeepBestRound(*store, id, "League", 0, 500, record, 1, options.maxUserDataBytes);
    const std::string body =
        api.Handle({"ExecuteCloudScript",
                    R"({"FunctionName":"GetLeaderGhost","FunctionParameter":{"StatisticName":"League"}})",
                    ticket, "127.0.0.1"})
            .body;
    const json answer = json::parse(body);
    packed = answer["data"]["FunctionResult"].value("Record", "").size();
    return body.size();
}

void LeaderGhostSize(benchmark::State& state) {
    Log::SetEcho(false);
    const fs::path dir = Scratch();
    const std::string played = PlayedRound(dir);
    const std::string record = state.range(0) == 0 ? played : DenseRound(played);
    size_t answer = 0, packed = 0;
    for (auto _ : state) {
        fs::remove(dir / "db.sqlite");
        answer = Answer(dir, record, packed);
    }
    state.counters["record_bytes"] = static_cast<double>(record.size());
    state.counters["packed_bytes"] = static_cast<double>(packed);
    state.counters["answer_bytes"] = static_cast<double>(answer);
    fs::remove_all(dir);
}

BENCHMARK(LeaderGhostSize)->ArgName("dense")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
