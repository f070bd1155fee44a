#pragma once
// Breaks text into the lines a label shows: at every "\n", and, when wrapping, between words so
// that no line is wider than the width (a word wider than the whole width is broken between
// characters, never inside a UTF-8 sequence). `measure` gives a line's width in the same units
// as `maxWidth`.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa {

class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;
    static std::vector<std::string> Lines(std::string_view text, bool wrap, float maxWidth,
                                          const Measure& measure);
    // Byte length of the first UTF-8 sequence of `text` (1 for a stray byte).
    static size_t CodePointLength(std::string_view text);
    static size_t CountCodePoints(std::string_view text);
};

}  // namespace nuxa
