/*
 * Samples easing curves against formulas written out in the test, then checks the end points of
 * the whole enum and the lookup by name. Interior values may differ slightly, but the ends must be
 * exact, since finished tweens are compared with their targets without tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

namespace nuxa {
namespace {

TEST(Ease, CurvesFollowTheirFormulas) {
    struct Case {
        Ease ease;
        const char* name;
        float (*reference)(float);
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", [](float t) { return t; }},
        {Ease::InQuad, "InQuad", [](float t) { return t * t; }},
        {Ease::OutQuad, "OutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InOutQuad, "InOutQuad",
         [](float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {Ease::OutCubic, "OutCubic", [](float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }},
        {Ease::InOutSine, "InOutSine", [](float t) { return (1 - std::cos(t * 3.14159265f)) / 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 41 samples include both ends and 0.5, where InOutQuad switches formula; both of its
        // branches give 0.5 there.
        for (int i = 0; i <= 40; ++i) {
            const float t = i / 40.0f;
            EXPECT_NEAR(Easing::Evaluate(c.ease, t), c.reference(t), 1e-5f) << "t=" << t;
        }
    }
}

TEST(Ease, EveryCurveStartsAndEndsExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Relies on the enum counting up from 0 without gaps and ending with InOutBounce. A curve
    // added after that one is not covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1), 1.0f);
        // Input outside 0..1 is clamped even for curves that overshoot inside the range. NaN
        // counts as 0, so a bad time cannot spread into the animated value.
        EXPECT_EQ(Easing::Evaluate(ease, -0.25f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, nan), 0.0f);
    }
}

TEST(Ease, NamesRoundTrip) {
    Ease ease = Ease::Linear;
    ASSERT_TRUE(Easing::FromName("InOutBack", ease));
    EXPECT_EQ(ease, Ease::InOutBack);
    // An unknown name returns false and must leave the output alone, so a caller can preset a
    // default.
    EXPECT_FALSE(Easing::FromName("Wobble", ease));
    EXPECT_EQ(ease, Ease::InOutBack);
}

}  // namespace
}  // namespace nuxa
