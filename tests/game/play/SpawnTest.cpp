// The spawner: its two point sets, the score of spawn ticks and the friendly stars' schedule.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Shape2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/StarInGame.h"
#include "game/play/TrapItems.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa::test {
namespace {

// Checks what the spawner makes and when: which point set a trap comes from, what a spawn tick
// scores, which kinds a mission uses and when friendly stars appear. Tests load a round, switch
// the star's collisions off so that it survives, tap to start and then read the spawner's lists
// and children. Nothing is spawned or scored before the first tap. Where a spawn point is worked
// out from a trap's x, the view must stand still in between, because the points are fixed to the
// screen.
class SpawnTest : public RoundTest {
protected:
    // Which point set a spawn x belongs to (1 or 2), or 0 when it matches neither.
    int SetOf(float worldX) {
        // The points are interface elements, so their screen centres are turned into world
        // positions with the camera as it stands now. If the view has moved since the spawn,
        // nothing matches.
        auto matches = [&](const std::vector<Ref<RectTransform>>& points) {
            for (const auto& p : points) {
                const Vec2 screen = p->ScreenRect().center();
                if (std::fabs(Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0}).x - worldX) < 1e-4f)
                    return true;
            }
            return false;
        };
        const bool one = matches(Spawner().iniPosition1), two = matches(Spawner().iniPosition2);
        // Equal answers mean that neither set matches or both do; both cases give 0, which fails
        // the caller's check instead of guessing a set.
        return one == two ? 0 : one ? 1 : 2;
    }
    int FriendlyStars() {
        int count = 0;
        for (Transform* child : Spawner().transform().Children()) {
            if (child->gameObject().GetComponent<StarInGame>()) ++count;
        }
        return count;
    }
};

TEST_F(SpawnTest, TrapsAlternateBetweenThePointSetsAndEachTickScores) {
    StartEndless();
    harness.StepSeconds(3);
    EXPECT_EQ(Round().State->score, 0) << "ticks before the round starts must not score";
    EXPECT_TRUE(Spawner().L_activeTraps.empty());
    ASSERT_GE(Spawner().iniPosition2.size(), 7u);

    Round().State->Speed = 0;  // keep the view still so every spawn x can be read back
    Star().EffectCollistion = false;
    Tap();
    ASSERT_TRUE(harness.StepUntil([&] { return Round().State->score == 7; }, 600));
    ASSERT_EQ(Spawner().L_activeTraps.size(), 7u);
    EXPECT_EQ(Round().State->score, 7);
    EXPECT_EQ(Round().Hud->Counters->ScoreText->text, "7");
    EXPECT_EQ(Round().Hud->Counters->ScoreValueAfterCrash->text, "7");
    int expected = 2;  // Selector starts false: the second set first
    for (const auto& trap : Spawner().L_activeTraps) {
        ASSERT_TRUE(trap);
        EXPECT_EQ(SetOf(trap->transform().position().x), expected);
        EXPECT_FLOAT_EQ(trap->transform().localScale.x, 0.5f);
        EXPECT_FLOAT_EQ(trap->GetComponent<TrapItems>()->Speed, Spawner().PlantSpeed);
        expected = 3 - expected;
    }
}

TEST_F(SpawnTest, MissionTrapsComeFromTheLevelsKindsOnly) {
    StartMission("Planet_2_Level_1");
    std::vector<std::string> kinds;
    for (const Prefab& p : Spawner().currntLevelTrap) kinds.push_back(p.name);
    // The comparison covers order as well as content.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Planet_2_1", "Planet_2_2"}));
    EXPECT_EQ(Spawner().ArryTraps.size(), 70u);
    Star().EffectCollistion = false;
    Tap();
    harness.StepSeconds(6);
    for (const auto& trap : Spawner().L_activeTraps) {
        // Traps that have left the view are destroyed, so an entry may be empty by now.
        if (!trap) continue;
        const std::string& name = trap->name;
        // Instantiate adds "(Clone)" to the prefab's name.
        EXPECT_TRUE(name == "Planet_2_1(Clone)" || name == "Planet_2_2(Clone)") << name;
    }
}

