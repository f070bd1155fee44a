#pragma once
// The --input script: one timed command a line, time in unscaled seconds since start.
//   1.5 tap                      tap at the screen's centre
//   1.5 tap 540 1200             tap at a point of the 1080 x 1920 reference screen (origin
//                                bottom left), scaled to the real screen
//   2.0 swipe left | right       swipe from the centre by a third of the screen's width
//   3 back                       the back key (Escape)
//   4 click PauseUI/ContinueButton   tap the active, interactable object of that name or path
//   5 text Nova                  type the rest of the line
// Blank lines and lines starting with # are skipped. Lines may come in any order of time; they
// play sorted by time (equal times in the order written). A bad line is an error that names it:
// "input script line 3: unknown command 'jump'". Nothing is logged here: the caller reports.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/GestureQueue.h"

namespace nuxa {

struct InputCommand {
    enum class Kind { Tap, Swipe, Back, Click, Text };
    double time = 0;
    Kind kind = Kind::Tap;
    bool hasPosition = false;
    Vec2 position{};  // tap: reference-screen pixels
    SwipeDirection direction = SwipeDirection::Left;
    std::string argument;  // click: the name or path; text: what to type
    int line = 0;
};

struct InputScriptResult {
    std::vector<InputCommand> commands;
    std::string error;  // empty when the script is good
    bool ok() const { return error.empty(); }
};

class InputScript {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    static InputScriptResult Parse(std::string_view text);
    static InputScriptResult Load(const std::filesystem::path& file);
};

}  // namespace nuxa
