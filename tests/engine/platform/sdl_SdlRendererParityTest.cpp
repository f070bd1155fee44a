// A window shows what a screenshot shows: one busy frame (tiled and scaled scenery, turned
// traps, tinted and additive particles, nine-sliced panels, text, a translucent shade, a clip)
// drawn by the window renderer in a window of SDL's dummy video driver, and by the offscreen
// renderer, must match within what their two ways of scaling and blending may differ by; and a
// window without a GPU, which draws with the offscreen renderer into its surface, must match the
// offscreen frame exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/platform/sdl_SdlWindowRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace nuxa {
namespace {

constexpr int kWidth = 540, kHeight = 960;

SpriteRenderer& Add(const std::string& picture, Vec3 at, float scale, float angle, int order) {
    GameObject& object = GameObject::Create(picture);
    object.transform().localPosition = at;
    object.transform().localScale = {scale, scale, 1};
    object.transform().localEulerAngles.z = angle;
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    sprite.sortingOrder = order;
    return sprite;
}

void BuildWorld() {
    GameObject::Create("Main Camera").AddComponent<Camera>();
    auto& background = Add("Background/2", {0, 0, 0}, 1, 0, -10);
    background.drawMode = SpriteRenderer::DrawMode::Tiled;
    background.size = {5.625f, 40};
    background.tileOffset = {0, 0.37f};
    Add("Floor/2", {0, -3.6f, 0}, 1, 0, -5);
    for (int i = 0; i < 24; ++i) {
        Add("Trap/" + std::to_string(i % 10 + 1) + "/" + std::to_string(i % 7 + 1),
            {-2.4f + 0.2f * i, 4.2f - 0.35f * i, 0}, 0.25f + 0.02f * (i % 5), 15.0f * i, 0);
    }
    Add("FriendlyStar", {1.8f, 1, 0}, 0.4f, 0, 1).color = {1, 0.8f, 0.6f, 0.7f};
    Add("PlayerStar/3", {0, -2, 0}, 0.45f, 20, 5);
    auto& sparks = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    sparks.transform().localPosition = {0, -2, 0};
    sparks.burstCount = 60;
    sparks.startLifetime = 10;
    sparks.Play();
    sparks.Simulate(0.4f);
}

// A line of text, made anew on each renderer (a texture belongs to the renderer that made it).
std::shared_ptr<Sprite> line;

// The interface on top.
void AddInterface() {
    RenderLayers::Add(100, [](Renderer& renderer) {
        renderer.FillRect({0, 0, kWidth, kHeight}, {0, 0, 0.1f, 0.35f});
        DrawSpriteParams panel;
        panel.destination = {30, 620, 480, 300};
        panel.borderScale = 0.5f;
        renderer.DrawSprite(*Sprites::Get("Panel"), panel);
        renderer.SetClip(Rect{40, 640, 300, 260});
        for (int i = 0; i < 3; ++i) {
            DrawSpriteParams button;
            button.destination = {60.0f + i * 150, 820, 130, 70};
            button.borderScale = 0.5f;
            renderer.DrawSprite(*Sprites::Get("Button"), button);
        }
        renderer.SetClip(std::nullopt);
        DrawSpriteParams text;
        text.destination = {40, 30, static_cast<float>(line->texture->width),
                            static_cast<float>(line->texture->height)};
        renderer.DrawSprite(*line, text);
    });
}

// The frame after a few: prepared copies are made on a picture's second showing.
ArtImage Draw(SdlRenderer& renderer) {
    Sprites::SetRenderer(&renderer);
    line = Sprites::FromImage(Font::RenderLine("SCORE 1250", 44));
    ArtImage frame;
    for (int i = 0; i < 3; ++i) {
        RenderSystem::DrawFrame(renderer);
        frame = renderer.ReadFrame();
        renderer.Present();
    }
    line.reset();
    Sprites::SetRenderer(nullptr);
    return frame;
}

struct Difference {
    double mean = 0;      // per channel, 0..255
    double farShare = 0;  // of pixels with a channel more than 64 apart
};

Difference Compare(const ArtImage& a, const ArtImage& b) {
    Difference d;
    size_t far = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int shift : {16, 8, 0}) {
            const int v = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                   static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            d.mean += v;
            worst = std::max(worst, v);
        }
        far += worst > 64;
    }
    d.mean /= 3.0 * static_cast<double>(a.pixels.size());
    d.farShare = static_cast<double>(far) / static_cast<double>(a.pixels.size());
    return d;
}

TEST(SdlRendererParity, AWindowShowsWhatTheOffscreenFrameHolds) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    Application::SetScreenSize(kWidth, kHeight);
    Harness harness;
    BuildWorld();
    AddInterface();

    auto offscreen = SdlOffscreenRenderer::Create(kWidth, kHeight);
    ASSERT_TRUE(offscreen);
    const ArtImage expected = Draw(*offscreen);
    offscreen.reset();
    ASSERT_EQ(expected.pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    std::vector<uint32_t> colours = expected.pixels;
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 5000)
        << "a frame with little in it";

    SDL_Window* window = SDL_CreateWindow("parity", 0, 0, kWidth, kHeight, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(sdl) << SDL_GetError();
        SdlWindowRenderer windowRenderer(sdl);
        const ArtImage shown = Draw(windowRenderer);
        ASSERT_EQ(shown.pixels.size(), expected.pixels.size());
        const Difference d = Compare(expected, shown);
        // Measured: a mean of about 1 level, and 5 pixels in 10,000 far apart (edges of shrunk
        // pictures, sampled from smaller levels offscreen); panels a pixel off make it 48.
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LT(d.farShare, 0.002);
    }
    {
        // The dummy driver has no GPU, so this is the offscreen renderer on the window's surface.
        auto chosen = SdlRenderer::ForWindow(window);
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(chosen->UsesSmallerLevels());
        const ArtImage shown = Draw(*chosen);
        EXPECT_TRUE(shown.pixels == expected.pixels);
    }
    SDL_DestroyWindow(window);
    RenderLayers::Clear();
    Sprites::Clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlRendererParity, AWindowDrawnInMemoryFollowsItsSize) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("resized", 0, 0, 120, 90, SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        auto renderer = SdlRenderer::ForWindow(window);
        ASSERT_TRUE(renderer);
        const Color shade{0.2f, 0.4f, 0.6f, 0.5f};  // blended into the frame in memory
        for (auto [w, h] : {std::pair{120, 90}, std::pair{300, 200}, std::pair{64, 48}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            SDL_SetWindowSize(window, w, h);
            SDL_PumpEvents();
            ASSERT_EQ(renderer->Width(), w);
            ASSERT_EQ(renderer->Height(), h);
            renderer->Clear({0, 0, 0, 1});
            renderer->FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, shade);
            const ArtImage frame = renderer->ReadFrame();
            ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(w) * h);
            EXPECT_EQ(frame.pixels.front(), frame.pixels.back());
            EXPECT_NE(frame.pixels.back(), 0xFF000000u);
            renderer->Present();
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace nuxa
