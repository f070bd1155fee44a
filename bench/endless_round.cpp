// A headless Endless round of the real "InGame" scene simulated for 10 minutes of game time at
// dt 1/60 (36,000 frames of two ticks each), as `nuxa-star --headless` runs it: the standard systems, the
// UI's event system, the render system over the null renderer. The star is made invulnerable so the round
// lasts the whole 10 minutes with traps spawning, falling and being removed all along; one variant zig-zags
// with a tap every 0.7 s, the other lets the autoplay bot play (it looks ahead every tick). Reported: the
// speed-up over real time and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/StandardSystems.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "game/app/AutoPlayer.h"
#include "game/app/DirectStart.h"
#include "game/core/GameManager.h"
#include "game/play/DrowLine.h"
#include "game/play/GenerateTrap.h"
#include "game/play/IngameManagers.h"
#include "game/scenes/GameScenes.h"
#include "game/storage/MinePlayer.h"

namespace {

using namespace nuxa;

constexpr double kDt = 1.0 / 60;
constexpr int kFrames = 10 * 60 * 60;
constexpr int64_t kTicks = 10 * 60 * Time::kTickRate;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void EndlessRound(benchmark::State& state, bool bot) {
    Log::SetEcho(false);
    Application::SetScreenSize(540, 960);
    PlayerPrefs::Close();
    int64_t traps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(1);
        Sprites::Preload();
        AddStandardSystems(*engine);
        NullRenderer null(540, 960);
        engine->AddSystem<RenderSystem>(null, &null);
        auto& taps = engine->AddSystem<InputInjector>();
        if (bot) engine->AddSystem<AutoPlayer>();
        RegisterGameScenes(engine->Scenes());
        GameManager& manager = DirectStart::CreateGameManager();
        DirectStart::LoadWorldAndPlayer();
        std::string error;
        DirectStart::PickRound(manager, false, {}, error);
        DirectStart::CountAsTutorialDone(manager);
        engine->Scenes().LoadSceneImmediately("InGame");
        engine->Step(kDt);
        DrowLine::Instance->EffectCollistion = false;
        if (!bot) taps.Tap({270, 300});
        state.ResumeTiming();

        for (int frame = 1; frame < kFrames; ++frame) {
            if (!bot && frame % 42 == 0) taps.Tap({270, 300});
            engine->Step(kDt);
        }

        state.PauseTiming();
        traps += IngameManagers::Instance->State->score;
        // The round must have run in play the whole time: every frame's ticks of game time (no
        // freeze after a crash, no pause), with the star climbing and the spawner scoring.
        const int64_t ticks = std::llround(Time::timeExact / Time::kTickSeconds);
        if (ticks != kTicks) {
            state.SkipWithError(("the round ran " + std::to_string(ticks) + " ticks of play, not " +
                                 std::to_string(kTicks)).c_str());
            break;
        }
        if (!IngameManagers::IsStartGame() || IngameManagers::Instance->State->score < 600)
            state.SkipWithError("the round did not play for 10 minutes");
        engine.reset();
        GameManager::Player.reset();
        PlayerPrefs::Close();
        state.ResumeTiming();
    }
    state.counters["spawn_ticks"] =
        benchmark::Counter(static_cast<double>(traps), benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["ticks"] = benchmark::Counter(static_cast<double>(kTicks));
    state.counters["x_realtime"] =
        benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EndlessRoundTenMinutes(benchmark::State& state) {
    EndlessRound(state, false);
}
void BM_EndlessRoundTenMinutesWithBot(benchmark::State& state) {
    EndlessRound(state, true);
}

BENCHMARK(BM_EndlessRoundTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EndlessRoundTenMinutesWithBot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