TEST_F(SpawnTest, FriendlyStarsSpreadOverTheFirstThirdOfTheWay) {
    struct Case {
        int friends;
        float distance, speed;
        float interval;
    };
    const Case cases[] = {{3, 90, 2, 90.0f / 3 / 3 / 5.4f}, {2, 60, 1, 60.0f / 3 / 2 / 2.7f}, {0, 90, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        // The level is looked up and edited before StartMission, since the interval is worked out
        // while the round loads.
        ZelmoraCore::Level* level = ZelmoraCore::FindLevel("Planet_2_Level_3");
        ASSERT_TRUE(level);
        level->FriendlyPlanets.resize(static_cast<size_t>(c.friends));
        level->Distance = c.distance;
        level->MaximumVelocity = c.speed;
        level->SpeedDrop = 100;  // no traps in the way
        StartMission("Planet_2_Level_3");
        Star().EffectCollistion = false;
        // Without friends there is nothing to divide by, so the interval is not checked; the loop
        // must then simply see no star.
        if (c.friends > 0) {
            EXPECT_NEAR(Spawner().timeIniStar, c.interval, 1e-4f);
        }
        Tap();
        harness.Step();
        // The schedule started with the round's Start: the first star is due at once but waits
        // for the round to run; the rest follow every interval.
        std::vector<double> drops;
        int seen = 0;
        const double began = Time::timeExact;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            harness.Step();
            // StartLevelCount holds the stars still to come, so the difference is the number
            // dropped so far.
            const int now = c.friends - Spawner().StartLevelCount;
            if (now > seen) drops.push_back(Time::timeExact - began);
            seen = now;
        }
        EXPECT_EQ(seen, c.friends);
        // Stars the view has passed may already be gone, so the children can be fewer than the
        // drops.
        EXPECT_LE(FriendlyStars(), c.friends);
        // The first drop has no fixed time, so only the gaps are compared. The 0.02 s leaves room
        // for one frame of about 0.017 s.
        for (size_t i = 1; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - drops[i - 1], c.interval, 0.02) << i;
    }
}

// The player's star turns slowly on its pad and faster once the round runs; the friendly stars
// the spawner drops (always into a running round) turn at their own running speed.
TEST_F(SpawnTest, StarsTurnFasterOnceTheRoundRuns) {
    ZelmoraCore::Level* level = ZelmoraCore::FindLevel("Planet_2_Level_3");
    ASSERT_TRUE(level);
    level->FriendlyPlanets.resize(2);
    level->SpeedDrop = 100;  // no traps in the way
    StartMission("Planet_2_Level_3");
    Star().EffectCollistion = false;
    Transform* own = Star().transform().Find("Star");
    ASSERT_TRUE(own);
    // Degrees per second about the screen normal, over half a second of play.
    auto turning = [&](Transform& spun) {
        const float before = spun.localEulerAngles.z;
        harness.StepSeconds(0.5);
        return (spun.localEulerAngles.z - before) / 0.5f;
    };
    EXPECT_NEAR(turning(*own), 30, 1);
    Tap();
    EXPECT_NEAR(turning(*own), 120, 1);
    ASSERT_TRUE(harness.StepUntil([&] { return FriendlyStars() > 0; }, 600));
    Transform* friendly = nullptr;
    for (Transform* child : Spawner().transform().Children()) {
        if (child->gameObject().GetComponent<StarInGame>()) friendly = child->Find("Star");
    }
    ASSERT_TRUE(friendly);
    EXPECT_NEAR(turning(*friendly), 90, 1);
}

// Stars and traps fall at one speed, so a star spawned on a trap would ride it all the way down,
// out of reach. World 2's stars come about every second trap tick, the densest such meeting.
TEST_F(SpawnTest, NoFriendlyStarSpawnsTouchingATrap) {
    auto touching = [&] {
        std::vector<Shape2D> stars, traps;
        for (Transform* child : Spawner().transform().Children()) {
            const auto* body = child->gameObject().GetComponent<CircleCollider2D>();
            if (!body) continue;
            (child->gameObject().GetComponent<StarInGame>() ? stars : traps).push_back(body->WorldShape());
        }
        for (const Shape2D& star : stars) {
            for (const Shape2D& trap : traps) {
                if (Overlaps(star, trap)) return true;
            }
        }
        return false;
    };
    int spawned = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (const char* levelId : {"Planet_2_Level_1", "Planet_2_Level_8"}) {
            SCOPED_TRACE(std::string(levelId) + " seed " + std::to_string(seed));
            Random::InitState(seed);
            StartMission(levelId);
            Star().EffectCollistion = false;
            Round().State->Speed = 0;  // the star waits below while everything falls past it
            Tap();
            for (int frame = 0; frame < 60 * 15; ++frame) {
                harness.Step();
                ASSERT_FALSE(touching()) << "frame " << frame;
            }
            spawned += static_cast<int>(GameManager::instance->Level.FriendlyPlanets.size()) -
                       Spawner().StartLevelCount;
        }
    }
    EXPECT_GT(spawned, 30) << "too few stars came to prove anything";
}

TEST_F(SpawnTest, TheFirstLevelUsesItsHandMadeLayoutInsteadOfSpawns) {
    StartMission("Planet_1_Level_1");
    harness.Step();  // the layout is made in the spawner's Start and starts a frame later
    ASSERT_TRUE(FirstMissionScript::instance);
    for (const auto& body : FirstMissionScript::instance->Planet) {
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->GetComponent<CircleCollider2D>()->enabled())
            << "outside the tutorial the bodies are solid";
    }
    for (const auto& stop : FirstMissionScript::instance->Triggered) EXPECT_FALSE(stop->activeSelf());
    Star().EffectCollistion = false;
    Tap();
    harness.StepSeconds(5);
    EXPECT_TRUE(Spawner().L_activeTraps.empty());
    EXPECT_EQ(FriendlyStars(), 0);
    EXPECT_EQ(Round().State->score, 0);
}

}  // namespace
}  // namespace nuxa::test
