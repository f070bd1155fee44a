/*
 * Holds the portable number conversions to the standard library's, whose answer is the expected
 * value throughout. Two twin helpers turn a value into a string, so writing is compared as text;
 * reading compares the stopping point, the error code and the value, for double and float alike.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/text/NumberText.h"

namespace nuxa {
namespace {

template <typename T>
std::string Library(T value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // An error becomes text that no number yields, so a failure on one side alone shows as a
    // mismatch.
    return ec == std::errc() ? std::string(text, end) : "(error)";
}

template <typename T>
std::string Portable(T value) {
    char text[64];
    auto [end, ec] = portable::NumberToChars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "(error)";
}

// The stand-in must write what the library writes, or a record made by one build would read
// differently (or carry other text) in the other.
TEST(NumberText, WritesWhatTheLibraryWrites) {
    // The shorter of plain and exponent form wins and a tie goes to plain: 0.001 stays as it is
    // beside 1e-03, while 1e-5 becomes 1e-05.
    const double doubles[] = {1,      2.5,    0.1,    1e20,   1e21,   1e-5,   0.001,  123456789012345680.0,
                              1.0 / 3, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 9007199254740993.0,
                              -0.0,   -42.25, 1e22,   4.35,   1e16,   123e-20, std::ldexp(1.0, 60),
                              std::ldexp(1.0, -1074), std::numeric_limits<double>::infinity()};
    for (double value : doubles) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Portable(value), Library(value));
    }
    const float floats[] = {1.f, 0.1f, 270.5f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777216.f,
                            -480.f, 0.3f, std::ldexp(1.f, 90)};
    for (float value : floats) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Portable(value), Library(value));
    }
    // Any bit pattern, and the powers of two, whose lopsided intervals trip simple methods.
    std::mt19937_64 random(7);
    // The seed is fixed, so a failing value comes back on the next run.
    for (int i = 0; i < 8000; ++i) {
        const double d = std::bit_cast<double>(random());
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // The text of a NaN may differ between libraries. One NaN skips the pair; infinities stay
        // in.
        if (std::isnan(d) || std::isnan(f)) continue;
        ASSERT_EQ(Portable(d), Library(d)) << std::bit_cast<uint64_t>(d);
        ASSERT_EQ(Portable(f), Library(f)) << std::bit_cast<uint32_t>(f);
    }
    // From the smallest subnormal to the largest power of two a double holds, each exact.
    for (int e = -1074; e <= 1023; ++e) ASSERT_EQ(Portable(std::ldexp(1.0, e)), Library(std::ldexp(1.0, e))) << e;
    for (int e = -149; e <= 127; ++e) ASSERT_EQ(Portable(std::ldexp(1.f, e)), Library(std::ldexp(1.f, e))) << e;
}

TEST(NumberText, ReadsWhatTheLibraryReads) {
    const char* texts[] = {"1",    "-2.5", "0.1",  ".5",    "5.",   "1e5",  "1E-5", "1e",   "1e+",  "2.5x",
                           "+1",   " 1",   "",     "-",     ".",    "0x10", "inf",  "-INF", "infinity",
                           "nan",  "nan(1)", "1e400", "1e-400", "270.5 480", "00012", "1.5e+02e3"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const char* last = text + std::char_traits<char>::length(text);
        // No text here reads as -7, so equal values after a refused text also show that both left
        // the output alike.
        double mine = -7, theirs = -7;
        const auto a = portable::NumberFromChars(text, last, mine);
        const auto b = std::from_chars(text, last, theirs);
        EXPECT_EQ(a.ptr - text, b.ptr - text);
        EXPECT_EQ(a.ec, b.ec);
        // A NaN is unequal even to itself; its end and error code are compared above.
        if (!std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs);
        }
        float mineF = -7, theirsF = -7;
        const auto c = portable::NumberFromChars(text, last, mineF);
        const auto d = std::from_chars(text, last, theirsF);
        EXPECT_EQ(c.ptr - text, d.ptr - text);
        EXPECT_EQ(c.ec, d.ec);
        if (!std::isnan(theirsF)) {
            EXPECT_EQ(mineF, theirsF);
        }
    }
}

}  // namespace
}  // namespace nuxa
