/*
 * Draws each frame and takes the requested screenshots. OnRender applies interpolation, picks the
 * drawing or the idle renderer, has sprites prepared when a scene is new, draws, saves the shots
 * that are due, then restores and presents. Shots without a time, or whose time never came, wait
 * for TakeFinalScreenshots.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldView.h"
#include "engine/time/Time.h"

namespace nuxa {

RenderSystem::RenderSystem(Renderer& drawing, Renderer* idle) : drawing(drawing), idle(idle) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::AddScreenshot(std::string pngPath, std::optional<double> atSeconds) {
    shots.push_back({std::move(pngPath), atSeconds});
}

void RenderSystem::DrawFrame(Renderer& renderer) {
    // Without a camera the world is skipped and the ground is black, but the layers are still
    // drawn.
    Camera* camera = Camera::main();
    renderer.SetClip(std::nullopt);
    renderer.Clear(camera ? camera->backgroundColor : Color::black());
    if (camera) {
        const float height = static_cast<float>(renderer.Height());
        const WorldView view{renderer, camera->transform().position().xy(),
                             height / (2 * camera->orthographicSize), static_cast<float>(renderer.Width()),
                             height};
        for (WorldRenderer* r : WorldRenderer::Sorted()) r->Draw(view);
    }
    RenderLayers::DrawAll(renderer);
}

void RenderSystem::OnBeforeLastTick() {
    if (interpolate) interpolation.Snapshot();
}

void RenderSystem::OnRender() {
    if (interpolate) {
        if (Engine* engine = Engine::CurrentOrNull())
            interpolation.Apply(static_cast<float>(engine->TickFraction()));
    }
    // Set by the first frame of a scene and acted on here in the next one, so the work does not
    // lengthen that first frame.
    if (drawAhead) {
        drawAhead = false;
        Sprites::Prepare(Sprites::AskedFor());
    }
    bool due = false;
    for (const Shot& shot : shots) {
        if (!shot.done && shot.at && Time::realtimeExact >= *shot.at - Time::kEpsilon) due = true;
    }
    // The idle renderer, if there is one, takes the frames from which no shot is due.
    Renderer& renderer = (idle && !due) ? *idle : drawing;
    // The first frame of a scene has the pictures it shows drawn side by side (as does each frame
    // a headless run saves); after it, in a window, those the scene asked for and did not show
    // yet are drawn ahead of need.
    const std::string scene = Engine::Current().Scenes().ActiveSceneName();
    // True for the very first frame too, even if the scene's name equals the empty initial
    // gatheredScene.
    const bool firstOfScene = !gathered || scene != gatheredScene;
    if (&renderer == &drawing && (due || firstOfScene)) {
        gathered = true;
        gatheredScene = scene;
        Sprites::PrepareShown(&RenderSystem::DrawFrame);
        // Only without an idle renderer, which is the windowed case.
        drawAhead = !idle;
    }
    DrawFrame(renderer);
    if (due) {
        // Saved before Present, while the frame just drawn is still the current one. Shots due
        // together all show this frame.
        for (Shot& shot : shots) {
            if (!shot.done && shot.at && Time::realtimeExact >= *shot.at - Time::kEpsilon) Save(shot);
        }
    }
    // Comes after the last draw, so that both PrepareShown and DrawFrame see the state Apply left.
    interpolation.Restore();
    renderer.Present();
}

void RenderSystem::TakeFinalScreenshots() {
    bool any = false;
    for (const Shot& shot : shots) any = any || !shot.done;
    if (!any) return;
    // One frame serves all the remaining shots, and none is drawn when every shot is done.
    DrawFrame(drawing);
    for (Shot& shot : shots) {
        if (shot.done) continue;
        if (shot.at) {
            Log::Warning("RENDER: the run ended before " + std::to_string(*shot.at) + " s; " + shot.path +
                         " shows the last frame");
        }
        Save(shot);
    }
}

void RenderSystem::Save(Shot& shot) {
    // Marked before the attempt, so a shot that fails is counted once and not tried again on later
    // frames.
    shot.done = true;
    if (drawing.SaveScreenshot(shot.path)) {
        ++taken;
        Log::Info("RENDER: screenshot " + shot.path + " at " + std::to_string(Time::realtimeExact) + " s");
    } else {
        ++failed;
    }
}

}  // namespace nuxa
