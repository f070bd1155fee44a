// Draws small world scenes with the software renderer into an offscreen frame and looks at the
// pixels where things should (and should not) be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace nuxa {
namespace {

// At 96 pixels a unit this frame shows 5.625 by 10 units, so with the camera at the origin a test
// point must stay within about 2.8 units sideways and 5 units up or down to land on it.
constexpr int kWidth = 540, kHeight = 960;
// The opaque form, alpha byte first, of the colour SetUp gives the camera; change the two together
// or every check for an empty spot fails.
constexpr uint32_t kBackground = 0xFF102030;

class WorldDrawing : public ::testing::Test {
protected:
    // The renderer goes to Sprites before a test asks for a picture. If it cannot be created, the
    // ASSERT ends SetUp and the test body is skipped, while TearDown still runs.
    void SetUp() override {
        Application::SetScreenSize(kWidth, kHeight);
        renderer = SdlOffscreenRenderer::Create(kWidth, kHeight);
        ASSERT_TRUE(renderer);
        Sprites::SetRenderer(renderer.get());
        Camera& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
        camera.backgroundColor = Color::Hex(0x102030);
    }
    // Sprites is static and was given a raw pointer, so it has to let go before the fixture
    // destroys the renderer. Clearing the cache keeps pictures from one test out of the next.
    void TearDown() override {
        Sprites::SetRenderer(nullptr);
        Sprites::Clear();
    }
    // Screen pixel (top-left origin) of a world point with the camera at the origin.
    static std::pair<int, int> PixelOf(Vec2 world) {
        // World y points up and pixel rows count down, hence the minus. For example {1.2, -2}
        // becomes column 270 + 115 = 385 and row 480 + 192 = 672.
        return {static_cast<int>(kWidth / 2 + world.x * 96), static_cast<int>(kHeight / 2 - world.y * 96)};
    }
    uint32_t At(const ArtImage& frame, Vec2 world) {
        auto [x, y] = PixelOf(world);
        return frame.At(x, y);
    }

