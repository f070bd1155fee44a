/*
 * Writes, checks and replays the record of a round: a text of header lines, then one line per
 * input event, then a checksum line. RoundRecorder listens to Input and gathers the events with
 * their tick and call, and ToText turns them into text. RoundRecordReader passes over a record
 * twice: Check validates all of it, then Next hands out one event at a time, so the inputs need
 * not be in memory together. RoundReplayer holds the next event due and feeds it to Input at the
 * call it was recorded in. WriteInput and ReadEvent must agree on the form of a line.
 */
#include "engine/input/RoundRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/text/NumberText.h"

namespace nuxa {
namespace {

// The version number follows directly, and Check compares all that stands after this prefix with
// it.
constexpr std::string_view kHeader = "nuxa-star round ";
// What records of version 1 were signed with: the standard offset basis with a digit missing.
constexpr uint64_t kVersion1Basis = 1469598103934665603ull;
// The longest line read: the preferences as hex after "prefs ", and a little over to say so.
constexpr size_t kLongestLine = 2 * RecordLimits::kPrefsBytes + 64;

std::string Hex64(uint64_t value) {
    // 16 digits and the closing zero. The fixed width lets Check compare checksums as text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Hex keeps blanks and newlines in the bytes from splitting a line or its words.
std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // unsigned char matters: with a signed one, bytes from 128 up would give a negative index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // Two digits make one byte, so an odd count cannot be whole.
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Both digits must be used up: "4e" gives 'N', while "4g" stops after the 4 and is
        // refused.
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    auto [end, ec] = NumberToChars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}

// These words are the file format: ReadEvent compares against the same ones, so a change here
// needs one there and makes older records unreadable.
const char* TypeName(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::PointerDown:
            return "down";
        case InputEvent::Type::PointerMove:
            return "move";
        case InputEvent::Type::PointerUp:
            return "up";
        case InputEvent::Type::KeyDown:
            return "keydown";
        case InputEvent::Type::KeyUp:
            return "keyup";
        case InputEvent::Type::Text:
            return "text";
    }
    return "?";
}

// The words are views into `line` and are good only as long as it is unchanged. Runs of blanks
// count as one, so no word is empty.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename T>
bool Read(std::string_view word, T& value) {
    // Picks the parser at compile time: NumberFromChars for float and double, std::from_chars for
    // whole numbers.
    const auto [end, ec] = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return NumberFromChars(word.data(), word.data() + word.size(), value);
        else
            return std::from_chars(word.data(), word.data() + word.size(), value);
    }();
    // The whole word must be read, so "12x" is refused rather than taken as 12.
    return ec == std::errc() && end == word.data() + word.size();
}

// Takes the words "12 0 down 0 540 960" as tick 12, call 0, finger 0 pressed at (540, 960). On
// false, `input` may be half filled and must not be used.
bool ReadEvent(const std::vector<std::string_view>& w, RecordedInput& input) {
    if (w.size() < 3 || !Read(w[0], input.tick) || !Read(w[1], input.call) || input.tick < 1 ||
        input.call < 0)
        return false;
    InputEvent& e = input.event;
    const std::string_view type = w[2];
    if (type == "down" || type == "move" || type == "up") {
        e.type = type == "down"   ? InputEvent::Type::PointerDown
                 : type == "move" ? InputEvent::Type::PointerMove
                                  : InputEvent::Type::PointerUp;
        // The exact word count refuses lines with something missing or added. The finite test
        // keeps infinities and NaN out of the positions.
        return w.size() == 6 && Read(w[3], e.finger) && e.finger >= 0 && Read(w[4], e.position.x) &&
               Read(w[5], e.position.y) && std::isfinite(e.position.x) && std::isfinite(e.position.y);
    }
    if (type == "keydown" || type == "keyup") {
        e.type = type == "keydown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        int key = 0;
        // The range is checked before the cast, so that only values of KeyCode come out.
        if (w.size() != 4 || !Read(w[3], key) || key < 0 || key > static_cast<int>(KeyCode::Tab))
            return false;
        e.key = static_cast<KeyCode>(key);
        return true;
    }
    if (type == "text") {
        e.type = InputEvent::Type::Text;
        if (w.size() != 4) return false;
        std::optional<std::string> text = FromHex(w[3]);
        if (!text) return false;
        e.text = std::move(*text);
        return true;
    }
    return false;
}

