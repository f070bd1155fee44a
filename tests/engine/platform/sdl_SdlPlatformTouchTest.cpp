// On a phone a tap arrives as a finger, and SDL may also send a mouse click made from it (its
// mouse id SDL_TOUCH_MOUSEID). The game must see one press per tap, or a tap flips the star
// twice. SDL events are pushed into the queue of a window on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/sdl_SdlPlatform.h"

namespace nuxa {
namespace {

std::vector<InputEvent> applied;

void Collect(const InputEvent& e, int64_t, int) { applied.push_back(e); }

SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Button(uint32_t type, uint32_t which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.timestamp = SDL_GetTicks();
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

int Count(InputEvent::Type type) {
    int n = 0;
    for (const InputEvent& e : applied) n += e.type == type;
    return n;
}

TEST(SdlPlatformTouch, ATapIsOnePressWhateverMouseEventsSdlMakesFromIt) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int downs;
        int fingers;  // distinct touch indices pressed
    };
    const Case cases[] = {
        {"finger with the mouse click SDL makes of it",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 270, 480),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 270, 480)},
         1, 1},
        {"the made-up click first",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 100), Finger(SDL_FINGERDOWN, 3, 0.2f, 0.1f),
          Button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 100, 100), Finger(SDL_FINGERUP, 3, 0.2f, 0.1f)},
         1, 1},
        {"a real mouse click", {Button(SDL_MOUSEBUTTONDOWN, 0, 270, 480), Button(SDL_MOUSEBUTTONUP, 0, 270, 480)}, 1,
         1},
        {"two fingers at once",
         {Finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f),
          Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 108, 480), Finger(SDL_FINGERUP, 1, 0.2f, 0.5f),
          Finger(SDL_FINGERUP, 2, 0.8f, 0.5f), Button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 108, 480)},
         2, 2},
    };
    auto platform = SdlPlatform::Create({});
    ASSERT_TRUE(platform) << "no window on the dummy video driver";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        applied.clear();
        Input::SetAppliedListener(&Collect);
        platform->PumpEvents(0, 0);  // whatever the window made at its start
        applied.clear();
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        platform->PumpEvents(0, 0);
        for (int64_t tick = 1; tick < 10; ++tick) Input::BeginFrame(tick);
        Input::SetAppliedListener(nullptr);
        EXPECT_EQ(Count(InputEvent::Type::PointerDown), c.downs);
        EXPECT_EQ(Count(InputEvent::Type::PointerUp), c.downs);
        std::vector<int> indices;
        for (const InputEvent& e : applied)
            if (e.type == InputEvent::Type::PointerDown) indices.push_back(e.finger);
        EXPECT_EQ(static_cast<int>(indices.size()), c.fingers);
        if (c.fingers == 2) {
            EXPECT_NE(indices[0], indices[1]);
        }
        EXPECT_EQ(Input::touchCount(), 0) << "a press was left held";
    }
    Input::Reset();
}

}  // namespace
}  // namespace nuxa
