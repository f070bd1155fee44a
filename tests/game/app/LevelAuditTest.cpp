// The audit's verdicts from a set of played rounds (no round is played here).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/LevelAudit.h"

namespace nuxa {
namespace {

using Round = LevelAudit::Round;

// Two worlds of one level each, a hundred seeds: every target holds.
std::vector<Round> Passing() {
    // The numbers sit inside the targets, some exactly on the limit: the human bot drops from 100%
    // to 90% between the worlds, just the 10 points allowed. Its Endless rounds last 61 to 160 s,
    // so the median is between 110 and 111 s, within 45 to 150.
    std::vector<Round> rounds;
    for (int seed = 1; seed <= 100; ++seed) {
        for (int world = 1; world <= 2; ++world) {
            const std::string level = "Planet_" + std::to_string(world) + "_Level_1";
            rounds.push_back({"perfect", level, world, seed, "win", 3, 30});
            // World 1: all won; world 2: 90 of 100.
            rounds.push_back(
                {"human", level, world, seed, world == 1 || seed <= 90 ? "win" : "crashed", 1, 20});
            rounds.push_back({"one-tap", level, world, seed, "crashed", 0, 4});
        }
        // An empty level with world 0 stands for an Endless round; "running" at 600 s means the
        // bot was still alive when the time ran out.
        rounds.push_back({"perfect", "", 0, seed, "running", 0, 600});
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
    // Rewrites the rounds of one bot on one level for seeds 1 up to the given number, so that
    // number is also how many of the hundred rounds change. An empty level selects Endless. Stars
    // are changed for the perfect bot only.
    const auto set = [](std::vector<Round>& rounds, const char* bot, const char* level, int seeds,
                        const char* result, double seconds = 30, int stars = 3) {
        for (Round& r : rounds) {
            if (r.bot == bot && r.level == level && r.seed <= seeds) {
                r.result = result;
                r.seconds = seconds;
                if (r.bot == "perfect") r.stars = stars;
            }
        }
    };
    // Passing() has no world 10, so its rounds are added here. The perfect bot wins them all,
    // which keeps the new level fair, and the human bot wins exactly humanWins of 100.
    const auto worldTen = [](std::vector<Round>& rounds, int humanWins) {
        for (int seed = 1; seed <= 100; ++seed) {
            rounds.push_back({"perfect", "Planet_10_Level_1", 10, seed, "win", 3, 30});
            rounds.push_back({"human", "Planet_10_Level_1", 10, seed, seed <= humanWins ? "win" : "crashed", 1, 20});
        }
    };
    // The figures in the lines follow from the seeds spoiled. For the cliff upwards, 40 lost seeds
    // leave world 1 at 60% against 90% in world 2, a rise of 30. For the cliff downwards, seeds 1
    // to 50 crash and 91 to 100 already did, so world 2 falls to 40%, which is 60 below world 1.
    // Three one-tap wins in 200 rounds are 1.5%, above the 1% allowed.
    const Case cases[] = {
        {"an unfair level", [&](auto& r) { set(r, "perfect", "Planet_2_Level_1", 20, "crashed"); },
         "FAIL  perfect bot wins every level in at least 90% of seeds: Planet_2_Level_1 (80/100)"},
        {"a cliff upwards", [&](auto& r) { set(r, "human", "Planet_1_Level_1", 40, "lose"); },
         "FAIL  human win rate rises at most 5 points a world (largest +30, into world 2)"},
        {"a cliff downwards", [&](auto& r) { set(r, "human", "Planet_2_Level_1", 50, "crashed"); },
         "FAIL  human win rate drops at most 10 points a world (largest 60, into world 2)"},
        {"world 1 too hard", [&](auto& r) { set(r, "human", "Planet_1_Level_1", 20, "crashed"); },
         "FAIL  human bot wins 80% of world 1 (at least 90%)"},
        {"world 10 too easy", [&](auto& r) { worldTen(r, 62); }, "FAIL  human bot wins 62% of world 10 (35 to 50%)"},
        {"world 10 too hard", [&](auto& r) { worldTen(r, 24); }, "FAIL  human bot wins 24% of world 10 (35 to 50%)"},
        {"stars out of reach", [&](auto& r) { set(r, "perfect", "Planet_2_Level_1", 40, "win", 30, 2); },
         "FAIL  perfect bot takes 3 stars on every level in at least 70% of seeds: Planet_2_Level_1 (60/100)"},
        {"a star on a trap", [](auto& r) { r.front().starsTouching = 1; },
         "FAIL  no friendly star spawns touching a trap (1 did)"},
        {"one tap wins", [&](auto& r) { set(r, "one-tap", "Planet_1_Level_1", 3, "win"); },
         "FAIL  one tap and nothing more wins at most 1% of Mission rounds (3 of 200 won)"},
        {"endless too hard for the perfect bot", [&](auto& r) { set(r, "perfect", "", 30, "crashed", 100); },
         "FAIL  perfect bot survives 600 s of Endless in at least 80% of seeds"},
        {"endless too hard", [&](auto& r) { set(r, "human", "", 100, "crashed", 30); },
         "FAIL  human bot's median Endless round 30.0 s (45 to 150 s)"},
        {"a round that failed to play", [&](auto& r) { set(r, "perfect", "Planet_1_Level_1", 1, "error"); },
         "FAIL  1 rounds ended with an error"},
        {"one tap survives", [&](auto& r) { set(r, "one-tap", "", 1, "crashed", 21); },
         "FAIL  one tap, then nothing, crashes within 20 s of Endless on every seed"},
        {"endless too easy", [&](auto& r) { set(r, "human", "", 100, "running", 600); },
         "FAIL  human bot's median Endless round 600.0 s (45 to 150 s)"},
    };
    LevelAudit::Options options;
    std::string report;
    // The unspoiled rounds must pass first, or a failure below could not be put down to its case.
    EXPECT_TRUE(LevelAudit::Report(Passing(), options, report)) << report;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A fresh copy for every case, so that one spoiled target does not carry over into the
        // next.
        std::vector<Round> rounds = Passing();
        c.spoil(rounds);
        EXPECT_FALSE(LevelAudit::Report(rounds, options, report));
        // Only the expected line is looked for, since one change can miss several targets: the
        // cliff upwards also leaves world 1 below its 90%.
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
    }
}

// An audit of some bots judges only those: the others' verdicts would read FAIL on rounds that
// were never played.
TEST(LevelAudit, OnlyTheBotsPlayedAreJudged) {
    struct Bot {
        const char* name;
        const char* verdicts;  // how its verdicts begin
    };
    const Bot bots[] = {{"perfect", "perfect bot"}, {"human", "human bot"}, {"one-tap", "one tap"}};
    for (const Bot& bot : bots) {
        SCOPED_TRACE(bot.name);
        std::vector<Round> rounds;
        for (const Round& r : Passing())
            if (r.bot == bot.name) rounds.push_back(r);
        LevelAudit::Options options;
        // The rounds and the options name the same single bot, as in an audit that played no
        // other.
        options.bots = {bot.name};
        std::string report;
        EXPECT_TRUE(LevelAudit::Report(rounds, options, report)) << report;
        EXPECT_NE(report.find(std::string("ok    ") + bot.verdicts), std::string::npos) << report;
        for (const Bot& other : bots) {
            // Both loops walk the same array by reference, so comparing addresses is enough to
            // recognise the bot itself.
            if (&other == &bot) continue;
            EXPECT_EQ(report.find(std::string("ok    ") + other.verdicts), std::string::npos) << report;
            EXPECT_EQ(report.find(std::string("FAIL  ") + other.verdicts), std::string::npos) << report;
        }
    }
}

// Inside a world the first levels must be clearly easier than the last, and no level much
// easier than the one before it, beyond what the seeds can tell from noise.
TEST(LevelAudit, AWorldRisesLevelByLevel) {
    struct Case {
        const char* what;
        std::vector<int> wins;  // of 30 seeds, per level
        const char* failing;    // the verdict that must read FAIL, or null when all hold
    };
    // Wins never rise from one level to the next. The first three levels win 85 of 90 rounds (94%)
    // and the last three 59 of 90 (66%), well over the 10 points asked for.
    const std::vector<int> falling = {29, 28, 28, 27, 26, 25, 25, 24, 23, 22, 22, 21, 20, 20, 19};
    std::vector<int> jump = falling;
    // Indexes start at 0, so 7 is level 8. Level 7 falls to 12 of 30 (40%) and level 8 goes to 29
    // of 30 (97%), a rise of about 57 points. The first and last three levels stay as they were.
    jump[7] = 29;  // level 8 far easier than level 7
    jump[6] = 12;
    const Case cases[] = {
        {"falling", falling, nullptr},
        {"flat", std::vector<int>(15, 27),
         "FAIL  human bot wins each world's first three levels at least 10 points more often than its last "
         "three: worlds 1 (+0)"},
        {"a jump", jump, "FAIL  human win rate rises at most 8 points from a level to the next (beyond noise): 1:7->8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Round> rounds;
        for (int level = 1; level <= 15; ++level) {
            const std::string id = "Planet_1_Level_" + std::to_string(level);
            for (int seed = 1; seed <= 30; ++seed) {
                rounds.push_back({"perfect", id, 1, seed, "win", 3, 30});
                // The lowest seeds win: with 19 wins, seeds 1 to 19 win and 20 to 30 crash.
                rounds.push_back({"human", id, 1, seed, seed <= c.wins[level - 1] ? "win" : "crashed", 1, 20});
            }
        }
        std::string report;
        LevelAudit::Options options;
        options.endless = false;
        // The overall result is not checked, because other targets may miss here: the falling
        // world wins 359 of 450 rounds, about 80%, below the 90% asked of world 1. Only the two
        // verdicts on levels within a world matter.
        LevelAudit::Report(rounds, options, report);
        if (c.failing) {
            EXPECT_NE(report.find(c.failing), std::string::npos) << report;
        } else {
            EXPECT_EQ(report.find("FAIL  human bot wins each"), std::string::npos) << report;
            EXPECT_EQ(report.find("FAIL  human win rate rises at most 8"), std::string::npos) << report;
        }
    }
}

}  // namespace
}  // namespace nuxa
