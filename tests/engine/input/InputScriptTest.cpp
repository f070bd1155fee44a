/*
 * Checks timed input scripts in two stages: text is parsed into commands sorted by time, then a
 * player system feeds those commands to the engine tick by tick. The parser tests look at the
 * result alone, either a full command list or one error with no commands. The player tests run a
 * real engine through a fixture, whose Play queues a script and whose Record steps frames and
 * notes the presses, Escape releases and typed text that game code would see. Play has to come
 * before Record, since the player exists only after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/input/ClickLocator.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace nuxa {
namespace {

using Kind = InputCommand::Kind;

TEST(InputScript, ParsesEveryCommand) {
    const InputScriptResult r = InputScript::Parse(
        "# a round\n"
        "\n"
        "1.5 tap\n"
        "1.5 tap 540 1200\r\n"
        "  2.0   swipe left  \n"
        "2 swipe right\n"
        "3 back\n"
        "4 click Startbutton\n"
        "4 click PauseUI/ContinueButton\n"
        "5 text Nova Star\n"
        "0.25 tap");  // no newline at the end, and earlier than the rest
    ASSERT_TRUE(r.ok()) << r.error;
    // The loop below indexes want by the number of parsed commands, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(r.commands.size(), 9u);
    struct Want {
        double time;
        Kind kind;
        int line;
        std::string argument;
    };
    const Want want[] = {
        {0.25, Kind::Tap, 11, ""},
        {1.5, Kind::Tap, 3, ""},
        {1.5, Kind::Tap, 4, ""},
        {2.0, Kind::Swipe, 5, ""},
        {2.0, Kind::Swipe, 6, ""},
        {3.0, Kind::Back, 7, ""},
        {4.0, Kind::Click, 8, "Startbutton"},
        {4.0, Kind::Click, 9, "PauseUI/ContinueButton"},
        {5.0, Kind::Text, 10, "Nova Star"},
    };
    for (size_t i = 0; i < r.commands.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact comparison of doubles works because these times, such as 0.25 and 1.5, have exact
        // binary forms.
        EXPECT_EQ(r.commands[i].time, want[i].time);
        EXPECT_EQ(r.commands[i].kind, want[i].kind);
        EXPECT_EQ(r.commands[i].line, want[i].line);
        EXPECT_EQ(r.commands[i].argument, want[i].argument);
    }
    EXPECT_TRUE(r.commands[2].hasPosition);
    EXPECT_EQ(r.commands[2].position, Vec2(540, 1200));
    EXPECT_FALSE(r.commands[1].hasPosition);
    EXPECT_EQ(r.commands[3].direction, SwipeDirection::Left);
    EXPECT_EQ(r.commands[4].direction, SwipeDirection::Right);
}

TEST(InputScript, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 tap\n\n3 jump", "input script line 3: unknown command 'jump'"},
        {"tap", "input script line 1: bad time 'tap' (seconds, 0 or more)"},
        {"-1 tap", "input script line 1: bad time '-1' (seconds, 0 or more)"},
        {"nan tap", "input script line 1: bad time 'nan' (seconds, 0 or more)"},
        {"1.5s tap", "input script line 1: bad time '1.5s' (seconds, 0 or more)"},
        {"# only\n2", "input script line 2: missing command after the time"},
        {"1 tap 540", "input script line 1: tap takes no position or X Y in pixels"},
        {"1 tap x 2", "input script line 1: tap takes no position or X Y in pixels"},
        {"1 tap 1 2 3", "input script line 1: unexpected '3' after tap X Y"},
        {"1 tap 1081 5", "input script line 1: tap position 1081 5 is outside the 1080x1920 screen"},
        {"1 swipe", "input script line 1: swipe needs left or right"},
        {"1 swipe up", "input script line 1: swipe needs left or right, not 'up'"},
        {"1 swipe left fast", "input script line 1: unexpected 'fast' after swipe left"},
        {"1 back now", "input script line 1: unexpected 'now' after back"},
        {"1 click", "input script line 1: click needs the name of an object"},
        {"1 text   ", "input script line 1: text needs something to type"},
        {"1 TAP", "input script line 1: unknown command 'TAP'"},
    };
    // Each error is compared in full, so any change to the parser's wording has to be made in this
    // table too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const InputScriptResult r = InputScript::Parse(c.script);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.commands.empty());
    }
    // A script without commands is valid, not an error.
    EXPECT_TRUE(InputScript::Parse("").ok());
    EXPECT_TRUE(InputScript::Parse("\n# nothing\n").ok());
}

// A file that can't be read is reported through the same error field as a bad line, but with the
// path in place of a line number.
TEST(InputScript, LoadReportsAMissingFile) {
    const InputScriptResult r = InputScript::Load("no-such-dir/input.txt");
    EXPECT_EQ(r.error, "input script: cannot read no-such-dir/input.txt");
}

class ScriptPlayerTest : public ::testing::Test {
protected:
    // The screen is half the reference size, so a position that was not scaled shows up as a wrong
    // number: 1080 must arrive as 540.
    ScriptPlayerTest() {
        Application::SetScreenSize(540, 960);  // half the reference screen
        h.GetEngine().AddSystem<InputSystem>();
        h.LoadScene("S", [](Scene&) {});
    }
    // The locator and the screen size are static state that outlives the fixture, so both are put
    // back for the tests that follow.
    ~ScriptPlayerTest() override {
        ClickLocator::Clear();
        Application::SetScreenSize(1080, 1920);
    }
    // ASSERT_TRUE needs a function returning void, and when it fails it leaves only Play, not the
    // test that called it.
    void Play(const char* script) {
        InputScriptResult r = InputScript::Parse(script);
        ASSERT_TRUE(r.ok()) << r.error;
        player = &h.GetEngine().AddSystem<InputScriptPlayer>(std::move(r.commands));
    }
    // Ticks at which touch 0 began, and where.
    void Record(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Button-down, key-up and typed text last for one frame, so they are read after every
            // single step; stepping several frames at once would miss some.
            h.Step();
            if (Input::GetMouseButtonDown(0)) presses.push_back({Time::frameCount, Input::mousePosition()});
            if (Input::GetKeyUp(KeyCode::Escape)) backs.push_back(Time::frameCount);
            if (!Input::inputString().empty()) typed += Input::inputString();
        }
    }
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of presses, frame and position
    // together.
    struct Press {
        int64_t frame;
        Vec2 at;
        bool operator==(const Press&) const = default;
    };
    Harness h{Time::kTickSeconds};  // a step is one tick
    InputScriptPlayer* player = nullptr;
    std::vector<Press> presses;
    std::vector<int64_t> backs;
    std::string typed;
};

// A command at time t starts in tick t * 120 + 1: 0.5 s gives 61, 1.0 s gives 121 and 3 s gives
// 361. A tap without a position and the start of a swipe both land at the centre, {270, 480} on
// this screen.
TEST_F(ScriptPlayerTest, CommandsHappenAtTheirTimeScaledToTheScreen) {
    Play("0.5 tap\n1.0 tap 1080 0\n2 back\n2 text Nova\n3 swipe right");
    Time::timeScale = 0;  // script time is real time
    Record(400);
    // Tick n spans [(n - 1) / 120, n / 120) s.
    EXPECT_EQ(presses, (std::vector<Press>{{61, {270, 480}}, {121, {540, 0}}, {361, {270, 480}}}));
    EXPECT_EQ(backs, (std::vector<int64_t>{242}));  // down in tick 241, up (the back action) in 242
    EXPECT_EQ(typed, "Nova");
    EXPECT_TRUE(player->Finished());
}

// The located point {100, 700} arrives unchanged, so the locator answers in actual screen pixels,
// unlike the positions written in a script. The unmatched click at 0.1 s doesn't hold up the one
// at 0.2 s, which lands in tick 0.2 * 120 + 1 = 25.
TEST_F(ScriptPlayerTest, ClickTapsTheLocatedObjectOrLogsAndSkips) {
    ClickLocator::Set([](std::string_view name) -> std::optional<Vec2> {
        if (name == "PauseUI/ContinueButton") return Vec2{100, 700};
        return std::nullopt;
    });
    LogCapture log;
    Play("0.1 click Startbutton\n0.2 click PauseUI/ContinueButton");
    Record(30);
    EXPECT_EQ(presses, (std::vector<Press>{{25, {100, 700}}}));
    EXPECT_TRUE(log.Contains("INPUT: click Startbutton matched nothing"));
}

// A tap takes two ticks, one down and one up. Three taps due in tick 13 therefore queue up and
// begin in 13, 15 and 17 instead of merging into one press.
TEST_F(ScriptPlayerTest, TapsCloseTogetherStillPressAndReleaseEachTime) {
    Play("0.1 tap\n0.1 tap\n0.1 tap");
    Record(20);
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].frame, 13);
    EXPECT_EQ(presses[1].frame, 15);
    EXPECT_EQ(presses[2].frame, 17);
}

}  // namespace
}  // namespace nuxa
