#pragma once
// The level audit behind nuxa-audit: plays every Mission level and Endless with the bots over a
// range of seeds and says whether the content is fair and rises as it should.
//
// Rounds run in-process (one App::Main per round, each in a fresh temporary data folder) in
// worker processes forked at the start, which take rounds from a shared queue; the parent
// gathers one result line per round and prints a row per world, the Endless figures and a
// verdict per target. Nothing may run in the parent before the workers are forked.
#include <string>
#include <vector>

#include "engine/app/App.h"

namespace nuxa {

class LevelAudit {
public:
    // The seeds the content is tuned on are 1 to 100; the verdicts are judged on later seeds,
    // which tuning never uses, so that they say how the content plays, not how well it was fitted.
    static constexpr int kFirstHeldOutSeed = 101;

    struct Options {
        int firstSeed = kFirstHeldOutSeed;
        int seeds = 30;  // firstSeed, firstSeed + 1, ...
        int jobs = 2;
        double dt = 1.0 / 60;
        double endlessSeconds = 600;    // an Endless round that lasts this long counts as survived
        std::vector<int> worlds;        // empty: every world
        std::vector<std::string> bots;  // empty: every bot (perfect, human, one-tap)
        bool missions = true;
        bool endless = true;
        std::string roundsFile;  // when set, every round is written there, one line each
        // Registers the scenes a round is played in (the program hands in the game's own).
        App::SceneRegistration registerScenes;
    };

    // One played round.
    struct Round {
        std::string bot;    // perfect, human or one-tap
        std::string level;  // empty for Endless
        int world = 0;      // 0 for Endless
        int seed = 0;
        std::string result;  // win, lose, crashed or running (survived)
        int stars = 0;
        double seconds = 0;     // from the starting tap to the end of the round
        int starsTouching = 0;  // friendly stars that spawned touching a trap
    };

    // Runs the audit; prints to stdout. Returns 0 when every target holds, 1 when one fails.
    static int Run(const Options& options);

    // Plays one round in this process.
    static Round Play(const Round& asked, const Options& options);
    // The table and the verdicts for a set of rounds; false when a target fails.
    static bool Report(const std::vector<Round>& rounds, const Options& options, std::string& out);
};

}  // namespace nuxa
