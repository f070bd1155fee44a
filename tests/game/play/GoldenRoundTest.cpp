// One seeded headless round of each mode, played by the bot, must end in exactly the same state
// on every run. The expected values change only with a deliberate change of behaviour (say so
// in the commit); when they differ the test prints the whole end state next to them.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/app/AutoPlayer.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/TrapItems.h"

namespace nuxa::test {
namespace {

struct EndState {
    int64_t frames = 0;  // ticks
    int score = 0, stars = 0, crashes = 0, flips = 0;
    std::string result;
    std::string detail;  // every body and the view, one per line
    uint64_t hash = 0;
};

// Positions in thousandths of a unit: tiny float noise would be a difference too, but reads well.
std::string Milli(Vec3 v) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld", std::lround(v.x * 1000), std::lround(v.y * 1000));
    return text;
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

class GoldenRound : public RoundTest {
protected:
    EndState Play(bool mission, const std::string& level, double seconds) {
        AutoPlayer& bot = harness.GetEngine().AddSystem<AutoPlayer>();
        Load(mission, level);
        const int64_t limit = std::llround(seconds * 60);
        for (int64_t f = 0; f < limit; ++f) {
            const std::string_view result = Round().State->Result();
            if (result == "win" || result == "lose" ||
                (result == "crashed" && Round().Hud->CrashMenu->activeSelf()))
                break;
            harness.Step();
        }
        EndState s;
        s.frames = Time::frameCount;
        s.score = Round().State->score;
        s.stars = Round().State->LogicStarCount;
        s.crashes = Round().State->CountCrash;
        s.flips = bot.Flips();
        s.result = Round().State->Result();
        std::ostringstream detail;
        detail << "view " << Milli(Round().transform().position()) << "\n";
        detail << "star " << Milli(StarAt()) << " heading " << (Star().Direction.x > 0 ? "right" : "left")
               << "\n";
        detail << "speed " << std::lround(Round().State->Speed * 1000) << " plant "
               << std::lround(Spawner().PlantSpeed * 1000) << "\n";
        for (Transform* child : Spawner().transform().Children()) {
            detail << child->gameObject().name << " " << Milli(child->position()) << "\n";
        }
        s.detail = detail.str();
        s.hash =
            Fnv1a(std::to_string(s.frames) + "|" + std::to_string(s.score) + "|" + s.result + "|" + s.detail);
        return s;
    }

    static void Expect(const EndState& s, int64_t frames, int score, int stars, int crashes, int flips,
                       const char* result, uint64_t hash) {
        EXPECT_EQ(s.frames, frames);
        EXPECT_EQ(s.score, score);
        EXPECT_EQ(s.stars, stars);
        EXPECT_EQ(s.crashes, crashes);
        EXPECT_EQ(s.flips, flips);
        EXPECT_EQ(s.result, result);
        EXPECT_EQ(s.hash, hash) << "end state:\n" << s.detail;
        if (::testing::Test::HasFailure()) {
            std::printf("actual: Expect(s, %" PRId64 ", %d, %d, %d, %d, \"%s\", 0x%016" PRIx64 "ull);\n",
                        s.frames, s.score, s.stars, s.crashes, s.flips, s.result.c_str(), s.hash);
        }
    }
};

TEST_F(GoldenRound, EndlessWithTheBotForFortySeconds) {
    const EndState s = Play(false, {}, 40);
    Expect(s, 4802, 72, 0, 0, 85, "running", 0xd180f45114bb2244ull);
}

TEST_F(GoldenRound, MissionWithTheBotToTheFinish) {
    const EndState s = Play(true, "Planet_2_Level_1", 90);
    Expect(s, 3662, 20, 3, 0, 37, "win", 0x042224ffec56546full);
}

}  // namespace
}  // namespace nuxa::test
