// The human bot's model: what it knows of its own taps since its last look, and how often it taps.
#include <cmath>
#include <vector>

#include "game/app/AutoPlayer.h"
#include "game/app/BotField.h"
#include "game/play/RoundFixture.h"

namespace nuxa::test {
namespace {

// A star heading right at speed 1 in the middle of a 540 x 960 view, a trap on its way.
AutoPlayer::Field TrapOnTheWayRight() {
    AutoPlayer::Field f = OpenField();
    f.bodies.push_back({{1.6f, 1.6f}, 0.35f, 0});
    return f;
}

TEST(AutoPlayerModel, ALateLookIsCarriedForwardWithTheBotsOwnTaps) {
    struct Case {
        const char* what;
        std::vector<float> pastFlips;  // seconds after the look
        bool flips;
    };
    // The look is 0.25 s old. Without a tap since, the star is still on its way to the trap;
    // after one tap it is already heading away, and a second tap would turn it back into it.
    const Case cases[] = {
        {"no tap since the look", {}, true},
        {"a tap since the look", {0.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            AutoPlayer::ShouldFlip(TrapOnTheWayRight(), AutoPlayer::Human().planAhead, 0.25f, c.pastFlips),
            c.flips);
    }
}

class HumanBotRound : public RoundTest {
protected:
    // Unscaled times of the bot's flips in an Endless round, until its first crash.
    std::vector<double> FlipTimes(uint32_t seed, double seconds) {
        AutoPlayer& bot = harness.GetEngine().AddSystem<AutoPlayer>(AutoPlayer::Human(), seed);
        StartEndless();
        std::vector<double> times;
        int flips = 0;
        for (int64_t f = 0; f < std::llround(seconds * 60); ++f) {
            if (Round().State->Result() != "running") break;
            harness.Step();
            if (bot.Flips() != flips) {
                flips = bot.Flips();
                times.push_back(Time::unscaledTimeExact);
            }
        }
        return times;
    }
};

TEST_F(HumanBotRound, TapsAtMostFiveTimesASecond) {
    const std::vector<double> times = FlipTimes(3, 30);
    ASSERT_GT(times.size(), 10u) << "it steers";
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6) << "flip " << i;
}

}  // namespace
}  // namespace nuxa::test
