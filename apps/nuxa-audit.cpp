// The level audit: plays every level and Endless with the bots over a range of seeds, in
// parallel worker processes, and prints a table per world and a verdict per target.
#include <CLI/CLI.hpp>
#include <thread>

#include "engine/platform/Sigpipe.h"
#include "game/app/LevelAudit.h"
#include "game/scenes/GameScenes.h"

// Collects one Options value and hands it to LevelAudit::Run, whose return value becomes the exit
// status. Defaults go in before parsing, because CLI11 writes a bound variable only when its
// option is given. The ranges and the list of bot names are checked while parsing, so a value
// outside them ends the program before any round is played.
int main(int argc, char** argv) {
    nuxa::IgnoreSigpipe();
    nuxa::LevelAudit::Options options;
    options.registerScenes = nuxa::RegisterGameScenes;
    // hardware_concurrency may return 0 when the core count is unknown; the max keeps at least one
    // worker.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool noMissions = false, noEndless = false;
    CLI::App cli{"nuxa-audit: plays the levels with the bots and checks the difficulty curve"};
    cli.add_option("--first-seed", options.firstSeed,
                   "First seed of the rounds (default 101). Seeds 1 to 100 are for tuning the content; the "
                   "verdicts are meant for later seeds, which tuning never uses")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--seeds", options.seeds, "How many seeds, from the first (default 30)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--jobs", options.jobs, "Worker processes (default: one per core)")
        ->check(CLI::Range(1, 256));
    cli.add_option("--dt", options.dt, "Frame time of the rounds in seconds (default 1/60)")
        ->check(CLI::Range(1.0 / 1000, 0.1));
    cli.add_option("--endless-seconds", options.endlessSeconds,
                   "How long Endless must be survived (default 600)")
        ->check(CLI::Range(1.0, 36000.0));
    cli.add_option("--world", options.worlds, "Only these worlds (repeatable)")->check(CLI::Range(1, 10));
    cli.add_option("--bot", options.bots,
                   "Only these bots (repeatable; the verdicts of the others are left out)")
        ->check(CLI::IsMember({"perfect", "human", "one-tap"}));
    cli.add_option("--rounds", options.roundsFile, "Also write every round to this file, one line each");
    cli.add_flag("--no-missions", noMissions, "Skip the Mission levels");
    cli.add_flag("--no-endless", noEndless, "Skip Endless");
    // On a bad argument or --help this macro prints the message and returns from main.
    CLI11_PARSE(cli, argc, argv);
    // The flags are negative and the options positive, so they are inverted once parsing has
    // filled them: with no flag given, both parts run.
    options.missions = !noMissions;
    options.endless = !noEndless;
    return nuxa::LevelAudit::Run(options);
}
