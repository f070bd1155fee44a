#include "engine/platform/sdl_SdlWindowRenderer.h"

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"

namespace nuxa {
namespace {

// Whether the machine has no device a GPU driver could draw through (on Linux: no DRM node, no
// NVIDIA or WSL device). OpenGL there is a software rasterizer, which maps tens of MB of its
// compiler into the process and keeps its own copy of every texture, to draw what the offscreen
// renderer draws in memory anyway.
bool NoGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    std::error_code error;
    for (const char* device : {"/dev/nvidiactl", "/dev/dxg"})
        if (std::filesystem::exists(device, error)) return false;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error)) {
        (void)node;
        return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = nullptr;
    if ((asked && *asked) || !NoGpuDevice())
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    else
        Log::Info("RENDER: no GPU device, drawing in memory");
    if (renderer) {
        SDL_RendererInfo info{};
        const bool software =
            SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software";
        if (!software) return std::make_unique<SdlWindowRenderer>(renderer);
        // Asked for by SDL_RENDER_DRIVER: the offscreen renderer makes its own.
        SDL_DestroyRenderer(renderer);
    }
    // The window's surface is shown as it is (on X11 through shared memory), not through a
    // texture of a GL renderer that SDL would otherwise make for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (auto offscreen = SdlOffscreenRenderer::ForWindowSurface(window)) return offscreen;
    // A window surface the offscreen renderer cannot blend into: SDL's software renderer on
    // its own, slower and without the smaller levels, still draws every picture.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("RENDER: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlWindowRenderer>(renderer);
}

void SdlWindowRenderer::DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) {
    const SDL_FRect dest{params.destination.x, params.destination.y, params.destination.width,
                         params.destination.height};
    const Chosen chosen = Prepare(sprite, params, source, dest.w, dest.h);
    if (!chosen.texture) return;
    ClearNow();
    Copy(chosen.texture, source, dest, params);
}

void SdlWindowRenderer::DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) {
    // The slices come from the full-size picture: borders are drawn near their own size.
    SDL_Rect whole{0, 0, 0, 0};
    const Chosen chosen = Prepare(sprite, params, whole, 0, 0);
    if (!chosen.texture) return;
    ClearNow();
    DrawPieces(chosen.texture, LayOut(sprite, params), 0, 0);
}

void SdlWindowRenderer::Present() {
    ClearNow();
    SDL_RenderPresent(renderer);
}

}  // namespace nuxa
