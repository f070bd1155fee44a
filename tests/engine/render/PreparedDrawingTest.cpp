// The software renderer draws what repeats from prepared copies: the frame must look as it does
// when everything is drawn directly (the first frame), whatever the draw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/ArtImage.h"

namespace nuxa {
namespace {

// Small, so that the cases can easily reach past the edges and cover the whole frame.
constexpr int kWidth = 160, kHeight = 120;

// Pixels are 0xAARRGGBB. Unless opaque, alpha rises from 0 in the first column to 255 in the last,
// so w must be at least 2. With w = 64 the clear band is columns 22 to 31; its colour stays set
// under alpha 0, so scaling that ignored alpha would let it show.
ArtImage Picture(int w, int h, bool opaque) {
    ArtImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t a = opaque ? 255 : (x * 255 / (w - 1)) & 0xFF;
            const uint32_t hole = !opaque && x > w / 3 && x < w / 2 ? 0 : a;  // a fully clear band
            image.pixels.push_back((hole << 24) | ((x * 4 & 0xFF) << 16) | ((y * 5 & 0xFF) << 8) | 0x40);
        }
    }
    return image;
}

// The greatest gap in red, green or blue, from 0 to 255; alpha is left out. The loop runs over the
// size of a, so b must not be smaller.
int LargestDifference(const ArtImage& a, const ArtImage& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {16, 8, 0})
            worst = std::max(worst, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                             static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
    return worst;
}

DrawSpriteParams At(Rect destination, Color tint = Color::white()) {
    DrawSpriteParams p;
    p.destination = destination;
    p.tint = tint;
    return p;
}