    // Built with the fixture, before SetUp creates the camera, and new for each test.
    Harness harness;
    std::unique_ptr<SdlOffscreenRenderer> renderer;
};

// Returns the component by reference so that a test can go on to change its tint, order or draw
// mode before drawing.
SpriteRenderer& AddSprite(const char* name, const char* picture, Vec3 at) {
    GameObject& object = GameObject::Create(name);
    object.transform().localPosition = at;
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.SetSprite(picture);
    return sprite;
}

TEST_F(WorldDrawing, SpritesShowWhereTheyAreAndNowhereElse) {
    auto& star = AddSprite("Star", "PlayerStar/1", {-1.5f, 2, 0});
    ASSERT_TRUE(star.sprite);
    auto& trap = AddSprite("Trap", "Trap/3/2", {1.2f, -2, 0});
    trap.transform().localEulerAngles.z = 30;
    trap.transform().localScale = {0.5f, 0.5f, 1};
    // Two ways of not being seen: this object is inactive, while the next one stays active with a
    // tint whose alpha is zero.
    auto& hidden = AddSprite("Hidden", "FriendlyStar", {1.5f, 3, 0});
    hidden.gameObject().SetActive(false);
    auto& clear = AddSprite("Clear", "FriendlyStar", {-1.5f, -3, 0});
    clear.color.a = 0;

    // Draws one frame straight from the scene as it was set up; no engine step runs first.
    RenderSystem::DrawFrame(*renderer);
    const ArtImage frame = renderer->ReadFrame();
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_NE(At(frame, {-1.5f, 2}), kBackground);
    EXPECT_NE(At(frame, {1.2f, -2}), kBackground);
    // The first two points are where the inactive and the transparent sprite would show; the other
    // two never had a sprite.
    for (Vec2 empty : {Vec2{1.5f, 3}, Vec2{-1.5f, -3}, Vec2{0, 0}, Vec2{2.5f, 4.5f}}) {
        SCOPED_TRACE(std::to_string(empty.x) + ", " + std::to_string(empty.y));
        EXPECT_EQ(At(frame, empty), kBackground);
    }
    // Half scale: the trap's picture (192 pixels = 2 units) covers about one unit.
    EXPECT_EQ(At(frame, {1.2f + 0.9f, -2}), kBackground);
}

TEST_F(WorldDrawing, TintAndOrderDecideWhatIsOnTop) {
    auto& below = AddSprite("Below", "Glow", {0, 0, 0});
    below.color = {1, 0, 0, 1};
    below.sortingOrder = 1;
    auto& above = AddSprite("Above", "Glow", {0, 0, 0});
    above.color = {0, 0, 1, 1};
    above.sortingOrder = 2;
    RenderSystem::DrawFrame(*renderer);
    uint32_t middle = At(renderer->ReadFrame(), {0, 0});
    // Pixels are ARGB, so blue is the lowest byte and red sits 16 bits up.
    EXPECT_GT(middle & 0xFF, (middle >> 16) & 0xFF) << std::hex << middle;  // more blue than red

    // Only the number changes, from 1 to 3 against the other's 2. Both sprites keep their place
    // and their order of creation, so the swap must come from sortingOrder.
    below.sortingOrder = 3;
    RenderSystem::DrawFrame(*renderer);
    middle = At(renderer->ReadFrame(), {0, 0});
    EXPECT_GT((middle >> 16) & 0xFF, middle & 0xFF) << std::hex << middle;
}

TEST_F(WorldDrawing, TiledSpriteCoversItsAreaOnly) {
    auto& floor = AddSprite("Floor", "Background/2", {0, -2.5f, 0});
    floor.drawMode = SpriteRenderer::DrawMode::Tiled;
    floor.size = {3, 5};  // x -1.5..1.5, y -5..0: more than one tile high, less than one wide
    // The offset may shift the pattern but not the area it fills, which the points below verify.
    floor.tileOffset = {0.25f, 0.6f};
    RenderSystem::DrawFrame(*renderer);
    const ArtImage frame = renderer->ReadFrame();
    // Each point lies 0.1 units, about 10 pixels, inside the edges.
    for (Vec2 inside : {Vec2{-1.4f, -0.1f}, Vec2{0, -2.5f}, Vec2{1.4f, -4.9f}})
        EXPECT_NE(At(frame, inside), kBackground);
    // Just past the left, right and top edges. The bottom edge, y -5, is also the bottom of the
    // frame, so there is nothing below it to look at.
    for (Vec2 outside : {Vec2{-1.6f, -2}, Vec2{1.6f, -2}, Vec2{0, 0.1f}})
        EXPECT_EQ(At(frame, outside), kBackground);
}

TEST_F(WorldDrawing, ParticlesAreDrawnAroundTheEmitter) {
    GameObject& emitter = GameObject::Create("Sparks");
    emitter.transform().localPosition = {1, 1, 0};
    auto& particles = emitter.AddComponent<ParticleSystem>();
    particles.spriteName = "Particle/Spark";
    // With no speed and no size variation the burst stays on the emitter at its full size, so one
    // pixel there is enough to find it.
    particles.startSpeed = 0;
    particles.startSize = 1;
    particles.sizeVariation = 0;
    particles.burstCount = 3;
    particles.Play();
    RenderSystem::DrawFrame(*renderer);
    const ArtImage frame = renderer->ReadFrame();
    EXPECT_NE(At(frame, {1, 1}), kBackground);
    EXPECT_EQ(At(frame, {-1, -1}), kBackground);
}

TEST_F(WorldDrawing, ScreenshotIsTakenOnTheFrameItIsDueAndSavedAsPng) {
    AddSprite("Star", "PlayerStar/4", {0, 0, 0});
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("nuxa-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto halfSecond = dir / "half.png", end = dir / "end.png";
    // Takes the frames on which no screenshot is due, and its count of sprites tells how many
    // those were.
    NullRenderer idle(kWidth, kHeight);
    auto& render = harness.GetEngine().AddSystem<RenderSystem>(*renderer, &idle);
    render.AddScreenshot(halfSecond.string(), 0.5);
    // Without a time the screenshot waits for TakeFinalScreenshots.
    render.AddScreenshot(end.string(), std::nullopt);

    // The harness steps 60 frames a second by default: 29 frames end at 0.483 s, just short of the
    // half second, and the 30th reaches it.
    harness.StepFrames(29);
    EXPECT_FALSE(std::filesystem::exists(halfSecond));
    EXPECT_EQ(idle.spritesDrawn, 29);  // frames nobody sees still go through a renderer
    harness.Step();
    EXPECT_TRUE(std::filesystem::exists(halfSecond));
    EXPECT_FALSE(std::filesystem::exists(end));
    render.TakeFinalScreenshots();
    EXPECT_EQ(render.ScreenshotsTaken(), 2);
    std::ifstream png(end, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file starts with one non-text byte followed by these three letters, so the comparison
    // skips the first byte. The buffer starts zeroed, so a missing or empty file fails here.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot((dir / "missing-folder" / "x.png").string()));
    EXPECT_TRUE(log.Contains("RENDER: cannot write"));
    std::filesystem::remove_all(dir);
}

TEST_F(WorldDrawing, UnknownSpriteIsNullAndLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(Sprites::Get("Trap/11/1"), nullptr);
    // The second request has to give null again without adding a log line, which the count of one
    // below confirms.
    EXPECT_EQ(Sprites::Get("Trap/11/1"), nullptr);
    EXPECT_EQ(log.Count("no sprite named \"Trap/11/1\""), 1u);
}

// Runs without the fixture, so it sets and resets the renderer itself; the renderer is a local
// that Sprites must not keep pointing to.
TEST(Sprites, KeepSizesAndPivotsWithoutPixelsHeadless) {
    NullRenderer renderer(kWidth, kHeight);
    Sprites::SetRenderer(&renderer);
    auto star = Sprites::Get("PlayerStar/1");
    ASSERT_TRUE(star);
    EXPECT_EQ(Sprites::Get("PlayerStar/1"), star);    // cached
    EXPECT_FLOAT_EQ(star->WorldSize().x, 2.0f);       // 192 pixels at 96 per unit
    EXPECT_TRUE(Sprites::Get("Panel")->HasBorder());  // nine-slice borders come from the art kit
    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
}

}  // namespace
}  // namespace nuxa
