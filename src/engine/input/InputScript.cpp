/*
 * Reads an input script into a list of timed commands, or into one error text. Load fetches the
 * file and hands its text to Parse, which cuts it into lines, reads the time and leaves the
 * remaining words to ParseCommand. The small helpers work on views into the text and consume it
 * word by word; what a command keeps is copied into strings, so the result outlives the text. The
 * first bad line ends the parse.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/text/NumberText.h"

namespace nuxa {
namespace {

// Counts '\r' as a blank, so lines ending in "\r\n" lose it in Trim. '\n' is absent because Parse
// splits on it first.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The next word of `rest` (which loses it and the blanks after it).
std::string_view NextWord(std::string_view& rest) {
    // Trimming first means an all-blank `rest` yields an empty word, which callers take as a
    // missing one.
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// The whole word must be a number: "1.5" passes, "1.5s" fails on the leftover "s", and infinities
// and NaN fail the last test. An empty word fails before front() could read it.
bool ParseNumber(std::string_view word, double& value) {
    if (word.empty()) return false;
    if (word.front() == '+') word.remove_prefix(1);
    const auto [end, error] = NumberFromChars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Fills `command` from the words after the time; returns an error text, empty when good.
std::string ParseCommand(std::string_view rest, InputCommand& command) {
    const std::string_view name = NextWord(rest);
    if (name.empty()) return "missing command after the time";
    // Captures `rest` by reference, so it judges what is left at the moment it is called, after
    // the command has taken its words.
    auto noMore = [&](std::string_view after) -> std::string {
        return rest.empty() ? "" : "unexpected " + Quote(rest) + " after " + std::string(after);
    };
    if (name == "tap") {
        command.kind = InputCommand::Kind::Tap;
        if (rest.empty()) return "";
        const std::string_view xs = NextWord(rest);
        const std::string_view ys = NextWord(rest);
        double x = 0, y = 0;
        // With "tap 540" the second word is empty, so ParseNumber refuses it and half a position
        // is never accepted.
        if (!ParseNumber(xs, x) || !ParseNumber(ys, y)) return "tap takes no position or X Y in pixels";
        if (!rest.empty()) return noMore("tap X Y");
        // The edges count as inside: 0 and 1080 across, 0 and 1920 up. The limits are those of the
        // reference screen, whatever the real one is.
        if (x < 0 || y < 0 || x > InputScript::kReferenceWidth || y > InputScript::kReferenceHeight) {
            return "tap position " + std::string(xs) + " " + std::string(ys) +
                   " is outside the 1080x1920 screen";
        }
        command.hasPosition = true;
        command.position = {static_cast<float>(x), static_cast<float>(y)};
        return "";
    }
    if (name == "swipe") {
        command.kind = InputCommand::Kind::Swipe;
        const std::string_view side = NextWord(rest);
        if (side == "left") {
            command.direction = SwipeDirection::Left;
        } else if (side == "right") {
            command.direction = SwipeDirection::Right;
        } else {
            return side.empty() ? "swipe needs left or right"
                                : "swipe needs left or right, not " + Quote(side);
        }
        return noMore("swipe " + std::string(side));
    }
    if (name == "back") {
        command.kind = InputCommand::Kind::Back;
        return noMore("back");
    }
    if (name == "click") {
        command.kind = InputCommand::Kind::Click;
        if (rest.empty()) return "click needs the name of an object";
        // Takes all that is left, not one word, so names with blanks inside work.
        command.argument = std::string(rest);
        return "";
    }
    if (name == "text") {
        command.kind = InputCommand::Kind::Text;
        if (rest.empty()) return "text needs something to type";
        command.argument = std::string(rest);
        return "";
    }
    return "unknown command " + Quote(name);
}

}  // namespace

InputScriptResult InputScript::Parse(std::string_view text) {
    InputScriptResult result;
    int lineNumber = 0;
    size_t start = 0;
    // `<=` together with the step to size + 1 handles a last line without a newline. In "1 tap\n2
    // back" (12 characters) `start` goes 0, 6, 13 and the loop ends.
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        const std::string_view line = Trim(
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        // Counted before blank and # lines are skipped, so an error names the line as an editor
        // shows it.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        InputCommand command;
        command.line = lineNumber;
        std::string_view rest = line;
        const std::string_view timeWord = NextWord(rest);
        std::string error;
        if (!ParseNumber(timeWord, command.time) || command.time < 0) {
            error = "bad time " + Quote(timeWord) + " (seconds, 0 or more)";
        } else {
            error = ParseCommand(rest, command);
        }
        if (!error.empty()) {
            // A script is taken whole or not at all: the good lines before the bad one are dropped
            // too.
            result.commands.clear();
            result.error = "input script line " + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    // Stable, so commands with equal times keep the order they were written in.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
    return result;
}

InputScriptResult InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputScriptResult result;
        result.error = "input script: cannot read " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string may go after this call, since the result holds no views into it.
    return Parse(text.str());
}

}  // namespace nuxa
