#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"

namespace nuxa {
namespace {

enum class Kind { Planet = 0, Comet = 1 };

struct Inner {
    int Distance = 7;
    std::string Name = "none";
};
NUXA_JSON_RECORD(Inner, Distance, Name)

struct Outer {
    bool IsOpen = true;
    float Speed = 1.5f;
    Kind kind = Kind::Planet;
    Inner inner;
    std::vector<Inner> Levels;
};
NUXA_JSON_RECORD(Outer, IsOpen, Speed, kind, inner, Levels)

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Outer o = ParseRecord<Outer>(R"({"Speed": 3, "kind": 1, "extra": [1, 2], "inner": {"Name": "x"},
                                     "Levels": [{}, {"Distance": 40, "more": null}]})");
    EXPECT_TRUE(o.IsOpen);
    EXPECT_FLOAT_EQ(o.Speed, 3.0f);
    EXPECT_EQ(o.kind, Kind::Comet);
    EXPECT_EQ(o.inner.Distance, 7);
    EXPECT_EQ(o.inner.Name, "x");
    ASSERT_EQ(o.Levels.size(), 2u);
    EXPECT_EQ(o.Levels[0].Distance, 7);
    EXPECT_EQ(o.Levels[1].Distance, 40);
    EXPECT_EQ(ParseRecord<Outer>(ToJson(o)).Levels[1].Distance, 40);
}

TEST(JsonRecord, ErrorsNameWhatAndWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"Speed": "fast"})", "Speed: type must be number, but is string"},
        {R"({"IsOpen": 1})", "IsOpen: type must be boolean"},
        {R"({"inner": {"Distance": "far"}})", "inner.Distance: type must be number"},
        {R"({"Levels": [{}, {"Name": 3}]})", "Levels[1].Name: type must be string"},
        {R"({"Levels": {}})", "Levels: type must be array"},
        {R"([1, 2])", "Outer: type must be object"},
        {R"({"Speed": )", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseRecord<Outer>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace nuxa
