// What ghosts cost a frame: an Endless round of the real "InGame" scene drawn by SDL's software
// renderer at 540 x 960 (the headless screenshot path), one frame at dt 1/60 (two ticks and a
// drawing) at a time, with no ghost, with the player's best, and with the best and a leader's.
// The star is made invulnerable and zig-zags with a tap every 0.7 s, so the round plays all
// along; the ghosts run trails of other rhythms. Reported: milliseconds per frame. The machine's
// load drifts, so GhostShare plays one round with two ghosts and switches them off and on every
// half second: the frames with and without them share the drift, and their ratio is the cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "game/app/DirectStart.h"
#include "game/core/GameManager.h"
#include "game/play/DrowLine.h"
#include "game/play/GhostStar.h"
#include "game/play/GhostTrail.h"
#include "game/play/IngameManagers.h"
#include "game/scenes/GameScenes.h"
#include "game/storage/MinePlayer.h"

namespace {

using namespace nuxa;

constexpr double kDt = 1.0 / 60;
constexpr int kWarmFrames = 60;
constexpr int kFrames = 1200;  // 20 s of play

// Ten minutes of a zig-zag at 2.7 units a second, flipping every `flip` seconds.
GhostTrail ZigZag(double flip) {
    GhostTrail trail;
    float x = 0, y = -3, heading = 1;
    for (double t = 0; t < 600; t += flip) {
        trail.Add(t, {x, y});
        x += heading * 2.7f * static_cast<float>(flip);
        y += 2.7f * static_cast<float>(flip);
        heading = -heading;
    }
    return trail;
}

// An invulnerable Endless round of the "InGame" scene, two ticks in, drawn by `renderer`.
std::unique_ptr<Engine> StartRound(SdlOffscreenRenderer& renderer) {
    auto engine = std::make_unique<Engine>(1);
    Sprites::SetRenderer(&renderer);
    Sprites::Preload();
    AddStandardSystems(*engine);
    engine->AddSystem<RenderSystem>(renderer);
    engine->AddSystem<InputInjector>();
    RegisterGameScenes(engine->Scenes());
    GameManager& manager = DirectStart::CreateGameManager();
    DirectStart::LoadWorldAndPlayer();
    std::string error;
    DirectStart::PickRound(manager, false, {}, error);
    DirectStart::CountAsTutorialDone(manager);
    engine->Scenes().LoadSceneImmediately("InGame");
    engine->Step(kDt);
    engine->Step(kDt);
    DrowLine::Instance->EffectCollistion = false;
    return engine;
}

void EndRound(std::unique_ptr<Engine>& engine) {
    engine.reset();
    GameManager::Player.reset();
    PlayerPrefs::Close();
    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
}

void GhostFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Application::SetScreenSize(540, 960);
    PlayerPrefs::Close();
    auto renderer = SdlOffscreenRenderer::Create(540, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const int ghosts = static_cast<int>(state.range(0));
    const GhostTrail best = ZigZag(0.6), leader = ZigZag(0.45);
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = StartRound(*renderer);
        auto& taps = *engine->GetSystem<InputInjector>();
        if (ghosts >= 1) GhostStar::Instance->Show(best, false);
        if (ghosts >= 2) GhostStar::Instance->Show(leader, true);
        taps.Tap({270, 300});
        for (int frame = 1; frame < kWarmFrames; ++frame) engine->Step(kDt);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame % 42 == 0) taps.Tap({270, 300});
            engine->Step(kDt);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        frames += kFrames;
        if (!IngameManagers::IsStartGame() || GhostStar::Instance->Shown() != static_cast<size_t>(ghosts))
            state.SkipWithError("the round did not play with its ghosts");
        EndRound(engine);
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = seconds * 1000 / static_cast<double>(frames);
}

// Two ghosts (the best and a leader's) on for half a second, off for the next, through the round.
void GhostShare(benchmark::State& state) {
    Log::SetEcho(false);
    Application::SetScreenSize(540, 960);
    PlayerPrefs::Close();
    auto renderer = SdlOffscreenRenderer::Create(540, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const GhostTrail best = ZigZag(0.6), leader = ZigZag(0.45);
    double on = 0, off = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto engine = StartRound(*renderer);
        auto& taps = *engine->GetSystem<InputInjector>();
        GhostStar::Instance->Show(best, false);
        GhostStar::Instance->Show(leader, true);
        GameObject& ghosts = GhostStar::Instance->gameObject();
        taps.Tap({270, 300});
        for (int frame = 1; frame < kWarmFrames; ++frame) engine->Step(kDt);
        for (int frame = 0; frame < kFrames * 2; ++frame) {
            const bool shown = frame / 30 % 2 == 0;
            if (frame % 30 == 0) ghosts.SetActive(shown);
            if (frame % 42 == 0) taps.Tap({270, 300});
            const auto start = std::chrono::steady_clock::now();
            engine->Step(kDt);
            (shown ? on : off) +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        frames += kFrames;
        EndRound(engine);
    }
    state.counters["ms_with_ghosts"] = on * 1000 / static_cast<double>(frames);
    state.counters["ms_without"] = off * 1000 / static_cast<double>(frames);
    state.counters["ghost_share_pct"] = (on / off - 1) * 100;
}

BENCHMARK(GhostShare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GhostFrame)
    ->ArgName("ghosts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
