/*
 * Turns the command line into a checked AppOptions and gives the program access to the one
 * AppState of the process, which holds the options, the summary and the flag that ends the run.
 * ParseCommandLine writes only to the value it returns; the run copies those options into the
 * state before its engine exists, and Options, Summary and IsReplay read them from there. EndRun
 * only raises a flag and halts the engine, so the main loop does the stopping. SummaryLine turns
 * the collected results into one line of JSON.
 */
#include "engine/app/App.h"
#include "engine/app/AppState.h"

#include <signal.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/app/EngineRecords.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace nuxa {

namespace detail {

// The state is built on the first call and lives until the process exits, so references handed out
// by Options() and Summary() never dangle. A new run assigns over the same object, which changes
// what such a reference shows.
AppState& RunState() {
    static AppState state;
    return state;
}

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "nuxa-star: %s\n", message.c_str());
    return kBadArguments;
}

}  // namespace detail

namespace {

using detail::AppState;
using detail::BadArguments;

AppState& State() {
    return detail::RunState();
}

// The whole text must match, and five digits at most keep std::stoi from overflowing. Both numbers
// are stored before the range check: "50x960" sets 50 and 960 and then returns false, so use them
// only after true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern(R"((\d{2,5})[xX](\d{2,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return false;
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

}  // namespace

std::filesystem::path App::LastRoundFile(const std::filesystem::path& dataDir, const std::string& mode) {
    return dataDir / "rounds" / ("last-" + mode + ".txt");
}

std::filesystem::path App::DefaultDataDir() {
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME. With HOME unset or empty
    // too, the folder lies under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "nuxa-star";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "nuxa-star";
}

App::Parsed App::ParseCommandLine(int argc, char** argv) {
    Parsed parsed;
    AppOptions& o = parsed.options;
    CLI::App cli{"Nuxa Star: steer a star up through space.", "nuxa-star"};
    std::string dataDir, window;
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    // -1 lies outside the range that the options accept, so after parsing it means "not given". A
    // given 0 is a real limit and ends the run before its first frame.
    int64_t frames = -1;
    double seconds = -1;
    cli.add_option("--data-dir", dataDir, "Folder for saved data (default $XDG_DATA_HOME/nuxa-star)");
    cli.add_option("--backend", o.backend, "embedded, or the http(s) address of a game backend");
    cli.add_option("--settings", o.settings, "Deployment settings file")->check(CLI::ExistingFile);
    cli.add_flag("--headless", o.headless, "No window and no sound; a virtual clock stepped by --dt");
    cli.add_option("--dt", o.dt, "Frame time of a headless run in seconds (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    auto* secondsOption =
        cli.add_option("--seconds", seconds, "Stop after this much time")->check(CLI::Range(0.0, 1e7));
    cli.add_option("--frames", frames, "Stop after this many frames")
        ->check(CLI::Range(int64_t{0}, int64_t{1} << 40))
        ->excludes(secondsOption);
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--scene", o.scene, "Scene to start with (Entry, Main, InGame, ...)");
    cli.add_option("--mode", o.mode, "Game mode of a round started directly")
        ->check(CLI::IsMember({"endless", "mission", "daily"}));
    cli.add_option("--level", o.level, "Level of a round started directly");
    cli.add_option("--input", o.inputScript, "Timed input script")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", o.autoplay, "A bot plays the round");
    cli.add_option("--bot", o.bot, "Which bot plays with --autoplay: perfect (default), human or one-tap");
    cli.add_option("--screenshot", shotFiles, "Save a PNG screenshot (repeatable)");
    cli.add_option("--screenshot-at", shotTimes, "When to take the matching --screenshot, in seconds")
        ->check(CLI::Range(0.0, 1e7));
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_flag("--summary", o.summary, "Print a JSON summary line on exit");
    cli.add_option("--record", o.recordFile, "Write the run's record (seed, build, input by tick) to FILE");
    cli.add_option("--replay", o.replayFile, "Play a recorded run back (its options replace the game's)")
        ->check(CLI::ExistingFile);
    cli.add_option("--ghost-trail", o.ghostTrailFile,
                   "With --replay: write the path the round's star ran to FILE (the round's ghost)")
        ->needs("--replay");
    double gameSpeed = -1;
    auto* speedOption = cli.add_option("--game-speed", gameSpeed,
                                       "Play the rounds slower: 1 (full speed), 0.9, 0.8, 0.7, 0.6 or 0.5");
    std::string checkFile;
    cli.add_option("--check", checkFile, "Re-play a ranked round's record for the backend and print its summary")
        ->check(CLI::ExistingFile);
    bool buildId = false;
    cli.add_flag("--build-id", buildId, "Print the build id that records of this program carry, and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help arrives here as an exception; CLI11 prints the text and returns the exit code,
        // which is 0.
        parsed.exitNow = cli.exit(e);
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.exitNow = BadArguments(std::string(e.what()) + " (see --help)");
        return parsed;
    }
    auto fail = [&parsed](const std::string& message) {
        parsed.exitNow = BadArguments(message);
        return parsed;
    };
    // NaN passes every range check (each comparison with it is false) and would run forever.
    if (std::isnan(o.dt)) return fail("--dt takes a number of seconds between 0.0001 and 1; got nan");
    if (std::isnan(seconds)) return fail("--seconds takes a number of seconds from 0 on; got nan");
    for (double at : shotTimes) {
        if (std::isnan(at)) return fail("--screenshot-at takes a number of seconds from 0 on; got nan");
    }
    // Answered before the remaining checks, so a bad --window or --backend beside it is not
    // reported.
    if (buildId) {
        std::printf("%s\n", RoundRecord::ThisBuild().c_str());
        parsed.exitNow = 0;
        return parsed;
    }
    // A check is a headless replay with a summary, so the replay code needs no second path. Its
    // file replaces one given with --replay, and a non-empty replayFile makes IsReplay() true for
    // checks as well.
    if (!checkFile.empty()) {
        o.checking = true;
        o.headless = true;
        o.summary = true;
        o.replayFile = checkFile;
        o.screenshots.clear();
    }
    if (speedOption->count() > 0) {
        // The typed speed is compared with its nearest tenth, and that tenth is what is stored.
        // 0.7 gives a step of 0.7 and passes; 0.75 rounds to 0.8, is 0.05 away and is refused. NaN
        // needs its own test because the comparisons would let it through.
        const double step = std::round(gameSpeed * 10) / 10;
        if (std::isnan(gameSpeed) || step < 0.5 || step > 1 || std::abs(gameSpeed - step) > 1e-6)
            return fail("--game-speed takes 1, 0.9, 0.8, 0.7, 0.6 or 0.5; got " + std::to_string(gameSpeed));
        o.gameSpeed = step;
    }
    // Tells an explicit "--seed 1" from the default of 1; in a window only the explicit one keeps
    // the clock from choosing the seed.
    o.seedGiven = cli.count("--seed") > 0;
    if (frames >= 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight))
        return fail("--window takes WIDTHxHEIGHT between 64 and 8192 pixels, such as 540x960; got \"" +
                    window + "\"");
    if (o.backend != "embedded" && !o.backend.starts_with("http://") && !o.backend.starts_with("https://"))
        return fail("--backend takes \"embedded\" or an http:// or https:// address; got \"" + o.backend +
                    "\"");
    if (shotTimes.size() > shotFiles.size())
        return fail("each --screenshot-at needs its own --screenshot FILE (" +
                    std::to_string(shotTimes.size()) + " times for " + std::to_string(shotFiles.size()) +
                    " files)");
    // Times belong to files by position. With three files and the times 1 and 2.5, the first two
    // are taken at those times and the third gets none, which means the end of the run.
    for (size_t i = 0; i < shotFiles.size(); ++i) {
        if (shotFiles[i].empty()) return fail("--screenshot needs a file name");
        o.screenshots.push_back(
            {shotFiles[i], i < shotTimes.size() ? std::optional(shotTimes[i]) : std::nullopt});
    }
    o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return parsed;
}

