// Packed bytes come back as they went, and what is not a whole packed text is refused, also
// when it would unpack past the limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Packed.h"

namespace nuxa {
namespace {

TEST(Packed, RoundTripsAndRefusesWhatIsNotPacked) {
    const std::string round = "nuxa-star round 2\n" + std::string(3000, '7');
    const std::string packed = PackBytes(round);
    EXPECT_LT(packed.size(), round.size() / 10);
    EXPECT_EQ(UnpackBytes(packed, round.size()), round);
    EXPECT_EQ(UnpackBytes(PackBytes(""), 0), "");
    const struct {
        const char* name;
        std::string text;
        size_t max;
    } refused[] = {
        {"not Base64", "not base64!", 100},
        {"Base64 but not zlib", "aGVsbG8=", 100},
        {"cut short", packed.substr(0, packed.size() / 2 / 4 * 4), round.size()},
        {"past the limit", packed, round.size() - 1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UnpackBytes(c.text, c.max));
    }
}

}  // namespace
}  // namespace nuxa
