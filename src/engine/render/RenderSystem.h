#pragma once
// Step 9 of the frame: clears with the main camera's background, draws the world renderers,
// then every RenderLayers layer (UI, overlays), takes the screenshots due this frame (read
// before presenting), and presents.
// `drawing` is the renderer that makes pixels (a window, or the software renderer of a headless
// run that takes screenshots). `idle`, when given, is used on frames nobody sees: a headless run
// draws only the frames it saves, yet the layers are called every frame with a renderer.
#include <optional>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/render/TickInterpolation.h"

namespace nuxa {

class Renderer;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Renderer& drawing, Renderer* idle = nullptr);
    ~RenderSystem() override;

    // A screenshot on the first frame at or after `atSeconds` of real time, or at the end of
    // the run (TakeFinalScreenshots) when there is no time.
    void AddScreenshot(std::string pngPath, std::optional<double> atSeconds);
    // Draws the current state once more and saves the screenshots not taken yet.
    void TakeFinalScreenshots();
    int ScreenshotsFailed() const { return failed; }
    int ScreenshotsTaken() const { return taken; }

    // Draws one frame (world, then layers) into a renderer, without presenting.
    static void DrawFrame(Renderer& renderer);

    // Draws the world between the last two ticks (a window: smooth at any refresh rate). Off,
    // it draws the state as the last tick left it (headless pictures show exact ticks).
    void SetInterpolation(bool on) { interpolate = on; }
    void OnBeforeLastTick() override;
    void OnRender() override;

private:
    struct Shot {
        std::string path;
        std::optional<double> at;
        bool done = false;
    };
    void Save(Shot& shot);

    Renderer& drawing;
    Renderer* idle;
    std::vector<Shot> shots;
    int failed = 0;
    int taken = 0;
    bool gathered = false;      // the pictures of a scene's first frame drawn side by side
    std::string gatheredScene;  // ... of this scene
    bool drawAhead = false;
    bool interpolate = false;
    TickInterpolation interpolation;
};

}  // namespace nuxa
