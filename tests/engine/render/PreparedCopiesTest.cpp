/*
 * Checks the cache that decides when a drawing is worth keeping as a ready-made copy. Get is asked
 * for a key, its size in pixels and a maker, and returns null while the caller must draw directly;
 * EndFrame moves the count of frames on, which both earns a copy and ages it out. The makers here
 * count their calls, so the tests can tell a reused copy from one made again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/PreparedCopies.h"

namespace nuxa {
namespace {

PreparedKey Key(int a, int b = 0) {
    PreparedKey key;
    key.v[0] = a;
    key.v[19] = b;
    return key;
}

struct Counter {
    int made = 0;
    // Callers pass this through std::ref so that the count lands in the test's own object and not
    // in a copy of the functor.
    std::optional<std::shared_ptr<int>> operator()() {
        ++made;
        return std::make_shared<int>(made);
    }
};

TEST(PreparedCopies, MakesACopyOnlyForWhatRepeatsOnALaterFrame) {
    PreparedCopies<std::shared_ptr<int>> copies;
    Counter make;
    EXPECT_EQ(copies.Get(Key(1), 100, std::ref(make)), nullptr);
    EXPECT_EQ(copies.Get(Key(1), 100, std::ref(make)), nullptr) << "twice in one frame is not yet a repeat";
    copies.EndFrame();
    auto* copy = copies.Get(Key(1), 100, std::ref(make));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(make.made, 1);
    copies.EndFrame();
    EXPECT_EQ(copies.Get(Key(1), 100, std::ref(make)), copy);
    EXPECT_EQ(make.made, 1);
    EXPECT_EQ(copies.PixelsKept(), 100u);

    // A size that animates gives a new key every frame: nothing is ever made for it.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(copies.Get(Key(2, frame), 100, std::ref(make)), nullptr);
        copies.EndFrame();
    }
    EXPECT_EQ(make.made, 1);
}

TEST(PreparedCopies, DropsWhatGoesUnusedAndKeepsToTheBudget) {
    PreparedCopies<std::shared_ptr<int>> copies(250, 3);
    Counter make;
    for (int frame = 0; frame < 2; ++frame) {
        // In the second frame keys 1 and 2 bring the total to 200 pixels; key 3 would make it 300,
        // over the 250 allowed.
        for (int k = 1; k <= 3; ++k) copies.Get(Key(k), 100, std::ref(make));
        copies.EndFrame();
    }
    EXPECT_EQ(make.made, 2) << "a third copy would pass the budget";
    EXPECT_EQ(copies.CopiesKept(), 2u);
    EXPECT_EQ(copies.PixelsKept(), 200u);

    for (int frame = 0; frame < 4; ++frame) {
        // Key 3 is asked for in each frame but gets its copy only once old ones have made room.
        copies.Get(Key(3), 100, std::ref(make));
        copies.EndFrame();
    }
    EXPECT_EQ(copies.CopiesKept(), 1u) << "keys 1 and 2 went unused for more than 3 frames";
    EXPECT_EQ(copies.PixelsKept(), 100u);
    EXPECT_EQ(make.made, 3);
}

TEST(PreparedCopies, DoesNotRetryACopyThatCouldNotBeMade) {
    PreparedCopies<std::shared_ptr<int>> copies;
    int tries = 0;
    auto failing = [&]() -> std::optional<std::shared_ptr<int>> {
        ++tries;
        return std::nullopt;
    };
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(copies.Get(Key(1), 10, failing), nullptr);
        // The first frame makes no attempt, the second fails, and the other three must remember
        // that failure.
        copies.EndFrame();
    }
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(copies.PixelsKept(), 0u);
}

}  // namespace
}  // namespace nuxa
