// Starting a round from the command line, and the bot's choice of when to flip.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AutoPlayer.h"
#include "game/app/BotField.h"
#include "game/app/DirectStart.h"
#include "game/core/GameManager.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

// Each row fills an AppOptions and hands it to DirectStart::Check, which gives back either nothing
// or a message. A row with an expected text passes when the message contains it, so a row may
// quote just the part that matters.
TEST(DirectStart, ChecksTheModeAndLevelAgainstThePackagedWorld) {
    struct Case {
        const char* scene;
        const char* mode;
        const char* level;
        const char* problem;  // empty: fine
    };
    // Names are matched exactly: Planet_3_Level_4 is accepted and planet_3_level_4 is refused. A
    // level without a mode is fine, but a mode without a scene is not.
    const Case cases[] = {
        {"InGame", "endless", "", ""},
        {"InGame", "", "", ""},
        {"InGame", "mission", "Planet_3_Level_4", ""},
        {"InGame", "", "Planet_10_Level_15", ""},
        {"", "", "", ""},
        {"InGame", "mission", "",
         "--mode mission needs --level; the levels are Planet_1_Level_1 to Planet_10_Level_15"},
        {"InGame", "mission", "Planet_3_Level_16",
         "unknown level \"Planet_3_Level_16\"; the levels are Planet_1_Level_1"},
        {"InGame", "mission", "planet_3_level_4", "unknown level"},
        {"InGame", "daily", "", ""},
        {"InGame", "arcade", "", "unknown mode \"arcade\"; the modes are endless, mission and daily"},
        {"InGame", "endless", "Planet_1_Level_1", "an endless round has no level"},
        {"InGame", "daily", "Planet_1_Level_1", "a daily round has no level"},
        {"", "endless", "", "add --scene InGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.level);
        AppOptions options;
        options.scene = c.scene;
        options.mode = c.mode;
        options.level = c.level;
        const auto problem = DirectStart::Check(options);
        if (*c.problem == 0) {
            // The message is read only when the check fails, which is when there is one.
            EXPECT_FALSE(problem) << *problem;
        } else {
            // Has to be an ASSERT, because the next line reads the message.
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

TEST(DirectStart, CountsAsAPlayerWhoHasDoneTheControlTutorial) {
    PlayerPrefs::Close();
    GameManager manager;
    // Starts as true, so the false below can only come from CountAsTutorialDone.
    manager.CreateAccount = true;
    DirectStart::CountAsTutorialDone(manager);
    EXPECT_FALSE(manager.CreateAccount);
    EXPECT_TRUE(GameManager::Scurity.Chicking(MetaData::ConstVariable::FilesSetting::OnDoneTutorial, true));
    PlayerPrefs::Close();
}

using test::OpenField;

// Lets the bot decide every frame for two seconds, moving the star and the bodies as the game
// would (no walls reached); returns flips made, and whether it touched a trap or caught a star.
struct Outcome {
    int flips = 0;
    // These are set and not cleared again, so a single frame of contact counts for the whole
    // flight.
    bool hit = false, caught = false, crossed = false;
};
// Takes the field by value: the flight turns the heading and moves the bodies in its own copy. The
// bot decides before the star moves, so a flip already steers the same frame.
Outcome Fly(AutoPlayer::Field f) {
    Outcome out;
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 120; ++frame) {
        if (AutoPlayer::ShouldFlip(f)) {
            f.heading = -f.heading;
            ++out.flips;
        }
        // Sideways speed is heading times climb, so a flip mirrors the path and leaves the climb
        // as it was.
        f.star = f.star + Vec2{f.heading * f.climb * dt, f.climb * dt};
        if (f.star.x - f.starRadius <= f.leftInner || f.star.x + f.starRadius >= f.rightInner)
            out.crossed = true;
        for (auto& b : f.bodies) {
            // A positive fallSpeed moves down: the trap at y 5.0 with 2.6 falls 5.2 units in the
            // 120 frames and ends at -0.2.
            b.position.y -= b.fallSpeed * dt;
            const bool touching = Vec2::Distance(b.position, f.star) < b.radius + f.starRadius;
            if (touching && b.friendly) out.caught = true;
            if (touching && !b.friendly && f.hurts) out.hit = true;
        }
    }
    return out;
}

TEST(AutoPlayer, SteersClearOfTrapsAndTowardsStars) {
    struct Case {
        const char* what;
        AutoPlayer::Body body;
        bool hurts;
        bool caught;
    };
    // Like a person, the bot zig-zags in the middle of the view rather than crossing a wall.
    const Case cases[] = {
        {"nothing near", {{-2, 9}, 0.4f, 0}, true, false},
        {"a trap on the way right", {{1.2f, 1.2f}, 0.4f, 0}, true, false},
        {"a falling trap that meets the star's path", {{2.2f, 5.0f}, 0.4f, 2.6f}, true, false},
        {"invulnerable: traps do not matter", {{0.3f, 0.3f}, 0.4f, 0}, false, false},
        {"a friendly star up to the left", {{-1.4f, 1.8f}, 0.3f, 0, true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoPlayer::Field f = OpenField();
        f.hurts = c.hurts;
        f.bodies.push_back(c.body);
        const Outcome out = Fly(f);
        EXPECT_FALSE(out.hit);
        EXPECT_FALSE(out.crossed);
        // Expected even with nothing near, so a bot that just flies straight on fails.
        EXPECT_GT(out.flips, 0);
        EXPECT_EQ(out.caught, c.caught);
    }
}

}  // namespace
}  // namespace nuxa
