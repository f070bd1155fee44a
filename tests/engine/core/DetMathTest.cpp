// DetMath against the C library as a reference (close), and against itself on other
// processors (exact: the fingerprint below is the same number in every build, the arm64 one
// under qemu included).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/DetMath.h"

namespace nuxa {
namespace {

// Distance in float steps (units in the last place).
int64_t Ulps(float a, float b) {
    auto key = [](float f) {
        const int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
    };
    return std::llabs(key(a) - key(b));
}

TEST(DetMath, FloatResultsAreWithinOneStepOfTheLibrary) {
    struct Case {
        const char* name;
        float (*ours)(float);
        double (*reference)(double);
        float from, to;
    };
    const Case cases[] = {
        {"sin", [](float x) { return DetMath::Sin(x); }, [](double x) { return std::sin(x); }, -1000, 1000},
        {"cos", [](float x) { return DetMath::Cos(x); }, [](double x) { return std::cos(x); }, -1000, 1000},
        {"exp2", [](float x) { return DetMath::Exp2(x); }, [](double x) { return std::exp2(x); }, -140, 127},
        {"pow 0.135^x", [](float x) { return DetMath::Pow(0.135f, x); },
         [](double x) { return std::pow(double{0.135f}, x); }, -40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t worst = 0;
        const int steps = 200003;
        for (int i = 0; i <= steps; ++i) {
            const float x = c.from + (c.to - c.from) * (static_cast<float>(i) / steps);
            const float ours = c.ours(x);
            const float reference = static_cast<float>(c.reference(x));
            // Near a zero of sin or cos the float steps are tiny: compare absolutely there.
            if (std::fabs(reference) < 1e-6f) {
                EXPECT_NEAR(ours, reference, 1e-12f) << x;
                continue;
            }
            worst = std::max(worst, Ulps(ours, reference));
            if (worst > 1) {
                ADD_FAILURE() << "at " << x << ": " << ours << " against " << reference;
                break;
            }
        }
    }
}

TEST(DetMath, DoubleResultsAreCloseToTheLibrary) {
    for (double x = -50; x < 50; x += 0.0137) {
        EXPECT_NEAR(DetMath::Sin(x), std::sin(x), 4e-16);
        EXPECT_NEAR(DetMath::Cos(x), std::cos(x), 4e-16);
        EXPECT_NEAR(DetMath::Exp2(x), std::exp2(x), 1.5e-15 * std::exp2(x));
        if (x > 0) {
            EXPECT_NEAR(DetMath::Log2(x), std::log2(x), 4e-16 * std::max(1.0, std::fabs(std::log2(x))));
        }
    }
}

TEST(DetMath, EndsAndSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(DetMath::Sin(0.0f), 0.0f);
    EXPECT_EQ(DetMath::Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(DetMath::Sin(inf)));
    EXPECT_TRUE(std::isnan(DetMath::Cos(std::nanf(""))));
    EXPECT_EQ(DetMath::Exp2(0.0f), 1.0f);
    EXPECT_EQ(DetMath::Exp2(10.0f), 1024.0f);
    EXPECT_EQ(DetMath::Exp2(-1.0f), 0.5f);
    EXPECT_EQ(DetMath::Exp2(2000.0f), inf);
    EXPECT_EQ(DetMath::Exp2(-2000.0f), 0.0f);
    EXPECT_EQ(DetMath::Log2(8.0), 3.0);
    EXPECT_EQ(DetMath::Log2(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(DetMath::Log2(-1.0)));
    EXPECT_EQ(DetMath::Pow(0.135f, 0.0f), 1.0f);
    EXPECT_EQ(DetMath::Pow(1.0f, 123.0f), 1.0f);
    EXPECT_EQ(DetMath::Pow(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(DetMath::Pow(2.0f, 3.0f), 8.0f);
}

// Every bit of a sweep, folded into one number. It is the same on x86-64 and arm64 and in the
// browser; if it changes, recorded rounds play differently than before.
TEST(DetMath, FingerprintIsTheSameOnEveryProcessor) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](float f) { h = (h ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull; };
    for (int i = -20000; i <= 20000; ++i) {
        const float x = static_cast<float>(i) * 0.01234567f;
        mix(DetMath::Sin(x));
        mix(DetMath::Cos(x));
        mix(DetMath::Exp2(x / 200));
        mix(DetMath::Pow(0.135f, x / 1000));
    }
    EXPECT_EQ(h, 0xd505229840a2d7edull) << std::hex << h;
}

}  // namespace
}  // namespace nuxa
