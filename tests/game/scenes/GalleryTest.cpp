/*
 * Drives the gallery scene as a player would: injected clicks, keys and text go through the input
 * system, and the checks read what the scene then shows. The harness owns the engine, so both
 * input systems are added and the scenes registered before the gallery is loaded. Each action is
 * queued first and takes effect only once frames have been played.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/art/ArtKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/GameScenes.h"

namespace nuxa {
namespace {

TEST(Gallery, ClicksByNameChangeWhatIsShown) {
    Application::SetScreenSize(540, 960);
    Harness harness;
    harness.GetEngine().AddSystem<InputSystem>();
    auto& input = harness.GetEngine().AddSystem<InputInjector>();
    RegisterGameScenes(harness.Scenes());
    harness.Scenes().LoadSceneImmediately("Gallery");
    harness.Step();
    auto* gallery = GameObject::Find("GalleryCanvas")->GetComponent<Gallery>();
    ASSERT_NE(gallery, nullptr);
    // Every picture of the kit is on some page.
    EXPECT_EQ(gallery->pictures, art::Names());
    // Division rounded up, so a part-full last page counts: 10 pictures at 4 a page would give (10
    // + 3) / 4 = 3.
    EXPECT_EQ(gallery->PageCount(),
              static_cast<int>((art::Names().size() + Gallery::kPerPage - 1) / Gallery::kPerPage));

    auto text = [](const char* name) { return GameObject::Find(name)->GetComponent<Text>()->text; };
    // Waits for the injector to run out of queued input, then runs two more frames before the
    // caller looks at the result.
    auto play = [&] { harness.StepUntil([&] { return input.Idle(); }, 100), harness.StepFrames(2); };
    ASSERT_TRUE(input.Click("GalleryButton"));
    play();
    EXPECT_EQ(text("GalleryLabel"), "Clicked 1");
    EXPECT_FALSE(input.Click("DisabledButton"));  // not interactable: nothing to click

    const std::string firstPicture = gallery->cellImages[0]->spriteName();
    ASSERT_TRUE(input.Click("Header/NextPage"));
    play();
    EXPECT_EQ(gallery->page(), 1);
    EXPECT_NE(gallery->cellImages[0]->spriteName(), firstPicture);
    // Pages count from 0, so the first cell of page 1 holds the name at index kPerPage.
    EXPECT_EQ(gallery->cellImages[0]->spriteName(), art::Names()[Gallery::kPerPage]);
    ASSERT_TRUE(input.Click("PrevPage"));
    play();
    ASSERT_TRUE(input.Click("PrevPage"));  // wraps to the last page, which may be part full
    play();
    EXPECT_EQ(gallery->page(), gallery->PageCount() - 1);
    // The label counts from 1 while page() counts from 0, so the last page is shown as
    // PageCount().
    EXPECT_NE(text("GalleryPage").find("Page " + std::to_string(gallery->PageCount())), std::string::npos);

    ASSERT_TRUE(input.Click("GalleryInput"));
    play();
    input.Text("Nova");
    input.Key(KeyCode::Return);
    play();
    EXPECT_NE(text("GalleryText").find("Hello, Nova!"), std::string::npos);
    // The screen size is set by a static call and is not the harness's own, so 540 by 960 must not
    // be left for later tests.
    Application::SetScreenSize(1080, 1920);
}

}  // namespace
}  // namespace nuxa
