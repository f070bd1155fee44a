/*
 * Splits text at newlines and, when wrapping, fills each line with as many words as the caller's
 * measure function allows. Lines cuts out the paragraphs and WrapParagraph breaks them up, using
 * CodePointLength to cut an overlong word at a character boundary.
 */
#include "engine/ui/TextLayout.h"

namespace nuxa {
namespace {

// With one unit per character and a width of 5, "ab cd efg" gives "ab cd" and "efg". An empty
// paragraph still gives one empty line, so blank lines survive.
void WrapParagraph(std::string_view para, float maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& out) {
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next word, with the spaces that lead it.
        size_t start = i;
        while (i < para.size() && para[i] == ' ') ++i;
        while (i < para.size() && para[i] != ' ') ++i;
        std::string_view word = para.substr(start, i - start);
        std::string candidate = line + std::string(word);
        // An empty line takes the word whatever its width; the cutting loop below deals with the
        // excess.
        if (line.empty() || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            out.push_back(line);
            // Spaces at a break are dropped so the new line does not start indented. Trailing
            // spaces form a word without letters, which leaves the line empty.
            const size_t firstChar = word.find_first_not_of(' ');
            line = firstChar == std::string_view::npos ? std::string() : std::string(word.substr(firstChar));
        }
        // A single word wider than the line: cut it between characters.
        while (measure(line) > maxWidth && TextLayout::CountCodePoints(line) > 1) {
            size_t fit = 0, pos = 0;
            while (pos < line.size()) {
                const size_t next = pos + TextLayout::CodePointLength(std::string_view(line).substr(pos));
                if (measure(std::string_view(line).substr(0, next)) > maxWidth) break;
                fit = pos = next;
            }
            // Take one code point even when it is too wide, or nothing would be erased and the
            // loop would never end.
            if (fit == 0) fit = TextLayout::CodePointLength(line);
            out.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
    }
    out.push_back(line);
}

}  // namespace

size_t TextLayout::CodePointLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the lead byte give the length: 0xC3 starts a two-byte sequence. A truncated
    // or malformed sequence counts as one byte, so loops over non-empty text keep advancing.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    if (length > text.size()) return 1;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

size_t TextLayout::CountCodePoints(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CodePointLength(text.substr(i))) ++count;
    return count;
}

std::vector<std::string> TextLayout::Lines(std::string_view text, bool wrap, float maxWidth,
                                           const Measure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrap && maxWidth > 0) {
            WrapParagraph(para, maxWidth, measure, lines);
        } else {
            lines.emplace_back(para);
        }
        // Leaving only after the paragraph is added means empty text gives one empty line, and
        // "a\n" gives "a" and an empty line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace nuxa
