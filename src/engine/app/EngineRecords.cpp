#include "engine/app/EngineRecords.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/app/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace nuxa {

namespace {

std::set<std::string, std::less<>>& LeftOutKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

// One decimal, as the command line takes it: "0.5".
std::string SpeedText(double speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", speed);
    return text;
}

}  // namespace

void RunRecords::LeaveOutOfRecords(const std::string& prefsKey) {
    LeftOutKeys().insert(prefsKey);
}

const std::set<std::string, std::less<>>& RunRecords::LeftOut() {
    return LeftOutKeys();
}

// What a replay needs besides the input: the options that shape the run.
void RunRecords::NoteOptions(RoundRecord& record, const AppOptions& options, const std::string& scene) {
    record.options = {{"scene", scene},
                      {"mode", options.mode},
                      {"level", options.level},
                      {"settings", options.settings},
                      {"backend", options.backend},
                      {"autoplay", options.autoplay ? "1" : ""},
                      {"script", options.inputScript.empty() ? "" : "1"}};
    // Only when asked for: a record without it plays at the game's own setting.
    if (options.gameSpeed) record.options["game-speed"] = SpeedText(*options.gameSpeed);
}

// Loads the --replay file into the options: its seed, screen, options and saved preferences
// (put into a fresh data folder, so the replay neither sees nor changes the player's own).
// A record is outside input, as shared records are: nothing it names is contacted or read. The
// replay plays on the embedded backend whatever server the record names (its replies were never
// part of the record), and a record that names a settings file is refused, since its round
// depends on a file this replay will not read.
std::unique_ptr<RoundRecordReader> RunRecords::PrepareReplay(AppOptions& options, std::string& error) {
    std::unique_ptr<RoundRecordReader> reader = RoundRecordReader::Open(options.replayFile, error);
    if (!reader) return nullptr;
    const RoundRecord& record = reader->Record();
    auto option = [&](const char* name) {
        auto it = record.options.find(name);
        return it == record.options.end() ? std::string() : it->second;
    };
    if (!option("settings").empty()) {
        error = "recorded round " + options.replayFile + " was played with the settings file " +
                option("settings") + "; a replay reads no file that a record names, so it is not replayed";
        return nullptr;
    }
    options.replayed = record.options;
    options.seed = record.seed;
    options.seedGiven = true;
    options.windowWidth = record.screenWidth;
    options.windowHeight = record.screenHeight;
    options.scene = option("scene");
    options.mode = option("mode");
    options.level = option("level");
    options.settings.clear();
    options.backend = "embedded";
    if (const std::string named = option("backend"); !named.empty() && named != "embedded")
        Log::Info("APP: the recorded round was played on " + named +
                  "; the replay plays on the embedded backend instead and contacts no server");
    options.gameSpeed.reset();
    if (const std::string speed = option("game-speed"); !speed.empty()) {
        char* end = nullptr;
        const double value = std::strtod(speed.c_str(), &end);
        if (end == speed.c_str() || *end || !(value >= 0.5 && value <= 1)) {
            error =
                "recorded round " + options.replayFile + " has a game speed that is not one (" + speed + ")";
            return nullptr;
        }
        options.gameSpeed = value;
    }
    options.autoplay = !option("autoplay").empty();  // it reads the game as it did; its taps are muted
    options.inputScript.clear();
    std::error_code ec;
    // Made afresh under a name no one else can have taken (mkdtemp), so nothing found there is used.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "nuxa-star-replay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error =
            "cannot make a folder for the replay: " + (ec ? ec.message() : std::string(std::strerror(errno)));
        return nullptr;
    }
    const std::filesystem::path folder = pattern;
    options.dataDir = folder;
    if (!record.prefs.empty()) {
        std::ofstream out(folder / "prefs.json", std::ios::binary);
        out << record.prefs;
        if (!out) {
            error = "cannot write the replay's preferences";
            std::filesystem::remove_all(folder, ec);
            return nullptr;
        }
    }
    return reader;
}

// Writes the run's record to --record and keeps it as the last round of each mode played.
void RunRecords::Save(RoundRecord& record, const AppOptions& options, const std::set<std::string>& modes,
                      int64_t ticks) {
    record.ticks = ticks;
    if (ticks > RecordLimits::kTicks)
        Log::Warning("APP: the run lasted " + std::to_string(ticks) + " ticks, longer than a record may (" +
                     std::to_string(RecordLimits::kTicks) + "); its record is kept but does not replay");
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