const AppOptions& App::Options() {
    return State().options;
}

RunSummary& App::Summary() {
    return State().summary;
}

// May be called repeatedly: only the first reason is logged. The flag is enough when no engine
// exists, since the main loop reads it before each frame.
void App::EndRun(const std::string& reason) {
    if (!State().ending) Log::Info("APP: the game ends the run: " + reason);
    State().ending = true;
    // The summary is of the tick that ended the run, whatever the display rate.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Halt();
}

bool App::IsEnding() {
    return State().ending;
}

bool App::IsReplay() {
    return !State().options.replayFile.empty();
}

std::string App::SummaryLine(const std::string& scene, int64_t frames, double seconds) {
    const RunSummary& s = State().summary;
    // The ordered type keeps the keys in the order written here. Times are rounded to
    // microseconds, so 1.23456789 prints as 1.234568, and first_crash is null while there has been
    // no crash.
    nlohmann::ordered_json line = {
        {"scene", scene},
        {"frames", frames},
        {"seconds", std::round(seconds * 1e6) / 1e6},
        {"mode", s.mode},
        {"level", s.level},
        {"score", s.score},
        {"best_score", s.best_score},
        {"stars", s.stars},
        {"crashes", s.crashes},
        {"continues", s.continues},
        {"result", s.result},
        {"first_crash", s.first_crash ? nlohmann::ordered_json(std::round(*s.first_crash * 1e6) / 1e6)
                                      : nlohmann::ordered_json()},
        {"errors", Log::Errors()},
    };
    // The keys from here on appear only when they have something to say, so a reader of the line
    // must accept their absence.
    if (!s.play.empty()) {
        line["play"] = s.play;
        line["looks_machine_played"] = s.looks_machine_played;
    }
    if (!s.ranked.empty()) {
        line["ranked"] = s.ranked;
        if (!s.ranked_reason.empty()) line["ranked_reason"] = s.ranked_reason;
    }
    if (s.game_speed) line["game_speed"] = *s.game_speed;
    if (PlayerPrefs::IsReadOnly()) line["prefs_read_only"] = true;
    // An indent of -1 keeps the JSON on one line. Invalid UTF-8, which a name or path from outside
    // can contain, is replaced; the default handler would throw and lose the summary.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace nuxa