TEST(PreparedDrawing, CopiesDrawWhatDirectDrawingDraws) {
    auto renderer = SdlOffscreenRenderer::Create(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    // Set before the sprites are made, because a texture belongs to the renderer that made it. The
    // sprites are declared after the renderer, so they are destroyed before it.
    Sprites::SetRenderer(renderer.get());
    auto soft = Sprites::FromImage(Picture(64, 48, false));
    auto opaque = Sprites::FromImage(Picture(kWidth, kHeight, true));
    auto frame = Sprites::FromImage(Picture(kWidth, kHeight, false));
    auto panel = Sprites::FromImage(Picture(32, 32, false));
    // Borders of 8 leave a middle of 16 by 16 in the 32 by 32 picture. The nine-sliced case draws
    // them at half scale, 4 pixels wide.
    panel->borderLeft = panel->borderRight = panel->borderTop = panel->borderBottom = 8;

    struct Case {
        const char* what;
        std::function<void(Renderer&)> draw;
        bool copied;  // whether a copy is expected to be kept
    };
    // Each case varies what a copy might get wrong: scale, tint, borders, clip, blending, angle,
    // or what lies beneath.
    const Case cases[] = {
        {"grown, at a fraction of a pixel",
         [&](Renderer& r) {
             r.DrawSprite(*soft, At({10.4f, 20.7f, 130, 97}));
         },
         true},
        {"shrunk and tinted",
         [&](Renderer& r) {
             r.DrawSprite(*soft, At({5, 5, 40, 30}, {0.5f, 0.8f, 1, 0.6f}));
         },
         true},
        {"same size, tinted",
         [&](Renderer& r) {
             r.DrawSprite(*soft, At({70, 40, 64, 48}, {1, 1, 1, 0.35f}));
         },
         true},
        {"nine-sliced",
         [&](Renderer& r) {
             DrawSpriteParams p = At({12, 14, 130, 90}, {1, 1, 1, 0.8f});
             p.borderScale = 0.5f;
             r.DrawSprite(*panel, p);
         },
         true},
        {"clipped, partly off the frame",
         [&](Renderer& r) {
             r.SetClip(Rect{30, 20, 100, 70});
             r.DrawSprite(*soft, At({-20, 30, 128, 96}));
             // Reaches x = 190, past both the frame and the clip. The clip covers x 30 to 130 and
             // y 20 to 90, so what shows is x 100 to 130 and y 20 to 50.
             r.FillRect({100, 0, 90, 50}, {0.2f, 0.9f, 0.3f, 0.4f});
             // The clip stays on the renderer until it is taken off, and would otherwise reach
             // into later draws.
             r.SetClip(std::nullopt);
         },
         true},
        {"added",
         [&](Renderer& r) {
             DrawSpriteParams p = At({20, 10, 100, 75}, {1, 0.5f, 0.5f, 0.9f});
             p.blend = BlendMode::Additive;
             r.DrawSprite(*soft, p);
         },
         true},
        {"turned",
         [&](Renderer& r) {
             DrawSpriteParams p = At({40, 30, 96, 72});
             p.angleDegrees = 30;
             // Measured from the corner of the destination: half of 96 by 72, so the picture turns
             // about its middle.
             p.center = {48, 36};
             r.DrawSprite(*soft, p);
         },
         true},
        {"turned, shrunk, flipped and tinted, partly off the frame",
         [&](Renderer& r) {
             DrawSpriteParams p = At({-12.6f, 70.3f, 40, 30}, {1, 0.8f, 0.6f, 0.7f});
             p.angleDegrees = 203.5f;
             p.center = {10, 22};
             p.flipX = true;
             r.DrawSprite(*soft, p);
         },
         true},
        {"turned and added, over an opaque picture",
         [&](Renderer& r) {
             // Covers the clear colour first, so the additive draw is checked over varied pixels
             // rather than one flat colour.
             r.DrawSprite(*opaque, At({0, 0, kWidth, kHeight}));
             DrawSpriteParams p = At({50, 20, 64, 48}, {0.6f, 1, 1, 0.8f});
             p.angleDegrees = -71;
             p.center = {32, 24};
             p.blend = BlendMode::Additive;
             r.DrawSprite(*soft, p);
         },
         true},
        {"grown past the frame on every side: drawn directly rather than kept larger than the frame",
         [&](Renderer& r) {
             // Spans x -130 to 290 and y -100 to 220 around a frame of 160 by 120, so a full copy
             // would be mostly pixels that never show.
             r.DrawSprite(*soft, At({-130, -100, 420, 320}, {1, 1, 1, 0.9f}));
             DrawSpriteParams p = At({-150, -150, 460, 420});
             p.angleDegrees = 10;
             p.center = {230, 210};
             r.DrawSprite(*soft, p);
         },
         false},
        {"translucent fills",
         [&](Renderer& r) {
             r.FillRect({3.7f, 8.2f, 50.9f, 40.5f}, {1, 1, 1, 0.07f});
             r.FillRect({-10, 60, 300, 20}, {0, 0, 0.5f, 0.5f});
         },
         false},
        {"opaque over the whole frame first",
         [&](Renderer& r) {
             r.DrawSprite(*opaque, At({0, 0, kWidth, kHeight}));
             r.DrawSprite(*soft, At({10, 10, 64, 48}, {1, 1, 1, 0.5f}));
         },
         true},
        {"translucent over the whole frame first: the clear still shows",
         [&](Renderer& r) {
             // Covers the frame in size but not in alpha, so the clear beneath it must not be
             // skipped.
             r.DrawSprite(*frame, At({0, 0, kWidth, kHeight}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawFrame = [&] {
            // The same clear in every frame, so any difference comes from how the case was drawn.
            renderer->Clear({0.8f, 0.1f, 0.2f, 1});
            c.draw(*renderer);
            ArtImage shot = renderer->ReadFrame();
            renderer->Present();
            return shot;
        };
        // The order matters: the first frame is drawn directly, the second makes the copies, and
        // the third is the one drawn from them.
        const ArtImage direct = drawFrame();
        drawFrame();  // copies are made here
        const ArtImage fromCopies = drawFrame();
        ASSERT_EQ(direct.pixels.size(), fromCopies.pixels.size());
        // Up to 6 levels of 255 are allowed in a channel, since a copy is rounded once when made
        // and again when blended.
        EXPECT_LE(LargestDifference(direct, fromCopies), 6);
        // Counts whatever the renderer still keeps, so a copy left from an earlier case would
        // spoil a case that expects none; hence the run of empty frames below.
        EXPECT_EQ(renderer->PreparedCopiesKept() > 0, c.copied);
        // Leave the copies of this case to age out before the next.
        for (int i = 0; i < 80; ++i) renderer->Present();
    }
    // Sprites must not keep pointing at a renderer that is about to be destroyed.
    Sprites::SetRenderer(nullptr);
}

TEST(PreparedDrawing, ATintThatChangesEveryFrameLooksAsDrawnDirectly) {
    // The tint changes every frame, so the copy is kept untinted and tinted as it is blended.
    const Color tints[] = {{1, 1, 1, 0.9f}, {0.9f, 0.7f, 1, 0.6f}, {0.4f, 1, 0.8f, 0.45f}};
    // One whole frame. The place and size stay the same from call to call, so the tint is all that
    // changes.
    auto draw = [](SdlOffscreenRenderer& renderer, const Sprite& sprite, Color tint) {
        renderer.Clear({0.1f, 0.3f, 0.2f, 1});
        renderer.DrawSprite(sprite, At({7.5f, 9, 120, 90}, tint));
        ArtImage shot = renderer.ReadFrame();
        renderer.Present();
        return shot;
    };
    auto direct = SdlOffscreenRenderer::Create(kWidth, kHeight);
    ASSERT_TRUE(direct);
    Sprites::SetRenderer(direct.get());
    // This renderer draws a single frame, so nothing has been seen twice and the result is direct
    // drawing. The temporary sprite lives until the call ends, which is long enough.
    const ArtImage expected = draw(*direct, *Sprites::FromImage(Picture(64, 48, false)), tints[2]);

    // A second renderer with its own sprite, so that nothing from the reference frame can be
    // reused.
    auto renderer = SdlOffscreenRenderer::Create(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    Sprites::SetRenderer(renderer.get());
    auto soft = Sprites::FromImage(Picture(64, 48, false));
    ArtImage last;
    // Three frames, so the last one comes after the copy was made; its tint is the one used for
    // the reference.
    for (const Color& tint : tints) last = draw(*renderer, *soft, tint);
    // One copy for three tints: a copy for each tint would never be used again when the tint keeps
    // changing.
    EXPECT_EQ(renderer->PreparedCopiesKept(), 1u);
    EXPECT_LE(LargestDifference(expected, last), 6);
    Sprites::SetRenderer(nullptr);
}

}  // namespace
}  // namespace nuxa
