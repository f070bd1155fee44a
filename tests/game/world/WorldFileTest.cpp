/*
 * Checks how the world map and the planet catalogue are read from packaged resources and how
 * broken content is reported. ScopedResource swaps the text behind a resource name, the
 * ZelmoraCore readers parse it, and the tests look at the resulting structures or at the
 * WorldError raised. The last test leaves the files aside and looks up worlds by name in a map
 * built in memory.
 */
#include <gtest/gtest.h>

#include "engine/text/Text.h"
#include "game/world/WorldFixture.h"
#include "game/world/ZelmoraCore.h"
#include "game/world/ZelmoraPlanetsManager.h"

namespace nuxa {
namespace {

using test::ScopedResource;

std::string Packaged(const std::string& json) {
    return Base64Encode(json);
}

TEST(WorldFile, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // Only what the game reads; one unknown key at each depth.
    const std::string json = R"({"SolarSystem": {"Planets": [
        {"Id": 1, "LevelId": "Planet_1", "DisplayName": "Ember", "Associated": "0", "Extra": [1, 2],
         "ChiledLevel": [
           {"Id": 1, "PlanetsId": "Planet_1", "LevelId": "Planet_1_Level_1", "Associated": "3",
            "gate": [{"isVerified": false, "Note": "x"}], "Planets": [{"ItemId": "Planet_1_2"}],
            "FriendlyPlanets": [{}, {}], "SpeedDrop": 1.5, "MaximumVelocity": 1.25},
           {"Id": 2, "PlanetsId": "Planet_1", "LevelId": "Planet_1_Level_2", "Distance": -4}
         ]}]}, "Version": 3})";
    // The newline after the Base64 text is deliberate: the reader has to accept surrounding white
    // space.
    ScopedResource world("World", Packaged(json) + "\n");
    const ZelmoraCore::World read = ZelmoraCore().ReadSolarSystem();

    ASSERT_EQ(read.SolarSystem.Planets.size(), 1u);
    const auto& w = read.SolarSystem.Planets[0];
    EXPECT_EQ(w.DisplayName, "Ember");
    EXPECT_TRUE(w.gate.empty());
    // The world has no gate key, its gate list stays empty, and an empty list reads as open. The
    // first level has one unverified gate and is therefore closed.
    EXPECT_TRUE(w.isOpened());
    ASSERT_EQ(w.ChiledLevel.size(), 2u);
    const auto& first = w.ChiledLevel[0];
    EXPECT_EQ(first.Planets.at(0).ItemId, "Planet_1_2");
    // The entry names an ItemId only. Planet is a separate key, is not derived from ItemId, and
    // keeps its default Player1.
    EXPECT_EQ(first.Planets.at(0).Planet, MetaData::Planets::Player1);
    EXPECT_EQ(first.FriendlyPlanets.size(), 2u);
    EXPECT_FLOAT_EQ(first.SpeedDrop, 1.5f);
    EXPECT_FLOAT_EQ(first.MaximumVelocity, 1.25f);
    EXPECT_EQ(first.gate.at(0).Type, MetaData::TypeMission::None);
    EXPECT_FALSE(first.isOpened());
    EXPECT_EQ(first.Score, 0);
    EXPECT_FALSE(first.HelpByAds);
    EXPECT_TRUE(first.ChiledLevel.empty());
    // No length, or a length of 0 or less, plays 75 units.
    EXPECT_FLOAT_EQ(first.PlayDistance(), 75.0f);
    // This level gives a Distance of -4 and the first gives none; both end up at 75.
    EXPECT_FLOAT_EQ(w.ChiledLevel[1].PlayDistance(), 75.0f);
    EXPECT_TRUE(w.ChiledLevel[1].gate.empty());
    EXPECT_EQ(first.WorldNumber(), 1);
}

