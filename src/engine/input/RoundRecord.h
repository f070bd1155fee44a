#pragma once
// A recorded run: what it started from (build, seed, screen, options, saved preferences) and
// every input event in the tick and the input call in which it was applied. Played back on the
// same build it reaches the same state tick for tick, whatever the display rate of either run.
//
// The file is text, one item a line (README, "Recorded rounds"):
//   nuxa-star round 2
//   build e87e10218b6ffb0a...     the build id: a hash of the source tree, the same on every processor
//   seed 12345
//   screen 540 960
//   option scene InGame           run options, "option NAME VALUE" (the rest of the line)
//   prefs 7b2276...               the preference file at the start, hex (empty: none)
//   ticks 7200                    how many ticks the run lasted
//   181 0 down 0 270 480          tick, input call, event (down/move/up finger x y,
//   182 0 up 0 270 480            keydown/keyup KEY, text HEX)
//   end 1f3c5a...                 64-bit FNV-1a of everything above
// Files of "round 1" were signed with an offset basis that lacked a digit; they are read with it.
// A file from another build, one that fails its checksum or a line's form, or one past the
// limits below is refused with a message that says which.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/input/Input.h"

namespace nuxa {

// 64-bit FNV-1a, fed in pieces.
struct Fnv1a64 {
    static constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t value = kOffsetBasis;
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) value = (value ^ c) * kPrime;
    }
};

// What a record may hold: a few times what the longest honest runs need (README, "Recorded
// rounds"), so that a replay costs about what a round costs.
struct RecordLimits {
    static constexpr uint64_t kFileBytes = 32ull << 20;
    static constexpr int64_t kTicks = 120 * 60 * 60;  // an hour
    static constexpr int kEventsPerTick = 1000;
    static constexpr size_t kPrefsBytes = 256 << 10;
    static constexpr size_t kLineBytes = 8192;  // any line but the preferences
    static constexpr size_t kOptions = 64;
};

struct RecordedInput {
    int64_t tick = 0;
    int call = 0;
    InputEvent event;
};

struct RoundRecord {
    static constexpr int kVersion = 2;  // what ToText writes
    int version = kVersion;
    std::string build;
    uint32_t seed = 1;
    int screenWidth = 540, screenHeight = 960;
    std::map<std::string, std::string> options;
    std::string prefs;  // the preference file's bytes
    int64_t ticks = 0;
    // While a run is recorded: the latest inputs; those before them are `earlierLines`, already in
    // the file's form, out of memory (null: none).
    std::vector<RecordedInput> inputs;
    std::shared_ptr<std::FILE> earlierLines;

    std::string ToText() const;
    // A record of the current version from its body (every line before "end"), closed with its
    // checksum line: what a tool that edits a record writes back.
    static std::string Sealed(std::string body);
    // The whole record in memory (tests, tools), or nullopt with `error` saying what is wrong
    // (for `source`, a file name).
    static std::optional<RoundRecord> Parse(std::string_view text, std::string_view source,
                                            std::string& error);

    // The running program's build id: a hash of the sources it was built from (its simulation
    // gives the same bits on every processor, so every build of them replays the same).
    static const std::string& ThisBuild();
};

// A record read as it plays: opening checks the whole file (form, checksum, limits) in one pass
// that keeps none of its input; Next then reads the input events back one at a time from the
// file it holds open, so a replay's memory does not grow with the record.
class RoundRecordReader {
public:
    // Opens and checks a file, and refuses one made by another build. Nullptr with `error`.
    static std::unique_ptr<RoundRecordReader> Open(const std::filesystem::path& file, std::string& error);
    // The same over text in memory, without the build check.
    static std::unique_ptr<RoundRecordReader> FromText(std::string text, std::string_view source,
                                                       std::string& error);
    ~RoundRecordReader();

    // Everything but the input events.
    const RoundRecord& Record() const { return record; }
    // The next input event, or nullopt after the last one (or, logged, when the file does not
    // read back as it did when opened).
    std::optional<RecordedInput> Next();

    class Lines;

private:
    RoundRecordReader();
    bool Check(std::string& error);

    std::unique_ptr<std::istream> in;
    std::unique_ptr<Lines> lines;
    std::string name;
    RoundRecord record;
    uint64_t inputStart = 0;  // where the first input line begins
    int inputLine = 0;        // its line number
    bool done = false;
};

// Notes every input event as Input applies it, from when it is made until it goes.
class RoundRecorder {
public:
    RoundRecorder();
    ~RoundRecorder();
    RoundRecorder(const RoundRecorder&) = delete;
    RoundRecorder& operator=(const RoundRecorder&) = delete;

    RoundRecord& Record() { return record; }
    // The record of the run being recorded, or null (a replay, or no recorder).
    static RoundRecord* Active() { return current ? &current->record : nullptr; }
    static RoundRecorder* Recording() { return current; }

    // How many of the latest inputs stay in memory.
    static constexpr size_t kInputsKept = 1024;

    // Also notes the input applied after tick `startTick` apart, its ticks counted from there:
    // one round of a longer run, as a run that began with that round would have it. The next
    // call starts a new part.
    void BeginPart(int64_t startTick);
    int64_t PartStart() const { return partStart; }
    // The part's input so far (empty before BeginPart). It stays in memory: a round's input is
    // a few events a second, and what a ranked round may hold is far less than a run's.
    const std::vector<RecordedInput>& PartInputs() const { return partInputs; }

private:
    static void OnApplied(const InputEvent& event, int64_t tick, int call);
    void MoveOutOfMemory();
    static inline RoundRecorder* current = nullptr;
    RoundRecord record;
    int64_t partStart = -1;  // -1: no part
    std::vector<RecordedInput> partInputs;
};

// Plays a record's input back (live input is dropped meanwhile) and halts the engine after the
// record's last tick. Add it where the input script player would go, before the other input
// systems; `callShift` is added to each recorded call (1 when the recorded run had no script
// player and this one takes its place).
class RoundReplayer final : public EngineSystem {
public:
    RoundReplayer(std::unique_ptr<RoundRecordReader> record, int callShift);
    ~RoundReplayer() override;

    void OnInput() override;
    void OnFrameEnd() override;
    bool Finished() const { return finished; }

private:
    static void Feed(int64_t tick, int call);
    static inline RoundReplayer* current = nullptr;
    std::unique_ptr<RoundRecordReader> reader;
    std::optional<RecordedInput> due;  // the next event, read ahead
    int64_t lastTick = 0;
    int callShift = 0;
    bool finished = false;
};

}  // namespace nuxa
