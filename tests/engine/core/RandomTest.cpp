#include <gtest/gtest.h>

#include <random>

#include "engine/core/Random.h"

namespace nuxa {
namespace {

// Random::Range writes the desktop library's std::uniform_int_distribution out by hand, so the
// browser build draws the same rounds; where that library is the one at hand, it must agree.
TEST(Random, WholeRangesDrawWhatTheDesktopLibraryDraws) {
#if defined(__GLIBCXX__)
    const std::pair<int, int> ranges[] = {{0, 2}, {0, 7}, {-3, 4}, {1, 100}, {0, 1000003}, {-2000000000, 2000000000}};
    for (uint32_t seed : {1u, 3u, 77u}) {
        for (const auto& [a, b] : ranges) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", [" << a << ", " << b << ")");
            Random::InitState(seed);
            std::mt19937 reference(seed);
            for (int i = 0; i < 2000; ++i) {
                ASSERT_EQ(Random::Range(a, b), std::uniform_int_distribution<int>(a, b - 1)(reference));
            }
        }
    }
#else
    GTEST_SKIP() << "the desktop's C++ library is not this build's";
#endif
}

}  // namespace
}  // namespace nuxa
