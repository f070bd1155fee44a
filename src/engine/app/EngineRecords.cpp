#include "engine/app/EngineRecords.h"

#include <unistd.h>

#include <fstream>

#include "engine/app/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace nuxa {

// What a replay needs besides the input: the options that shape the run.
void RunRecords::NoteOptions(RoundRecord& record, const AppOptions& options, const std::string& scene) {
    record.options = {{"scene", scene},
                      {"mode", options.mode},
                      {"level", options.level},
                      {"settings", options.settings},
                      {"backend", options.backend},
                      {"autoplay", options.autoplay ? "1" : ""},
                      {"script", options.inputScript.empty() ? "" : "1"}};
}

// Loads the --replay file into the options: its seed, screen, options and saved preferences
// (put into a fresh data folder, so the replay neither sees nor changes the player's own).
std::optional<RoundRecord> RunRecords::PrepareReplay(AppOptions& options, std::string& error) {
    std::optional<RoundRecord> record = RoundRecord::Load(options.replayFile, error);
    if (!record) return std::nullopt;
    auto option = [&](const char* name) {
        auto it = record->options.find(name);
        return it == record->options.end() ? std::string() : it->second;
    };
    options.seed = record->seed;
    options.seedGiven = true;
    options.windowWidth = record->screenWidth;
    options.windowHeight = record->screenHeight;
    options.scene = option("scene");
    options.mode = option("mode");
    options.level = option("level");
    options.settings = option("settings");
    options.backend = option("backend").empty() ? "embedded" : option("backend");
    options.autoplay = !option("autoplay").empty();  // it reads the game as it did; its taps are muted
    options.inputScript.clear();
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec) /
                        ("nuxa-star-replay-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make a folder for the replay: " + ec.message();
        return std::nullopt;
    }
    if (!record->prefs.empty()) {
        std::ofstream out(folder / "prefs.json", std::ios::binary);
        out << record->prefs;
        if (!out) {
            error = "cannot write the replay's preferences";
            return std::nullopt;
        }
    }
    options.dataDir = folder;
    return record;
}

// Writes the run's record to --record and keeps it as the last round of each mode played.
void RunRecords::Save(RoundRecord& record, const AppOptions& options, const std::set<std::string>& modes,
                      int64_t ticks) {
    record.ticks = ticks;
    record.build = RoundRecord::ThisBuild();
    const std::string text = record.ToText();
    if (!options.recordFile.empty()) {
        const std::filesystem::path file(options.recordFile);
        const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
        if (auto failed = AtomicFile::Write(dir, file.filename().string(), text)) {
            Log::Error("APP: cannot write the recorded round " + file.string() + ": " + *failed);
        } else {
            Log::Info("APP: recorded the round in " + file.string());
        }
    }
    for (const std::string& mode : modes) {
        const std::filesystem::path file = App::LastRoundFile(options.dataDir, mode);
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (auto failed = AtomicFile::Write(file.parent_path(), file.filename().string(), text))
            Log::Warning("APP: cannot keep the last " + mode + " round: " + *failed);
    }
}

}  // namespace nuxa