TEST(WorldFile, BadContentRaisesAnErrorThatSaysWhy) {
    struct Case {
        const char* name;
        std::optional<std::string> resource;
        const char* fragment;
    };
    // Each fragment must occur in the message, so the error tells the causes apart. A wrong type
    // is reported with the path to the value, such as Planets[0].Id. Plain JSON is refused here,
    // because the packaged world has to be Base64.
    const Case cases[] = {
        {"missing", std::nullopt, "missing"},
        {"not Base64", std::string("{\"SolarSystem\": {}}"), "not Base64"},
        {"Base64 of text", Packaged("hello world"), "not JSON"},
        {"wrong type", Packaged(R"({"SolarSystem": {"Planets": [{"Id": "one"}]}})"), "Planets[0].Id"},
        {"not an object", Packaged(R"([1, 2])"), "must be object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedResource world("World", c.resource);
        // A try block is used because the message has to be read. An exception of another type is
        // not caught here and fails the test.
        try {
            ZelmoraCore().ReadSolarSystem();
            ADD_FAILURE() << "no error";
        } catch (const WorldError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(WorldFile, FileTextIsJsonOrItsPackagedForm) {
    const std::string json = R"({"SolarSystem": {"Planets": []}})";
    EXPECT_EQ(ZelmoraCore::WorldJsonText(json), json);
    // White space on both sides is dropped before decoding, including a Windows line ending.
    EXPECT_EQ(ZelmoraCore::WorldJsonText("  " + Base64Encode(json) + "\r\n"), json);
    // The word consists of Base64 letters only, yet it is neither JSON nor the packaged form of
    // it.
    EXPECT_THROW(ZelmoraCore::WorldJsonText("SolarSystem"), WorldError);
}

TEST(WorldFile, PackagedPlanetCatalogue) {
    const ZelmoraCore::Planet planet = ZelmoraCore().ReadPlanets();
    EXPECT_EQ(planet.Player.size(), 10u);
    EXPECT_EQ(planet.Enemies.size(), 71u);
    // ReadPlanets also fills the shared manager instance as a side effect. The assertion stops the
    // test before the next line would dereference a null pointer.
    ASSERT_NE(ZelmoraPlanetsManager::instance, nullptr);
    EXPECT_EQ(ZelmoraPlanetsManager::instance->Planet.Enemies.size(), 71u);
    for (const auto& body : planet.Enemies) {
        if (body.ItemId == "Planet_3_5") {
            EXPECT_EQ(body.Planet, MetaData::Planets::Planet_3_5);
        }
    }

    ScopedResource missing("ZelmoraPlanets", std::nullopt);
    EXPECT_THROW(ZelmoraCore().ReadPlanets(), WorldError);
    // This guard is created while the resource is unregistered, so it remembers that nothing was
    // there. Guards are destroyed in reverse order: this one unregisters the name, then the
    // earlier one puts the original text back.
    ScopedResource broken("ZelmoraPlanets", std::string("{\"Planet\": {\"Player\": 3}}"));
    EXPECT_THROW(ZelmoraCore().ReadPlanets(), WorldError);
}

TEST(WorldFile, LevelFindsItsWorldIgnoringCase) {
    test::ProgressScope scope(test::MakeMap(4, {"", "20"}));
    // MakeWorld had named it "World 2"; the new name shows that the lookup returns the stored
    // field and does not build a name from the number.
    scope.World(2).DisplayName = "Azure Drift";

    // A copy, so the cases can rewrite PlanetsId without touching the map being searched. An id
    // that matches no world gives an empty name and a count of 0, not an error.
    ZelmoraCore::Level level = scope.Level(2, 3);
    struct Case {
        const char* planetsId;
        const char* name;
        int count;
    };
    const Case cases[] = {
        {"Planet_2", "Azure Drift", 4},
        {"planet_2", "Azure Drift", 4},
        {"PLANET_2", "Azure Drift", 4},
        {"Planet_7", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planetsId);
        level.PlanetsId = c.planetsId;
        EXPECT_EQ(ZelmoraCore::DisplayNameWorld(level), c.name);
        EXPECT_EQ(ZelmoraCore::CountLevelWorld(level), c.count);
    }
}

}  // namespace
}  // namespace nuxa
