/*
 * Checks how a player record keeps its scores in step with the device store, and which score
 * changes are also posted to the league. The fixture resets the game state and then provides a
 * backend that records posts in a vector, so a post can be compared as plain text. The tests call
 * the record's methods and compare up to three places: the record's fields, the stored text and
 * the recorded posts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/PlayerPrefs.h"
#include "game/TestReset.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

// The backend client's league posts, written down.
struct LeagueNotes : BackendService {
    explicit LeagueNotes(std::vector<std::string>& notes) : notes(notes) {}
    void UpdateLeague(const std::string& value) override { notes.push_back(value); }
    // Refers to the fixture's vector and does not own it. TearDown resets the game while that
    // vector still exists.
    std::vector<std::string>& notes;
};

class MinePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestReset();
        GameServices::Provide<BackendService>(&GameServices::backend, std::make_shared<LeagueNotes>(league));
    }
    void TearDown() override { TestReset(); }
    // Gives the decoded value, so the tests compare plain numbers and not the stored form. Use Has
    // to ask whether a key exists at all.
    static std::string Stored(const char* key) { return GameManager::Scurity.Reading(key); }
    static bool Has(const char* key) { return PlayerPrefs::HasKey(key); }

    std::vector<std::string> league;
};

TEST_F(MinePlayerTest, FirstStartWritesOnlyTheCurrentScore) {
    MinePlayer player;
    player.GetCurrentScore();
    player.GetBestScore();
    EXPECT_EQ(Stored("CurrentScore"), "0");
    EXPECT_FALSE(Has("BestScore"));
    EXPECT_EQ(player.BestScore, 0);
    EXPECT_EQ(player.CurrentScore, 0);

    // The store is changed behind the record's back, so the getters must read it again and not
    // answer with the zeros already in the fields.
    GameManager::Scurity.Writing("CurrentScore", "57");
    GameManager::Scurity.Writing("BestScore", "140");
    player.GetCurrentScore();
    player.GetBestScore();
    EXPECT_EQ(player.CurrentScore, 57);
    EXPECT_EQ(player.BestScore, 140);
}

TEST_F(MinePlayerTest, BestScoreGoesToTheLeagueOnlyWhenAsked) {
    MinePlayer player;
    player.UpdateBestScore(120);
    EXPECT_EQ(Stored("BestScore"), "120");
    EXPECT_EQ(Stored("LegaResult"), "120");
    EXPECT_EQ(player.LegaResult, 120);
    // Comparing the whole vector also proves that one update posts once, although it writes two
    // keys.
    EXPECT_EQ(league, std::vector<std::string>{"120"});

    // The league's own value follows back to the device, even when it is lower.
    player.UpdateBestScoreWithoutLeague(80);
    EXPECT_EQ(Stored("BestScore"), "80");
    EXPECT_EQ(player.BestScore, 80);
    EXPECT_EQ(league.size(), 1u);

    player.UpdateCurrentScore(33);
    EXPECT_EQ(Stored("CurrentScore"), "33");
    EXPECT_EQ(player.CurrentScore, 33);

    // Without the online part the value is still kept on the device.
    GameServices::Reset();
    player.UpdateLeaderBoard(9);
    EXPECT_EQ(Stored("LegaResult"), "9");
}

TEST_F(MinePlayerTest, DeletionResetsTheRecordThenZeroesTheStoredBest) {
    MinePlayer player;
    player.NamePlayer = "Nova_512";
    player.Contry = "DE";
    player.Point = 40;
    player.UpdateBestScore(300);
    // Drops the post of 300 so that the last comparison sees just the one caused by zeroing.
    league.clear();

    player.RestData();
    EXPECT_EQ(player.NamePlayer, "");
    EXPECT_EQ(player.Contry, "");
    EXPECT_EQ(player.Point, 0);
    EXPECT_EQ(player.BestScore, 0);
    EXPECT_EQ(player.LegaResult, 0);
    EXPECT_EQ(Stored("BestScore"), "300");  // RestData writes nothing

    player.UpdateBestScore(0);
    EXPECT_EQ(Stored("BestScore"), "0");
    EXPECT_EQ(Stored("LegaResult"), "0");
    EXPECT_EQ(league, std::vector<std::string>{"0"});
}

TEST_F(MinePlayerTest, StoredScoreThatIsNotANumberThrows) {
    MinePlayer player;
    // "12x" shows that a leading number is not enough, and the eleven digits of "99999999999" do
    // not fit a 32-bit int. Overflow must also surface as invalid_argument, where std::stoi would
    // throw out_of_range.
    for (const char* bad : {"abc", "12x", "", "99999999999"}) {
        SCOPED_TRACE(bad);
        GameManager::Scurity.Writing("BestScore", bad);
        GameManager::Scurity.Writing("CurrentScore", bad);
        EXPECT_THROW(player.GetBestScore(), std::invalid_argument);
        EXPECT_THROW(player.GetCurrentScore(), std::invalid_argument);
    }
}

}  // namespace
}  // namespace nuxa
