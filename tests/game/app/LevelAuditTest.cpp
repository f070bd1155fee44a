// The audit's verdicts from a set of played rounds (no round is played here).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/LevelAudit.h"

namespace nuxa {
namespace {

using Round = LevelAudit::Round;

// Two worlds of one level each, ten seeds: every target holds.
std::vector<Round> Passing() {
    // Endless rounds are the ones with world 0; they stand beside the level rounds of the same
    // seed, so each seed gives three bots two levels and one Endless round.
    std::vector<Round> rounds;
    for (int seed = 1; seed <= 10; ++seed) {
        for (int world = 1; world <= 2; ++world) {
            const std::string level = "Planet_" + std::to_string(world) + "_Level_1";
            // The perfect bot wins all 10 seeds of both levels, so two crashes on one level (8 of
            // 10) are enough to fall below the 90% target.
            rounds.push_back({"perfect", level, world, seed, "win", 3, 30});
            // World 1: all won; world 2: 7 of 10.
            rounds.push_back(
                {"human", level, world, seed, world == 1 || seed <= 7 ? "win" : "crashed", 1, 20});
            rounds.push_back({"one-tap", level, world, seed, "crashed", 0, 4});
        }
        rounds.push_back({"perfect", "", 0, seed, "running", 0, 600});
        // These lengths run from 61 to 70 s, so their median stays inside the 45 to 150 s that the
        // report asks for.
        rounds.push_back({"human", "", 0, seed, "crashed", 0, 60.0 + seed});
        rounds.push_back({"one-tap", "", 0, seed, "crashed", 0, 5});
    }
    return rounds;
}

TEST(LevelAudit, EachMissedTargetFailsWithWhatMissedIt) {
    struct Case {
        const char* target;
        std::function<void(std::vector<Round>&)> spoil;
        const char* line;  // the verdict line that must read FAIL
    };
    // Rewrites one bot's rounds on one level for seeds 1 up to `seeds`, so that argument is also
    // the number of rounds spoiled. Endless cases pass their own length in place of the 30 s.
    const auto set = [](std::vector<Round>& rounds, const char* bot, const char* level, int seeds,
                        const char* result, double seconds = 30) {
        for (Round& r : rounds) {
            if (r.bot == bot && r.level == level && r.seed <= seeds) {
                r.result = result;
                r.seconds = seconds;
            }
        }
    };
    // The numbers in the lines follow from the spoiled rounds. Four losses leave world 1 at 6 of
    // 10, 60%, against 70% in world 2, hence +10; 21 s is just over the 20 s limit.
    const Case cases[] = {
        {"an unfair level", [&](auto& r) { set(r, "perfect", "Planet_2_Level_1", 2, "crashed"); },
         "FAIL  perfect bot wins every level in at least 90% of seeds: Planet_2_Level_1 (8/10)"},
        {"a cliff upwards", [&](auto& r) { set(r, "human", "Planet_1_Level_1", 4, "lose"); },
         "FAIL  human win rate rises at most 5 points a world (largest +10, into world 2)"},
        {"one tap wins", [&](auto& r) { set(r, "one-tap", "Planet_1_Level_1", 1, "win"); },
         "FAIL  one tap and nothing more wins no Mission level (1 of 20 won)"},
        {"one tap survives", [&](auto& r) { set(r, "one-tap", "", 1, "crashed", 21); },
         "FAIL  one tap, then nothing, crashes within 20 s of Endless on every seed"},
        {"endless too easy", [&](auto& r) { set(r, "human", "", 10, "running", 600); },
         "FAIL  human bot's median Endless round 600.0 s (45 to 150 s)"},
    };
    LevelAudit::Options options;
    std::string report;
    // The unspoiled rounds must pass first, or a failure below would not prove that the spoiled
    // target caused it.
    EXPECT_TRUE(LevelAudit::Report(Passing(), options, report)) << report;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A new passing set for each case keeps one case's damage out of the next.
        std::vector<Round> rounds = Passing();
        c.spoil(rounds);
        EXPECT_FALSE(LevelAudit::Report(rounds, options, report));
        // A false result alone does not tell which target was missed, so the exact verdict line is
        // looked for too.
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace nuxa