// The event's own time is not written: tick and call say when it was applied, and PushRecorded
// makes it due at once.
void WriteInput(std::ostream& out, const RecordedInput& r) {
    const InputEvent& e = r.event;
    out << r.tick << " " << r.call << " " << TypeName(e.type);
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp:
            out << " " << e.finger << " " << Number(e.position.x) << " " << Number(e.position.y);
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            out << " " << static_cast<int>(e.key);
            break;
        case InputEvent::Type::Text:
            out << " " << ToHex(e.text);
            break;
    }
    out << "\n";
}

}  // namespace

// The order of the parts is fixed by Check: the version line first, "ticks" before any input, the
// input in order of ticks, the checksum last.
std::string RoundRecord::ToText() const {
    std::ostringstream out;
    out << kHeader << version << "\n";
    out << "build " << build << "\n";
    out << "seed " << seed << "\n";
    out << "screen " << screenWidth << " " << screenHeight << "\n";
    for (const auto& [name, value] : options) {
        // The value is the rest of the line.
        std::string flat = value;
        // A newline in a value would start a new line of the record, so it becomes a blank.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        out << "option " << name << " " << flat << "\n";
    }
    out << "prefs " << ToHex(prefs) << "\n";
    out << "ticks " << ticks << "\n";
    std::ostringstream latest;
    // Goes to a stream of its own because the older lines in the temporary file must come before
    // these.
    for (const RecordedInput& r : inputs) WriteInput(latest, r);
    // Built in one string of the right size: a long round's record is megabytes.
    std::string text = out.str();
    // The file stands at its end between calls, so its position is its length.
    const long earlier = earlierLines ? std::ftell(earlierLines.get()) : 0;
    // The 32 spare bytes hold the end line: "end ", 16 digits and a newline make 21.
    text.reserve(text.size() + static_cast<size_t>(std::max(0L, earlier)) + latest.tellp() + 32);
    if (earlierLines) {
        std::rewind(earlierLines.get());
        char chunk[1 << 16];
        while (const size_t got = std::fread(chunk, 1, sizeof chunk, earlierLines.get()))
            text.append(chunk, got);
        // Back to the end, so that the next MoveOutOfMemory appends. C also requires a seek
        // between reading a stream and writing to it.
        std::fseek(earlierLines.get(), 0, SEEK_END);
    }
    text += latest.str();
    // A version 1 record is signed from its own starting value, the one Check uses for that
    // version, so it still verifies when written again.
    if (version != 1) return Sealed(std::move(text));
    Fnv1a64 sum;
    sum.value = kVersion1Basis;
    sum.Add(text);
    text += "end " + Hex64(sum.value) + "\n";
    return text;
}

// The sum covers every byte before the end line, newlines included; Check adds up the same bytes
// line by line.
std::string RoundRecord::Sealed(std::string body) {
    Fnv1a64 sum;
    sum.Add(body);
    body += "end " + Hex64(sum.value) + "\n";
    return body;
}

// Reads a stream a line at a time, never more than a record may hold, nor a line longer than
// the longest one allowed.
class RoundRecordReader::Lines {
public:
    // Keeps only a reference, so the stream must outlive this object.
    explicit Lines(std::istream& in) : in(in) {}

