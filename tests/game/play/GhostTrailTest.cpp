// The ghost's trail: a sampled zig-zag comes back from its corners where it was, through flips,
// speed steps and wall jumps; its text form reads back the same, and unsound texts are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/GhostTrail.h"

namespace nuxa::test {
namespace {

struct Sample {
    double time;
    Vec2 at;
};

// A star's samples at 120 a second: flips every 0.7 s, a speed step at 5 s, a wall jump of the
// view at 3 s (x relative to the view jumps by a screen's width), float accumulation as in play.
std::vector<Sample> ZigZag(double seconds) {
    std::vector<Sample> samples;
    float x = 0, y = -3, heading = 1, speed = 2.7f;
    const float dt = 1.0f / 120;
    double time = 0;
    samples.push_back({time, {x, y}});
    for (int tick = 1; tick <= static_cast<int>(seconds * 120); ++tick) {
        if (tick % 84 == 0) heading = -heading;
        if (tick == 600) speed = 3.4f;
        x += heading * speed * dt;
        y += speed * dt;
        if (tick == 360) x -= 5.2f;
        time += dt;
        samples.push_back({time, {x, y}});
    }
    return samples;
}

TEST(GhostTrail, KeepsCornersAndGivesBackEverySample) {
    const auto samples = ZigZag(12);
    GhostTrail trail;
    for (const Sample& s : samples) trail.Add(s.time, s.at);
    // Corners only: a flip, the speed step and the jump each cost a point or two.
    EXPECT_LT(trail.Points().size(), samples.size() / 20);
    std::string error;
    const auto read = GhostTrail::Parse(trail.ToText(), error);
    ASSERT_TRUE(read) << error;
    for (const GhostTrail* t : {static_cast<const GhostTrail*>(&trail), &*read}) {
        for (const Sample& s : samples) {
            const Vec2 at = t->At(s.time);
            ASSERT_NEAR(at.x, s.at.x, 0.005) << "at " << s.time;
            ASSERT_NEAR(at.y, s.at.y, 0.005) << "at " << s.time;
        }
        EXPECT_EQ(t->At(-1), samples.front().at);
        EXPECT_NEAR(t->At(99).y, samples.back().at.y, 0.005);
        EXPECT_NEAR(t->EndTime(), samples.back().time, 1e-5);
    }
}

TEST(GhostTrail, IgnoresSamplesThatDoNotMoveTimeOn) {
    GhostTrail trail;
    trail.Add(0, {0, 0});
    trail.Add(1, {1, 1});
    trail.Add(1, {7, 7});
    trail.Add(0.5, {7, 7});
    trail.Add(std::nan(""), {7, 7});
    EXPECT_EQ(trail.Points().size(), 2u);
    EXPECT_EQ(trail.At(0.5), (Vec2{0.5f, 0.5f}));
}

TEST(GhostTrail, RefusesUnsoundTexts) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "not a ghost"},
        {"nuxa-star ghost 2\nscore 1\nend\n", "not a ghost"},
        {"nuxa-star ghost 1\nend\n", "score line"},
        {"nuxa-star ghost 1\nscore -4\nend\n", "score line"},
        {"nuxa-star ghost 1\nscore 4\n0 0 0\n", "cut short"},
        {"nuxa-star ghost 1\nscore 4\n0 0\nend\n", "TIME X Y"},
        {"nuxa-star ghost 1\nscore 4\n0 0 0 9\nend\n", "TIME X Y"},
        {"nuxa-star ghost 1\nscore 4\n0 nan 0\nend\n", "TIME X Y"},
        {"nuxa-star ghost 1\nscore 4\n1 0 0\n1 2 2\nend\n", "back in time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(GhostTrail::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    const auto fine = GhostTrail::Parse("nuxa-star ghost 1\nscore 4\n0 0 -3\n0.5 1 -1.5\nend\n", error);
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(fine->score, 4);
    EXPECT_EQ(fine->At(0.25), (Vec2{0.5f, -2.25f}));
}

}  // namespace
}  // namespace nuxa::test
