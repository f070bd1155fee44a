#pragma once
// A recorded run: what it started from (build, seed, screen, options, saved preferences) and
// every input event in the tick and the input call in which it was applied. Played back on the
// same build it reaches the same state tick for tick, whatever the display rate of either run.
//
// The file is text, one item a line (README, "Recorded rounds"):
//   nuxa-star round 1
//   build e87e10218b6ffb0a...     the program's build id (the linker's)
//   seed 12345
//   screen 540 960
//   option scene InGame           run options, "option NAME VALUE" (the rest of the line)
//   prefs 7b2276...               the preference file at the start, hex (empty: none)
//   ticks 7200                    how many ticks the run lasted
//   181 0 down 0 270 480          tick, input call, event (down/move/up finger x y,
//   182 0 up 0 270 480            keydown/keyup KEY, text HEX)
//   end 1f3c5a...                 checksum of everything above
// A file from another build, or one that fails its checksum or a line's form, is refused with a
// message that says which.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/input/Input.h"

namespace nuxa {

struct RecordedInput {
    int64_t tick = 0;
    int call = 0;
    InputEvent event;
};

struct RoundRecord {
    std::string build;
    uint32_t seed = 1;
    int screenWidth = 540, screenHeight = 960;
    std::map<std::string, std::string> options;
    std::string prefs;  // the preference file's bytes
    int64_t ticks = 0;
    std::vector<RecordedInput> inputs;

    std::string ToText() const;
    // The record, or nullopt with `error` saying what is wrong (for `source`, a file name).
    static std::optional<RoundRecord> Parse(std::string_view text, std::string_view source,
                                            std::string& error);
    // Reads and parses a file, and refuses one made by another build.
    static std::optional<RoundRecord> Load(const std::filesystem::path& file, std::string& error);

    // The running program's build id: the hash of the sources it was built from (the same for the
    // desktop and the browser builds of one checkout), else the linker's, else a hash of the
    // executable.
    static const std::string& ThisBuild();
};

// Notes every input event as Input applies it, from when it is made until it goes.
class RoundRecorder {
public:
    RoundRecorder();
    ~RoundRecorder();
    RoundRecorder(const RoundRecorder&) = delete;
    RoundRecorder& operator=(const RoundRecorder&) = delete;

    RoundRecord& Record() { return record; }

private:
    static void OnApplied(const InputEvent& event, int64_t tick, int call);
    static inline RoundRecorder* current = nullptr;
    RoundRecord record;
};

// Plays a record's input back (live input is dropped meanwhile) and halts the engine after the
// record's last tick. Add it where the input script player would go, before the other input
// systems; `callShift` is added to each recorded call (1 when the recorded run had no script
// player and this one takes its place).
class RoundReplayer final : public EngineSystem {
public:
    RoundReplayer(const RoundRecord& record, int callShift);
    ~RoundReplayer() override;

    void OnInput() override;
    void OnFrameEnd() override;
    bool Finished() const { return finished; }

private:
    static void Feed(int64_t tick, int call);
    static inline RoundReplayer* current = nullptr;
    std::vector<RecordedInput> inputs;
    size_t next = 0;
    int64_t lastTick = 0;
    int callShift = 0;
    bool finished = false;
};

}  // namespace nuxa