    // End means that nothing was left to read. A last line without a newline still comes as Line,
    // with `closed` false.
    enum class Got { Line, End, TooLong };
    // The next line without its newline; `closed` says whether one ended it.
    Got Next(std::string& line, bool& closed) {
        line.clear();
        closed = false;
        while (true) {
            // Runs on through as many buffers as the line needs; when the stream ends, what was
            // gathered so far is the last line.
            if (at == buffer.size() && !Fill()) return line.empty() ? Got::End : Got::Line;
            const char* from = buffer.data() + at;
            const size_t left = buffer.size() - at;
            const char* newline = static_cast<const char*>(std::memchr(from, '\n', left));
            const size_t take = newline ? static_cast<size_t>(newline - from) : left;
            // Tested before the append, so a file without newlines cannot make `line` grow past
            // the limit.
            if (line.size() + take > kLongestLine) return Got::TooLong;
            line.append(from, take);
            at += take;
            offset += take;
            if (newline) {
                ++at;
                // Counts the newline as well, so `offset` is where the next line starts and can be
                // given to Rewind.
                ++offset;
                closed = true;
                return Got::Line;
            }
        }
    }
    // Whether the stream holds more than a record may.
    bool TooLarge() const { return read > RecordLimits::kFileBytes; }
    uint64_t Offset() const { return offset; }
    bool Rewind(uint64_t to) {
        // The first pass ends by reading past the end, which leaves the stream in a failed state;
        // without the clear the seek would do nothing.
        in.clear();
        in.seekg(static_cast<std::streamoff>(to));
        buffer.clear();
        at = 0;
        // `read` also starts from `to`, so the size limit still counts from the start of the file.
        offset = read = to;
        return static_cast<bool>(in);
    }

private:
    bool Fill() {
        // Past this test `read` is at most kFileBytes, so the subtraction below gives at least 1
        // and cannot wrap.
        if (TooLarge()) return false;
        // One byte past the limit is enough to know it is passed.
        const uint64_t room = RecordLimits::kFileBytes + 1 - read;
        buffer.resize(static_cast<size_t>(std::min<uint64_t>(room, 1 << 16)));
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // Cut to what really came; at the end of the stream that is nothing, and Fill returns
        // false.
        buffer.resize(static_cast<size_t>(in.gcount()));
        at = 0;
        read += buffer.size();
        return !buffer.empty() && !TooLarge();
    }

    std::istream& in;
    std::string buffer;
    size_t at = 0;
    uint64_t offset = 0;  // of the next line
    uint64_t read = 0;    // bytes taken from the stream
};

RoundRecordReader::RoundRecordReader() = default;
RoundRecordReader::~RoundRecordReader() = default;

