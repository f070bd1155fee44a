#pragma once
// The program's side of recorded rounds: what a record notes of the run besides its input, how
// a --replay file becomes the run's options, and where records are written at the end of a run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/input/RoundRecord.h"

namespace nuxa {

struct AppOptions;

class RunRecords {
public:
    // Preference keys whose values stay out of every record (records are shared; a key that
    // signs in to the player's account must not travel with them).
    static void LeaveOutOfRecords(const std::string& prefsKey);
    static const std::set<std::string, std::less<>>& LeftOut();
    // The options that shape the run (scene, mode, level, settings, backend, bot, script).
    static void NoteOptions(RoundRecord& record, const AppOptions& options, const std::string& scene);
    // Loads --replay into the options: its seed, screen and options, and its saved preferences
    // in a fresh data folder (so a replay neither sees nor changes the player's own), always on
    // the embedded backend. Nullptr with a message for a file that is refused; the caller
    // removes options.dataDir when it was made.
    static std::unique_ptr<RoundRecordReader> PrepareReplay(AppOptions& options, std::string& error);
    // Writes the record to --record and keeps it as the last round of each mode played.
    static void Save(RoundRecord& record, const AppOptions& options, const std::set<std::string>& modes,
                     int64_t ticks);
};

}  // namespace nuxa
