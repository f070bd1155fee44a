/*
 * Checks what a frame sees of pointer, key and text events: touch phases, the mouse view of touch
 * 0, key presses and releases, typed text. Events are queued on the InputInjector, or pushed
 * straight into Input, then a Harness step runs one frame and the test reads Input. That state is
 * static, so the fixture sets the screen size before each test and clears the pointer-over-UI test
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"

namespace nuxa {
namespace {

// One line per frame describing touch 0 and the mouse view of it, e.g. "Began 1 d1 h1 u0".
std::string Describe() {
    if (Input::touchCount() == 0) return "none";
    const Touch t = Input::GetTouch(0);
    // Indexed by the number behind TouchPhase, so the order here must follow the enum's.
    const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return std::string(phases[static_cast<int>(t.phase)]) + " " + std::to_string(Input::touchCount()) + " d" +
           std::to_string(Input::GetMouseButtonDown(0)) + " h" + std::to_string(Input::GetMouseButton(0)) +
           " u" + std::to_string(Input::GetMouseButtonUp(0));
}

class InputTest : public ::testing::Test {
protected:
    // The harness is declared before this reference, so its engine already exists when the
    // injector is added.
    InputTest() : input(h.GetEngine().AddSystem<InputInjector>()) {
        h.GetEngine().AddSystem<InputSystem>();
        Application::SetScreenSize(1080, 1920);
        h.LoadScene("S", [](Scene&) {});
    }
    // The installed test is static and would otherwise carry over into the next test.
    ~InputTest() override { Input::SetPointerOverUITest(nullptr); }
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            h.Step();
            seen.push_back(Describe());
        }
        return seen;
    }
    Harness h{Time::kTickSeconds};  // a step is one tick
    InputInjector& input;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, TouchPhasesOverFrames) {
    // The four calls queue up and are played one a frame, which leaves two of the six frames
    // without a touch.
    input.Press({100, 200});
    input.MoveTo({100, 200});  // no change: stationary
    input.MoveTo({130, 260});
    input.Release({140, 270});
    EXPECT_EQ(Frames(6), (Lines{"Began 1 d1 h1 u0", "Stationary 1 d0 h1 u0", "Moved 1 d0 h1 u0",
                                "Ended 1 d0 h0 u1", "none", "none"}));
    EXPECT_EQ(Input::mousePosition(), Vec2(140, 270));  // the mouse stays where it was let go
}

TEST_F(InputTest, MoveReportsTheFramesTravel) {
    input.Press({100, 200});
    input.MoveTo({130, 260});
    // The first step plays the press, the second the move, so the travel is (130 - 100, 260 -
    // 200).
    h.StepFrames(2);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(130, 260));
    EXPECT_EQ(t.deltaPosition, Vec2(30, 60));
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    // As a platform does with a very quick click: both events arrive before one frame.
    InputEvent down, up;
    down.type = InputEvent::Type::PointerDown;
    up.type = InputEvent::Type::PointerUp;
    down.position = up.position = {10, 10};
    Input::Push(down);
    Input::Push(up);
    InputEvent keyDown, keyUp;
    keyDown.type = InputEvent::Type::KeyDown;
    keyUp.type = InputEvent::Type::KeyUp;
    keyDown.key = keyUp.key = KeyCode::Escape;
    Input::Push(keyDown);
    Input::Push(keyUp);
    // The first frame shows only the presses; both releases wait for the second, so code that
    // polls once a frame misses neither.
    h.Step();
    EXPECT_EQ(Describe(), "Began 1 d1 h1 u0");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    h.Step();
    EXPECT_EQ(Describe(), "Ended 1 d0 h0 u1");
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TapSwipeBackAndTextGestures) {
    input.Tap();
    input.Swipe(SwipeDirection::Left);
    std::vector<std::string> phases = Frames(2);
    EXPECT_EQ(phases, (Lines{"Began 1 d1 h1 u0", "Ended 1 d0 h0 u1"}));
    // A tap without a position lands mid-screen: half of 1080 by 1920.
    EXPECT_EQ(Input::mousePosition(), Vec2(540, 960));
    phases = Frames(5);
    EXPECT_EQ(phases, (Lines{"Began 1 d1 h1 u0", "Moved 1 d0 h1 u0", "Moved 1 d0 h1 u0", "Moved 1 d0 h1 u0",
                             "Ended 1 d0 h0 u1"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(540 - 360, 960));

    input.Back();
    input.Text("Nova");
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "Nova");
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));  // the back key acts on its release
    EXPECT_EQ(Input::inputString(), "");
    // One release is taken once: the layer that takes it is the only one to act.
    EXPECT_TRUE(Input::TakeKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::TakeKeyUp(KeyCode::Escape));
    // Taking the release does not hide it from GetKeyUp, which reports it until the frame is over.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::TakeKeyUp(KeyCode::Escape));
    EXPECT_TRUE(input.Idle());
}

TEST_F(InputTest, PointerOverUiUsesTheInstalledTest) {
    EXPECT_FALSE(Input::IsPointerOverUI());
    Input::SetPointerOverUITest([](Vec2 p) { return p.y > 1800; });
    input.Tap({540, 1850});
    h.Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
    input.Tap({540, 100});
    // One step for the first tap's release, one for the second tap's press.
    h.StepFrames(2);
    EXPECT_FALSE(Input::IsPointerOverUI());
}

}  // namespace
}  // namespace nuxa