// One pass over the whole file: the checksum, the form of every line and the limits. A line of
// the wrong form is reported only once the checksum holds, so a damaged file is called damaged;
// the limits on size stop the pass at once.
bool RoundRecordReader::Check(std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "recorded round " + name + ": " + why;
        return false;
    };
    Fnv1a64 sum;
    std::string line, formError;
    bool closed = false, haveBuild = false, haveTicks = false;
    // The tick of the last input line; input may repeat it or go up, never down.
    int64_t eventTick = 0;
    // Input lines on `eventTick` so far: lines for ticks 5, 5, 7 give 1, 2, 1.
    int eventsOnTick = 0;
    for (int lineNumber = 1;; ++lineNumber) {
        // Taken before Next moves on: it is the place to rewind to if this turns out to be the
        // first input line.
        const uint64_t lineStart = lines->Offset();
        const Lines::Got got = lines->Next(line, closed);
        // Comes before `got` is looked at, because past the limit Next stops early and would look
        // like a cut-off file.
        if (lines->TooLarge())
            return fail("larger than a record may be (" + std::to_string(RecordLimits::kFileBytes) +
                        " bytes)");
        const std::string where = "line " + std::to_string(lineNumber);
        if (got == Lines::Got::TooLong) return fail(where + " is longer than a record's line may be");
        if (got == Lines::Got::End) {
            return fail(lineNumber == 1 ? "not a recorded round of this game"
                                        : "damaged (it has no end line: cut short?)");
        }
        if (lineNumber == 1) {
            // The newline is required here because the sum below adds one for this line.
            if (!closed || !line.starts_with(kHeader)) return fail("not a recorded round of this game");
            const std::string_view version = std::string_view(line).substr(kHeader.size());
            if (version == "1") {
                record.version = 1;
                // Set before anything is added, since the starting value shapes the whole sum.
                sum.value = kVersion1Basis;
            } else if (version == "2") {
                record.version = 2;
            } else {
                return fail("a recorded round of another version of the game (" + std::string(version) +
                            "; this one reads 1 and 2)");
            }
            sum.Add(line);
            sum.Add("\n");
            continue;
        }
        if (line.starts_with("end ")) {
            // The checksum line closes the file; anything cut off or changed fails it.
            std::string after;
            bool afterClosed = false;
            // Nothing may follow the end line: one more line after it fails the check even if the
            // sum is right.
            if (lines->Next(after, afterClosed) != Lines::Got::End || lines->TooLarge() ||
                std::string_view(line).substr(4) != Hex64(sum.value))
                return fail("damaged (its checksum does not match)");
            break;
        }
        // Goes on after a form error too, because that error is reported only when the whole sum
        // fits.
        sum.Add(line);
        if (closed) sum.Add("\n");
        // Keeps the first form error; later lines only add to the checksum.
        if (!formError.empty()) continue;

        const auto w = Words(line);
        auto wrong = [&](const std::string& why) { formError = where + why; };
        // Header lines may come in any order among themselves, but not after the first input line,
        // which is where Next starts reading.
        const bool header = !w.empty() && (w[0] == "build" || w[0] == "seed" || w[0] == "screen" ||
                                           w[0] == "option" || w[0] == "prefs" || w[0] == "ticks");
        if (w.empty()) {
            wrong(" is empty");
        } else if (w[0] != "prefs" && line.size() > RecordLimits::kLineBytes) {
            wrong(" is longer than a record's line may be");
        } else if (header && inputLine > 0) {
            wrong(": \"" + std::string(w[0]) + "\" after the input");
        } else if (w[0] == "build" && w.size() == 2) {
            record.build = std::string(w[1]);
            haveBuild = true;
        } else if (w[0] == "seed" && w.size() == 2) {
            if (!Read(w[1], record.seed)) wrong(": bad seed");
        } else if (w[0] == "screen" && w.size() == 3) {
            // Both sides must lie from 64 to 8192, the ends included.
            if (!Read(w[1], record.screenWidth) || !Read(w[2], record.screenHeight) ||
                record.screenWidth < 64 || record.screenHeight < 64 || record.screenWidth > 8192 ||
                record.screenHeight > 8192)
                wrong(": bad screen size");
        } else if (w[0] == "option" && w.size() >= 2) {
            const size_t valueAt = line.find(w[1]) + w[1].size() + 1;
            record.options[std::string(w[1])] = valueAt < line.size() ? line.substr(valueAt) : "";
            if (record.options.size() > RecordLimits::kOptions)
                wrong(": more options than a record may hold (" + std::to_string(RecordLimits::kOptions) +
                      ")");
        } else if (w[0] == "prefs" && w.size() <= 2) {
            // Empty preferences are written as "prefs " with nothing behind it, which splits into
            // a single word.
            const std::string_view hex = w.size() == 2 ? w[1] : std::string_view();
            std::optional<std::string> prefs;
            if (hex.size() > 2 * RecordLimits::kPrefsBytes)
                wrong(": the preferences are larger than a record may hold (" +
                      std::to_string(RecordLimits::kPrefsBytes) + " bytes)");
            else if (!(prefs = FromHex(hex)))
                wrong(": bad preferences");
            else
                record.prefs = std::move(*prefs);
        } else if (w[0] == "ticks" && w.size() == 2) {
            // Zero ticks are allowed; input lines then fail, as their tick is at least 1.
            if (!Read(w[1], record.ticks) || record.ticks < 0)
                wrong(": bad tick count");
            else if (record.ticks > RecordLimits::kTicks)
                wrong(": " + std::string(w[1]) + " ticks, longer than a record may last (" +
                      std::to_string(RecordLimits::kTicks) + " ticks, an hour)");
            haveTicks = true;
        } else {
            // Any line that is no header line must be an input event, so unknown words are refused
            // here.
            RecordedInput input;
            if (!ReadEvent(w, input)) {
                wrong(" is not an input event: \"" + line.substr(0, 80) + "\"");
            } else if (!haveTicks) {
                // The tick count has to be known first, because each input's tick is compared with
                // it.
                wrong(": input before the tick count");
            } else if (input.tick < eventTick) {
                wrong(": ticks out of order");
            } else if (input.tick > record.ticks) {
                wrong(": input after its last tick");
            } else if ((eventsOnTick = input.tick == eventTick ? eventsOnTick + 1 : 1) >
                       RecordLimits::kEventsPerTick) {
                wrong(": more than " + std::to_string(RecordLimits::kEventsPerTick) +
                      " input events on tick " + std::to_string(input.tick));
            }
            eventTick = input.tick;
            // Remembers the first input line twice: its place for Rewind, and its number for the
            // message Next may log.
            if (inputLine == 0) {
                inputLine = lineNumber;
                inputStart = lineStart;
            }
        }
    }
    if (!formError.empty()) return fail(formError);
    // A right checksum does not prove that the record is complete, so the lines a replay cannot do
    // without are asked for.
    if (!haveBuild || !haveTicks) return fail("damaged (no build or tick count)");
    // With no input lines Next has nothing to give, and the rewind below no longer matters.
    if (inputLine == 0) done = true;
    return lines->Rewind(inputStart) || done || fail("cannot read it again");
}

