// The bot's planner must decide exactly as playing every plan on its own from the start would:
// recorded bot rounds and the audit's figures depend on each decision. The reference below is
// that plain planner; the game's shares the plans' common flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/app/AutoPlayer.h"
#include "game/app/BotField.h"

namespace nuxa::test {
namespace {

using Field = AutoPlayer::Field;
using Body = AutoPlayer::Body;

constexpr float kStep = 1.0f / 30;
constexpr float kFlipGrid = 0.1f;
constexpr float kMargin = 0.14f;
constexpr float kClearanceCap = 1.0f;

// The star, its heading and the view as the walls move them, one step at a time.
struct Flight {
    Vec2 star;
    float heading;
    float viewX;
    float drift = 0;  // how far the view moved sideways (every body moves with it)
    int jumps = 0;

    void Advance(const Field& f) {
        star.x += heading * f.climb * kStep;
        star.y += f.climb * kStep;
        const float relative = star.x - viewX;
        float jump = 0;
        if (relative - f.starRadius <= f.leftInner) {
            jump = f.leftJump;
        } else if (relative + f.starRadius >= f.rightInner) {
            jump = f.rightJump;
        }
        if (jump != 0) {
            viewX += jump;
            drift += jump;
            ++jumps;
        }
    }
};

// Plays a plan (flip after t1 steps, again after t2; -1 never) from `start` and scores it.
float Score(const Field& f, Flight flight, int startStep, int horizon, int t1, int t2) {
    std::vector<bool> caught(f.bodies.size(), false);
    float nearest = kClearanceCap;
    float centred = 0;
    int stars = 0;
    const int jumpsBefore = flight.jumps;
    for (int step = 1; step <= horizon; ++step) {
        if (step - 1 == t1 || step - 1 == t2) flight.heading = -flight.heading;
        flight.Advance(f);
        centred += 1.0f - std::min(1.0f, std::fabs(flight.star.x - flight.viewX) / 2.5f);
        const float t = static_cast<float>(startStep + step) * kStep;
        for (size_t i = 0; i < f.bodies.size(); ++i) {
            const Body& b = f.bodies[i];
            const float dx = b.position.x + flight.drift - flight.star.x;
            const float dy = b.position.y - b.fallSpeed * t - flight.star.y;
            // Beyond the clearance the score counts, a body changes nothing: skip the root.
            const float far = b.radius + f.starRadius + kClearanceCap;
            if (dx * dx + dy * dy > far * far) continue;
            const float gap = std::sqrt(dx * dx + dy * dy) - b.radius - f.starRadius;
            if (b.friendly) {
                if (!caught[i] && gap < 0) {
                    caught[i] = true;
                    ++stars;
                }
                continue;
            }
            if (!f.hurts) continue;
            // Later crashes are less bad.
            if (gap < kMargin) return -1000.0f + 100.0f * step * kStep + 20.0f * stars;
            nearest = std::min(nearest, gap);
        }
    }
    const int flipsUsed = (t1 >= 0) + (t2 >= 0);
    const int jumps = flight.jumps - jumpsBefore;
    // Like a person, the bot keeps the star near the middle, where it sees what comes and can
    // dodge either way, and crosses a wall (into unseen space) only to get out of trouble.
    return 60.0f * stars + 4.0f * nearest + 1.5f * centred / static_cast<float>(horizon) - 2.5f * jumps -
           0.3f * flipsUsed;
}

bool PlanByPlan(const Field& field, float planAhead, float age, const std::vector<float>& pastFlips) {
    // Carry the look forward to now with the flips already made since it was taken.
    Flight flight{field.star, field.heading, field.viewX};
    const int pastSteps = static_cast<int>(std::lround(age / kStep));
    size_t nextFlip = 0;
    for (int step = 0; step < pastSteps; ++step) {
        while (nextFlip < pastFlips.size() && pastFlips[nextFlip] <= static_cast<float>(step) * kStep) {
            flight.heading = -flight.heading;
            ++nextFlip;
        }
        flight.Advance(field);
    }
    for (; nextFlip < pastFlips.size(); ++nextFlip) flight.heading = -flight.heading;

    const int horizon = std::max(1, static_cast<int>(std::lround(planAhead / kStep)));
    // Only bodies whose height can meet the star's within the plan matter (the plans try every
    // flip time, so this pruning is what keeps a decision cheap).
    Field near = field;
    near.bodies.clear();
    const float from = static_cast<float>(pastSteps) * kStep;
    const float until = static_cast<float>(pastSteps + horizon) * kStep;
    const float lowest = flight.star.y, highest = flight.star.y + field.climb * (until - from);
    for (const Body& b : field.bodies) {
        // The score counts clearances up to kClearanceCap.
        const float reach = b.radius + field.starRadius + kClearanceCap + 0.01f;
        const float top = b.position.y - b.fallSpeed * from, bottom = b.position.y - b.fallSpeed * until;
        if (std::min(top, bottom) - reach > highest || std::max(top, bottom) + reach < lowest) continue;
        near.bodies.push_back(b);
    }
    const int choices = std::max(1, static_cast<int>(std::lround(planAhead * 0.625f / kFlipGrid)) + 1);
    float bestNow = -std::numeric_limits<float>::infinity();
    float bestLater = -std::numeric_limits<float>::infinity();
    for (int a = 0; a <= choices; ++a) {
        const int t1 = a == choices ? -1 : static_cast<int>(std::lround(a * kFlipGrid / kStep));
        for (int b = a + 1; b <= choices + 1; ++b) {
            const int t2 =
                (b >= choices || t1 < 0) ? -1 : static_cast<int>(std::lround(b * kFlipGrid / kStep));
            const float value = Score(near, flight, pastSteps, horizon, t1, t2);
            if (t1 == 0) {
                bestNow = std::max(bestNow, value);
            } else {
                bestLater = std::max(bestLater, value);
            }
            if (t1 < 0) break;
        }
    }
    return bestNow > bestLater;
}

// Crowded random fields around the star: traps and friendly stars, falling or still, a look of
// any age with the bot's own flips since, both planning horizons, harmless stars now and then.
Field RandomField(std::mt19937& random, float& age, std::vector<float>& pastFlips) {
    std::uniform_real_distribution<float> x(-4, 4), y(-3, 12), radius(0.15f, 0.9f), fall(0, 4), unit(0, 1);
    Field f = OpenField();
    f.heading = unit(random) < 0.5f ? -1.0f : 1.0f;
    f.climb = 2.7f * (0.8f + unit(random));
    f.star.x = x(random) * 0.6f;
    f.hurts = unit(random) > 0.1f;
    const int bodies = static_cast<int>(unit(random) * 24);
    for (int i = 0; i < bodies; ++i)
        f.bodies.push_back({{x(random), y(random)}, radius(random), unit(random) < 0.2f ? 0 : fall(random),
                            unit(random) < 0.3f});
    age = unit(random) < 0.5f ? 0 : unit(random) * 0.3f;
    pastFlips.clear();
    if (age > 0 && unit(random) < 0.5f) pastFlips.push_back(unit(random) * age);
    return f;
}

TEST(BotPlanner, DecidesAsPlayingEachPlanAloneWould) {
    std::mt19937 random(7);
    int flips = 0;
    for (int i = 0; i < 10000; ++i) {
        float age = 0;
        std::vector<float> past;
        const Field f = RandomField(random, age, past);
        const float planAhead = i % 2 ? AutoPlayer::Human().planAhead : AutoPlayer::Perfect().planAhead;
        const bool expected = PlanByPlan(f, planAhead, age, past);
        ASSERT_EQ(AutoPlayer::ShouldFlip(f, planAhead, age, past), expected) << "field " << i;
        flips += expected;
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(flips, 1000);
    EXPECT_LT(flips, 9000);
}

}  // namespace
}  // namespace nuxa::test
