// The ghost of the best round: a round that beats the kept best leaves its record and its star's
// trail in the data folder; the next round shows it as a faint star that stands where that
// star stood at the same moment of play (so with the same taps it covers the live star), and
// the setting hides it.
#include <filesystem>
#include <fstream>

#include "engine/input/RoundRecord.h"
#include "game/play/GhostBest.h"
#include "game/play/GhostStar.h"
#include "game/play/RoundFixture.h"

namespace nuxa::test {
namespace {

namespace fs = std::filesystem;

class GhostStarTest : public RoundTest {
protected:
    GhostStarTest() {
        folder = fs::temp_directory_path() /
                 ("nuxa-ghost-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        GhostBest::dataDirForTests = folder;
    }
    ~GhostStarTest() override {
        GhostBest::dataDirForTests.clear();
        fs::remove_all(folder);
    }

    // Taps every 0.7 s from the first frame until the round crashes (or `frames` pass); calls
    // `each` after every frame of running play.
    void TapUntilCrash(int frames, const std::function<void()>& each = {}) {
        for (int f = 0; f < frames && Round().State->Result() != "crashed"; ++f) {
            if (f % 42 == 0) input->Tap(PlayPoint());
            harness.Step();
            if (each && Round().State->Result() == "running") each();
        }
    }

    fs::path folder;
    RoundRecorder recorder;
};

TEST_F(GhostStarTest, TheBestRoundComesBackInStepWithTheSameTaps) {
    StartEndless();
    ASSERT_NE(GhostStar::Instance, nullptr);
    EXPECT_EQ(GhostStar::Instance->Shown(), 0u);
    TapUntilCrash(60 * 60);
    ASSERT_EQ(Round().State->Result(), "crashed");
    const int firstScore = Round().State->score;
    ASSERT_GT(firstScore, 0);
    const double firstEnd = GhostStar::Instance->PlayTime();
    ASSERT_TRUE(fs::exists(folder / "ghosts" / "endless.trail"));
    std::string error;
    const std::string record = GhostBest::Record("endless");
    ASSERT_TRUE(RoundRecord::Parse(record, "kept", error)) << error;

    StartEndless();
    harness.Step();
    ASSERT_EQ(GhostStar::Instance->Shown(), 1u);
    int compared = 0;
    TapUntilCrash(60 * 60, [&] {
        GhostStar& ghost = *GhostStar::Instance;
        if (ghost.PlayTime() <= 0 || ghost.PlayTime() >= firstEnd) return;
        const Vec3 at = ghost.GhostAt(0), star = StarAt();
        ASSERT_NEAR(at.x, star.x, 0.01) << "play time " << ghost.PlayTime();
        ASSERT_NEAR(at.y, star.y, 0.01) << "play time " << ghost.PlayTime();
        ++compared;
    });
    EXPECT_GT(compared, 60);
    // No better than the kept one: the kept ghost stays.
    if (Round().State->score <= firstScore) {
        EXPECT_EQ(GhostBest::Load("endless")->score, firstScore);
    }
}

TEST_F(GhostStarTest, OffInSettingsNoGhostShowsButTheBestIsStillKept) {
    StartEndless();
    TapUntilCrash(60 * 60);
    ASSERT_TRUE(GhostBest::Load("endless"));
    GhostBest::SetEnabled(false);
    StartEndless();
    harness.Step();
    EXPECT_EQ(GhostStar::Instance->Shown(), 0u);
    GhostBest::SetEnabled(true);
    StartEndless();
    harness.Step();
    EXPECT_EQ(GhostStar::Instance->Shown(), 1u);
}

TEST_F(GhostStarTest, ADamagedTrailIsLeftUnused) {
    fs::create_directories(folder / "ghosts");
    std::ofstream(folder / "ghosts" / "endless.trail") << "nuxa-star ghost 1\nscore 5\n0 0 0\n";
    StartEndless();
    harness.Step();
    EXPECT_EQ(GhostStar::Instance->Shown(), 0u);
    // A round that scores at all replaces it.
    TapUntilCrash(60 * 60);
    ASSERT_TRUE(GhostBest::Load("endless"));
}

}  // namespace
}  // namespace nuxa::test