// Does not compare builds, unlike Open: a record from another build can be read this way.
std::unique_ptr<RoundRecordReader> RoundRecordReader::FromText(std::string text, std::string_view source,
                                                               std::string& error) {
    std::unique_ptr<RoundRecordReader> reader(new RoundRecordReader());
    reader->name = std::string(source);
    reader->in = std::make_unique<std::istringstream>(std::move(text));
    reader->lines = std::make_unique<Lines>(*reader->in);
    if (!reader->Check(error)) return nullptr;
    return reader;
}

std::unique_ptr<RoundRecordReader> RoundRecordReader::Open(const std::filesystem::path& file,
                                                           std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    // Not a pipe or a device: those could be read for ever.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "recorded round " + name + ": " + (ec ? "cannot read it" : "not a regular file");
        return nullptr;
    }
    // Refuses a huge file before reading it. If the size cannot be had, or the file grows, the
    // limit inside Lines still holds.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > RecordLimits::kFileBytes) {
        error = "recorded round " + name + ": larger than a record may be (" +
                std::to_string(RecordLimits::kFileBytes) + " bytes; it has " + std::to_string(size) + ")";
        return nullptr;
    }
    std::unique_ptr<RoundRecordReader> reader(new RoundRecordReader());
    reader->name = name;
    // Binary, so that the bytes counted in `offset` are positions in the file and the checksum
    // sees them unchanged.
    auto stream = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*stream) {
        error = "recorded round " + name + ": cannot read it";
        return nullptr;
    }
    reader->in = std::move(stream);
    reader->lines = std::make_unique<Lines>(*reader->in);
    if (!reader->Check(error)) return nullptr;
    // Compared only after Check, when the build line has been covered by a good checksum.
    if (reader->record.build != RoundRecord::ThisBuild()) {
        error = "recorded round " + name + " was made by another build (" + reader->record.build +
                "; this is " + RoundRecord::ThisBuild() +
                "): it would not play the same, so it is not replayed";
        return nullptr;
    }
    return reader;
}

// Reads the input lines a second time, from where Check rewound to. Once it has returned nothing
// it keeps doing so, as `done` stays set.
std::optional<RecordedInput> RoundRecordReader::Next() {
    if (done) return std::nullopt;
    std::string line;
    bool closed = false;
    const Lines::Got got = lines->Next(line, closed);
    // The number of the line just read; `inputLine` moves on to the next one.
    const int lineNumber = inputLine++;
    RecordedInput input;
    if (got == Lines::Got::Line && line.starts_with("end ")) {
        done = true;
        return std::nullopt;
    }
    // The line passed in Check, but the file may have changed on disk since. The replay then ends
    // its input instead of playing something else.
    if (got != Lines::Got::Line || !ReadEvent(Words(line), input)) {
        Log::Error("APP: recorded round " + name + ": line " + std::to_string(lineNumber) +
                   " does not read back as it did; the replay takes no more input from it");
        done = true;
        return std::nullopt;
    }
    return input;
}

std::optional<RoundRecord> RoundRecord::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
    // Checked here as well, so that an oversized text is not copied first.
    if (text.size() > RecordLimits::kFileBytes) {
        error = "recorded round " + std::string(source) + ": larger than a record may be (" +
                std::to_string(RecordLimits::kFileBytes) + " bytes)";
        return std::nullopt;
    }
    auto reader = RoundRecordReader::FromText(std::string(text), source, error);
    if (!reader) return std::nullopt;
    // The reader's record holds the header values; the inputs are added from Next, in the order of
    // the file.
    RoundRecord record = reader->Record();
    while (auto input = reader->Next()) record.inputs.push_back(std::move(*input));
    return record;
}

// Written at build time by cmake/SourceId.cmake.
const char* SourceId();

const std::string& RoundRecord::ThisBuild() {
    // Static, so SourceId is asked once and the returned reference stays good.
    static const std::string build = SourceId();
    return build;
}

