// Pictures of the art kit are described at once and drawn only when shown or prepared.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/ArtKit.h"

namespace nuxa {
namespace {

ArtImage Shown(SdlOffscreenRenderer& renderer, const Sprite& sprite) {
    renderer.Clear({0, 0, 0, 1});
    DrawSpriteParams params;
    params.destination = {0, 0, sprite.region.width, sprite.region.height};
    renderer.DrawSprite(sprite, params);
    ArtImage frame = renderer.ReadFrame();
    renderer.Present();
    return frame;
}

TEST(Sprites, APictureIsDescribedAtOnceAndDrawnWhenShownOrPrepared) {
    auto renderer = SdlOffscreenRenderer::Create(128, 128);
    ASSERT_TRUE(renderer);
    Sprites::Clear();
    Sprites::SetRenderer(renderer.get());

    auto star = Sprites::Get("FriendlyStar");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->region.width, 128);
    EXPECT_FALSE(star->texture);
    EXPECT_FALSE(Sprites::IsReady("FriendlyStar"));
    EXPECT_EQ(Sprites::Get("FriendlyStar"), star);

    LogCapture log;
    Sprites::Prepare({"Glow", "Icon/Pause", "NoSuchPicture"});
    EXPECT_TRUE(log.Contains("no sprite named \"NoSuchPicture\""));
    Sprites::FinishPreparing();
    EXPECT_EQ(Sprites::Progress(), 1.0f);
    EXPECT_TRUE(Sprites::IsReady("Glow"));
    EXPECT_FALSE(Sprites::Get("Glow")->texture);  // drawn, a texture only once shown

    // Shown on demand and shown from a prepared drawing, each looks as the kit draws it.
    for (const char* name : {"FriendlyStar", "Glow"}) {
        SCOPED_TRACE(name);
        const ArtImage expected = Shown(*renderer, *Sprites::FromImage(art::Draw(name)));
        const ArtImage shown = Shown(*renderer, *Sprites::Get(name));
        EXPECT_TRUE(Sprites::Get(name)->texture);
        EXPECT_TRUE(shown.pixels == expected.pixels);
    }

    // Another renderer draws the picture again when it shows it.
    auto other = SdlOffscreenRenderer::Create(128, 128);
    ASSERT_TRUE(other);
    Sprites::SetRenderer(other.get());
    EXPECT_FALSE(star->texture);
    Shown(*other, *star);
    EXPECT_TRUE(star->texture);

    // Nothing is drawn for a renderer that shows nothing.
    NullRenderer null(128, 128);
    Sprites::SetRenderer(&null);
    Sprites::Prepare({"Logo"});
    Sprites::FinishPreparing();
    EXPECT_FALSE(Sprites::IsReady("Logo"));
    EXPECT_EQ(Sprites::Get("Logo")->region.width, 256);

    Sprites::SetRenderer(nullptr);
    Sprites::Clear();
}

}  // namespace
}  // namespace nuxa
