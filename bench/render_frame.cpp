// One rendered frame at 540 x 960 with SDL's software renderer (the headless screenshot path):
// the Gallery scene as the game shows it, and a busy world: a scrolling tiled background, the
// floor, seventy rotated trap bodies, twenty friendly stars, the player's star with its sparks,
// and a screen of nine-sliced panels and text lines on top.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "game/scenes/GameScenes.h"

namespace {

using namespace nuxa;

// Builds two scenes and times nothing but drawing and presenting them. Both benchmarks follow one
// path: set the screen size, create the renderer, give it to Sprites, preload the pictures, build
// the scene, run the timed loop, then clear the shared state. That state (the render layers, the
// pictures and their renderer) is global and Google Benchmark may call a function several times
// while it settles the iteration count, so each call must set it up and clear it again. Sprite
// places one picture and returns its component for further tuning.
SpriteRenderer& Sprite(const std::string& picture, Vec3 at, float scale, int order) {
    GameObject& object = GameObject::Create(picture);
    object.transform().localPosition = at;
    object.transform().localScale = {scale, scale, 1};
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.sortingOrder = order;
    return sprite;
}

void BuildBusyWorld() {
    GameObject::Create("Main Camera").AddComponent<Camera>();
    auto& background = Sprite("Background/4", {0, 0, 0}, 1, -10);
    background.drawMode = SpriteRenderer::DrawMode::Tiled;
    // 5.625 is 10 x 540 / 960, the width that goes with ten units of height at the window's
    // proportions; the height of 40 makes the tiling run far past that.
    background.size = {5.625f, 40};
    background.tileOffset = {0, 0.37f};
    Sprite("Floor/4", {0, -3.6f, 0}, 1, -5);
    for (int i = 0; i < 70; ++i) {
        // 10 and 7 share no factor, so the seventy indices name seventy different pictures: 0
        // gives Trap/1/1, 10 gives Trap/1/4 and 69 gives Trap/10/7.
        auto& trap = Sprite("Trap/" + std::to_string(i % 10 + 1) + "/" + std::to_string(i % 7 + 1),
                            {Random::Range(-2.6f, 2.6f), Random::Range(-4.5f, 4.5f), 0}, 0.3f, 0);
        trap.transform().localEulerAngles.z = Random::Range(0.0f, 360.0f);
    }
    for (int i = 0; i < 20; ++i)
        Sprite("FriendlyStar", {Random::Range(-2.6f, 2.6f), Random::Range(-4.5f, 4.5f), 0}, 0.3f, 1);
    Sprite("PlayerStar/4", {0, -2, 0}, 0.45f, 5).transform().localEulerAngles.z = 20;
    auto& sparks = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    sparks.transform().localPosition = {0, -2, 0};
    sparks.burstCount = 150;
    // A lifetime far beyond the 0.4 s simulated below keeps the burst alive, spread out from its
    // origin, for the frames that are timed.
    sparks.startLifetime = 10;
    sparks.Play();
    sparks.Simulate(0.4f);
}

void AddInterfaceLayer() {
    // Static, so that the layer's callback, which captures nothing, can still read the lines after
    // this function returns. Rendering the text here keeps that work out of the timed loop.
    static std::vector<std::shared_ptr<nuxa::Sprite>> lines;
    lines.clear();
    for (const char* text : {"SCORE 1250", "BEST 9800", "Tap to play", "World 4 - Level 12"})
        lines.push_back(Sprites::FromImage(Font::RenderLine(text, 44)));
    RenderLayers::Add(100, [](Renderer& renderer) {
        DrawSpriteParams panel;
        panel.destination = {30, 620, 480, 300};
        panel.borderScale = 0.5f;
        renderer.DrawSprite(*Sprites::Get("Panel"), panel);
        for (int i = 0; i < 3; ++i) {
            DrawSpriteParams button;
            // The buttons start at x = 60, 210 and 360, with gaps of 20; the last ends at 490,
            // inside the panel's right edge at 510.
            button.destination = {60.0f + i * 150, 820, 130, 70};
            button.borderScale = 0.5f;
            renderer.DrawSprite(*Sprites::Get("Button"), button);
        }
        float y = 30;
        for (const auto& line : lines) {
            DrawSpriteParams text;
            // Taking the texture's own width and height draws the text unscaled.
            text.destination = {40, y, static_cast<float>(line->texture->width),
                                static_cast<float>(line->texture->height)};
            renderer.DrawSprite(*line, text);
            y += 60;
        }
    });
}

void BusyFrame(benchmark::State& state) {
    Application::SetScreenSize(540, 960);
    auto renderer = SdlOffscreenRenderer::Create(540, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    Harness harness;
    // Comes before Preload and AddInterfaceLayer, which both create pictures through Sprites.
    Sprites::SetRenderer(renderer.get());
    Sprites::Preload();
    BuildBusyWorld();
    AddInterfaceLayer();
    // No ticks are stepped here, so the cost is that of drawing a standing scene, not of updating
    // it.
    for (auto _ : state) {
        RenderSystem::DrawFrame(*renderer);
        renderer->Present();
    }
    // Saved after the loop, so writing the file is not timed.
    if (const char* png = std::getenv("NUXA_BENCH_PNG")) renderer->SaveScreenshot(png);
    // Clears the global layers and pictures while the renderer still exists; it is destroyed when
    // this function returns.
    RenderLayers::Clear();
    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
}

void GalleryFrame(benchmark::State& state) {
    Application::SetScreenSize(540, 960);
    auto renderer = SdlOffscreenRenderer::Create(540, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    Harness harness;
    harness.WithStandardSystems();
    Sprites::SetRenderer(renderer.get());
    Sprites::Preload();
    RegisterGameScenes(harness.Scenes());
    harness.Scenes().LoadSceneImmediately("Gallery");
    harness.StepFrames(3);  // lay out and draw every picture once before timing
    for (auto _ : state) {
        RenderSystem::DrawFrame(*renderer);
        renderer->Present();
    }
    if (const char* png = std::getenv("NUXA_BENCH_GALLERY_PNG")) renderer->SaveScreenshot(png);
    RenderLayers::Clear();
    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
}

}  // namespace

BENCHMARK(GalleryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// At 20 ms a frame, two seconds would average about a hundred frames.
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