RoundRecorder::RoundRecorder() {
    // The listener is a plain function pointer and carries no object, so OnApplied finds the
    // recorder through `current`. The newest recorder takes over.
    current = this;
    Input::SetAppliedListener(&RoundRecorder::OnApplied);
}

RoundRecorder::~RoundRecorder() {
    // When a newer recorder has taken over, the older one must not switch off its listener.
    if (current == this) {
        Input::SetAppliedListener(nullptr);
        current = nullptr;
    }
}

void RoundRecorder::OnApplied(const InputEvent& event, int64_t tick, int call) {
    if (!current) return;
    std::vector<RecordedInput>& inputs = current->record.inputs;
    // Events arrive in the order they were applied, so ticks never go down within a round, as
    // Check demands.
    inputs.push_back({tick, call, event});
    if (inputs.size() >= kInputsKept) current->MoveOutOfMemory();
    // The part counts ticks from its start: with partStart 600 an event on tick 615 is kept as
    // tick 15. Events on tick 600 itself are left out, as a record's ticks begin at 1.
    if (current->partStart >= 0 && tick > current->partStart)
        current->partInputs.push_back({tick - current->partStart, call, event});
}

// Starts a second list beside the full record, dropping the part before it. A negative startTick
// turns it off.
void RoundRecorder::BeginPart(int64_t startTick) {
    partStart = startTick;
    partInputs.clear();
}

// A long round applies a few inputs a second for hours: kept in memory they would grow without
// end, so all but the latest go, as the lines they will be in the file, to an anonymous
// temporary file (removed by the system when it is closed, however the run ends).
void RoundRecorder::MoveOutOfMemory() {
    // The file is made on first need and used again, each batch going behind the last.
    if (!record.earlierLines) {
        std::FILE* file = std::tmpfile();
        if (!file) return;  // then they stay in memory
        record.earlierLines.reset(file, &std::fclose);
    }
    std::ostringstream lines;
    for (const RecordedInput& r : record.inputs) WriteInput(lines, r);
    const std::string text = lines.str();
    if (std::fwrite(text.data(), 1, text.size(), record.earlierLines.get()) != text.size()) return;
    // These events now stand in the file, and ToText puts them ahead of whatever `inputs` gathers
    // next.
    record.inputs.clear();
}

RoundReplayer::RoundReplayer(std::unique_ptr<RoundRecordReader> record, int callShift)
    : reader(std::move(record)), lastTick(reader->Record().ticks), callShift(callShift) {
    // The first event is fetched before the feed is installed, so Feed has only to look at `due`.
    due = reader->Next();
    current = this;
    // From here on Input drops what live sources push.
    Input::SetReplayFeed(&RoundReplayer::Feed);
}

RoundReplayer::~RoundReplayer() {
    if (current == this) {
        // Gives input back to the live sources, unless a newer replayer has taken over.
        Input::SetReplayFeed(nullptr);
        current = nullptr;
    }
}

void RoundReplayer::OnInput() {
    // Takes the place of the input system that was first in the recorded run.
    Input::BeginFrameOnce(Time::frameCount);
}

// Called by Input at the start of each BeginFrame or BeginFrameOnce call, before it takes its
// pending events, so what is pushed here is applied in that same call.
void RoundReplayer::Feed(int64_t tick, int call) {
    RoundReplayer* self = current;
    if (!self) return;
    while (self->due) {
        const RecordedInput& r = *self->due;
        // Due at this call; one whose call did not come (fewer input systems now) goes at the next.
        if (r.tick > tick || (r.tick == tick && r.call + self->callShift > call)) break;
        // callShift moves the recorded call numbers to fit other input systems: with a shift of 1,
        // an event of call 0 goes out at call 1 of its tick. An event left from an earlier tick
        // goes out at once.
        Input::PushRecorded(r.event);
        self->due = self->reader->Next();
    }
}

void RoundReplayer::OnFrameEnd() {
    // `finished` makes the halt happen once, at the end of the record's last tick, so that tick is
    // still played whole.
    if (Time::frameCount >= lastTick && !finished) {
        finished = true;
        if (Engine* engine = Engine::CurrentOrNull()) engine->Halt();
    }
}

}  // namespace nuxa
