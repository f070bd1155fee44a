/*
 * Pins the numbers and texts that the enums and constants of MetaData stand for. The planet values
 * are checked twice, first as single literals and then through PlanetOf and Name for all ten
 * worlds and seven positions, so a shifted entry shows up in both. The key texts are compared
 * letter by letter, because code that stores or reports under a text depends on its exact spelling
 * and not on the constant's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/MetaData.h"

namespace nuxa {
namespace {

using Planets = MetaData::Planets;
using Keys = MetaData::ConstVariable;

// Values 0 to 9 are players, 10 to 79 are the 70 traps, and 80 is Friendly. For Planet_3_5 the
// rule gives 10 + 14 + 4 = 28. Inserting an entry in the middle would move every value after it.
TEST(MetaData, PlanetValuesFollowTheWorldRule) {
    EXPECT_EQ(static_cast<int>(Planets::Player1), 0);
    EXPECT_EQ(static_cast<int>(Planets::Player10), 9);
    EXPECT_EQ(static_cast<int>(Planets::Planet_1_1), 10);
    EXPECT_EQ(static_cast<int>(Planets::Planet_1_7), 16);
    EXPECT_EQ(static_cast<int>(Planets::Planet_2_1), 17);
    EXPECT_EQ(static_cast<int>(Planets::Planet_3_5), 28);
    EXPECT_EQ(static_cast<int>(Planets::Planet_10_1), 73);
    EXPECT_EQ(static_cast<int>(Planets::Planet_10_7), 79);
    EXPECT_EQ(static_cast<int>(Planets::Friendly), 80);

    // Every trap value is 10 + 7 (w - 1) + (p - 1), and its name spells w and p back.
    for (int w = 1; w <= 10; ++w) {
        for (int p = 1; p <= 7; ++p) {
            SCOPED_TRACE("w " + std::to_string(w) + " p " + std::to_string(p));
            const Planets planet = MetaData::PlanetOf(w, p);
            EXPECT_EQ(static_cast<int>(planet), 10 + 7 * (w - 1) + (p - 1));
            EXPECT_EQ(MetaData::Name(planet), "Planet_" + std::to_string(w) + "_" + std::to_string(p));
        }
    }
    EXPECT_EQ(MetaData::Name(Planets::Player4), "Player4");
    EXPECT_EQ(MetaData::Name(Planets::Friendly), "Friendly");
    // 81 lies just past the last named value, and such a value is shown as its digits instead of a
    // name.
    EXPECT_EQ(MetaData::Name(static_cast<Planets>(81)), "81");
}

TEST(MetaData, NamesShownAsText) {
    EXPECT_EQ(MetaData::Name(MetaData::InitEnum::DataPlayerFromDivice), "DataPlayerFromDivice");
    EXPECT_EQ(MetaData::Name(MetaData::InitEnum::NeverComplete), "NeverComplete");
    EXPECT_EQ(MetaData::Name(MetaData::ControlType::Slide), "Slide");
    EXPECT_EQ(MetaData::Name(MetaData::SolerPower::Planet_1), "Planet_1");
    EXPECT_EQ(MetaData::Name(MetaData::SolerPower::Planet_10), "Planet_10");
    // SolerPower counts from 0, so the number in a name is one more than its value: Planet_10 is
    // 9.
    EXPECT_EQ(static_cast<int>(MetaData::SolerPower::Planet_10), 9);
    EXPECT_EQ(static_cast<int>(MetaData::InitEnum::DataPlayerFromDivice), 5);
    EXPECT_EQ(static_cast<int>(MetaData::TypeMission::AssociatedPoint), 2);
}

TEST(MetaData, KeyTextsThatDifferFromTheirNames) {
    struct Case {
        const char* constant;
        const char* expected;
    };
    // The spellings are the expected texts as they stand, even where they look like typing errors.
    // Correcting one would make it a different key or name.
    const Case cases[] = {
        {Keys::FilesSetting::ControlsFile, "ControlFile"},
        {Keys::Scenes::MainScene, "Main"},
        {Keys::Scenes::GameSceane, "InGame"},
        {Keys::Scenes::LevelScene, "XP"},
        {Keys::Analytics::SelectTouchControl, "SelectedControl"},
        {Keys::Analytics::DuationInGame, "MiniAnalytics-DuationInGame"},
        {Keys::AnalyticsHelper::ButtonLeague, "Button-LeaderBored"},
        {Keys::AnalyticsHelper::ButtonEndlessContinue, "Button-Continue-Endless"},
        {Keys::AnalyticsHelper::ButtonRepeatMission, "Button-repeat-Mission"},
        {Keys::PlayFabPlayer::DeviceLangauge, "DeviceLangauge"},
        {Keys::FilesSetting::PrivcyPolicy, "PrivcyPolicy"},
    };
    // STREQ compares the characters; a plain comparison of two const char* would only compare
    // addresses.
    for (const auto& c : cases) EXPECT_STREQ(c.constant, c.expected);

    // Same-named constants of different groups are distinct texts where the game made them so.
    EXPECT_STREQ(Keys::Analytics::SlideTouch, "MiniAnalytics-SlideTouch");
    // SlideTouch carries a prefix in one group and none in the other, so the two are not
    // interchangeable, while Touch reads the same in both.
    EXPECT_STREQ(Keys::AnalyticsHelper::SlideTouch, "SlideTouch");
    EXPECT_STREQ(Keys::Analytics::Touch, "Touch");
    EXPECT_STREQ(Keys::AnalyticsHelper::Touch, "Touch");
}

}  // namespace
}  // namespace nuxa
