#pragma once
// The nuxa-star program: its command line, the platform, the engine's systems and the main
// loop. apps/nuxa-star.cpp hands it the game's scene registration and returns what Main returns.
//
// A run ends when --seconds or --frames is reached, the window is closed, Application::Quit()
// is called, or the game calls App::EndRun(reason). Exit codes: 0 normal end, 2 bad arguments
// (with a message on stderr), 1 an internal error (or a screenshot that could not be saved).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuxa {

class SceneManager;

// What the command line asked for. Game options (mode, level, autoplay, backend, settings) are
// only carried here: the game reads them through App::Options().
struct AppOptions {
    bool headless = false;
    double dt = 1.0 / 60.0;  // headless frame time, seconds
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    uint32_t seed = 1;  // from the clock in a window unless given
    bool seedGiven = false;
    std::filesystem::path dataDir;
    std::string backend = "embedded";  // or an http(s) address
    std::string settings;              // settings file; empty: the packaged one
    std::string scene;                 // empty: "Entry", or "Gallery" while there is no "Entry"
    std::string mode;                  // "endless", "mission", "daily" (the day's Endless run) or empty
    std::string level;
    bool autoplay = false;
    std::string bot = "perfect";  // which --autoplay bot: "perfect" or "human"
    std::string inputScript;
    struct Screenshot {
        std::string path;
        std::optional<double> atSeconds;  // none: at the end of the run
    };
    std::vector<Screenshot> screenshots;
    int windowWidth = 540;
    int windowHeight = 960;
    bool summary = false;
    std::string recordFile;  // --record: write the run's record there too
    std::string replayFile;  // --replay: play a recorded run back
    // --ghost-trail FILE (with --replay): where the game writes the path its star ran, for
    // showing the round as a ghost beside another.
    std::string ghostTrailFile;
    // The options of the record played back, for the game to read those it notes itself.
    std::map<std::string, std::string> replayed;
    // --check FILE: re-play a ranked round's record for the backend (headless, a summary line,
    // no backend contacted, nothing drawn or played).
    bool checking = false;
    // --game-speed: the run's rounds play at this fraction of full speed (0.5 to 1 in steps of
    // 0.1); none: the game's own setting. A record keeps it as the option "game-speed".
    std::optional<double> gameSpeed;
};

// What --summary prints on exit; the game fills in its part as the run goes.
struct RunSummary {
    std::string mode;
    std::string level;
    int64_t score = 0;
    int64_t best_score = 0;
    int stars = 0;
    int crashes = 0;
    int continues = 0;
    std::string result = "running";     // "win", "lose", "crashed" or "running"
    std::optional<double> first_crash;  // seconds of tick time to the run's first crash
    // A ranked round's answer from the backend: "ranked", "rejected", "pending" (a round kept to
    // be submitted later), "practice" (a daily round after the day's first) or "unchecked" (the
    // backend does not check rounds); empty: not ranked.
    std::string ranked;
    std::string ranked_reason;
    // How the round was played, measured by a check (--check); empty otherwise.
    std::map<std::string, double> play;
    bool looks_machine_played = false;
    // The speed the last round played at, when below full speed (an assisted round).
    std::optional<double> game_speed;
};

class App {
public:
    using SceneRegistration = std::function<void(SceneManager&)>;

    // Parses the command line and runs; returns the exit code.
    static int Main(int argc, char** argv, const SceneRegistration& registerScenes);

    struct Parsed {
        std::optional<int> exitNow;  // set when the program should stop (help: 0, bad arguments: 2)
        AppOptions options;
    };
    // Only the command line (messages for bad arguments and help go to stderr and stdout).
    static Parsed ParseCommandLine(int argc, char** argv);

    static const AppOptions& Options();
    static RunSummary& Summary();
    // Ends the run after the current frame; the reason goes to the log.
    static void EndRun(const std::string& reason);
    static bool IsEnding();
    // Whether this run plays a recorded round back (--replay).
    static bool IsReplay();

    // The --summary line for the current state.
    static std::string SummaryLine(const std::string& scene, int64_t frames, double seconds);
    // $XDG_DATA_HOME/nuxa-star, or ~/.local/share/nuxa-star.
    static std::filesystem::path DefaultDataDir();
    // Where the last recorded round of a mode ("endless", "mission") is kept.
    static std::filesystem::path LastRoundFile(const std::filesystem::path& dataDir, const std::string& mode);
};

}  // namespace nuxa
