/*
 * Checks the mapping between JSON text and C++ structs whose fields are listed with
 * NUXA_JSON_RECORD. Parsing starts from a default-constructed record and overwrites the fields
 * found in the text, going down into nested records and lists. Any failure is thrown as a
 * JsonError whose message gives the path to the bad value. Numbers are checked against the type of
 * the field that receives them.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"

namespace nuxa {
namespace {

// Stored as its number, so {"kind": 1} reads as Comet; renumbering the enumerators would change
// the meaning of existing data.
enum class Kind { Planet = 0, Comet = 1 };

struct Inner {
    int Distance = 7;
    std::string Name = "none";
};
// The listed field names are also the JSON keys, so renaming a field changes the format.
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
    // Defaults apply field by field: "inner" is present but gives only Name, so Distance keeps its
    // 7.
    EXPECT_EQ(o.inner.Distance, 7);
    EXPECT_EQ(o.inner.Name, "x");
    ASSERT_EQ(o.Levels.size(), 2u);
    EXPECT_EQ(o.Levels[0].Distance, 7);
    EXPECT_EQ(o.Levels[1].Distance, 40);
    // Writing the record and reading it back must keep the values, which ties ToJson to
    // ParseRecord.
    EXPECT_EQ(ParseRecord<Outer>(ToJson(o)).Levels[1].Distance, 40);
}

TEST(JsonRecord, ErrorsNameWhatAndWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // The number cases would pass silently with a plain cast: 2.9 would become 2, and 4294967298,
    // which is 2^32 + 2, would typically wrap to 2. 1e999 is too large even for a double, so the
    // JSON parser itself gives up, yet the message still has the path. An error at the top level
    // has no path and names the record type.
    const Case cases[] = {
        {R"({"Speed": "fast"})", "Speed: type must be number, but is string"},
        {R"({"IsOpen": 1})", "IsOpen: type must be boolean"},
        {R"({"inner": {"Distance": "far"}})", "inner.Distance: type must be number"},
        {R"({"Levels": [{}, {"Name": 3}]})", "Levels[1].Name: type must be string"},
        {R"({"Levels": {}})", "Levels: type must be array"},
        {R"([1, 2])", "Outer: type must be object"},
        {R"({"Speed": )", "not JSON"},
        {R"({"inner": {"Distance": 2.9}})", "inner.Distance: number 2.9 is not a whole number"},
        {R"({"inner": {"Distance": 4294967298}})", "inner.Distance: number 4294967298 is out of range"},
        {R"({"inner": {"Distance": -1e300}})", "inner.Distance: number -1e+300 is out of range"},
        {R"({"Speed": 1e300})", "Speed: number 1e+300 is out of range"},
        {R"({"kind": 99999999999})", "kind: number 99999999999 is out of range"},
        {R"({"Levels": [{}, {"Distance": 1e999}]})", "not JSON at Levels[1].Distance: number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseRecord<Outer>(c.text);
            // Reached only when parsing did not throw; without it a wrongly accepted text would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

// The edges of what is accepted: 3.4e38 is just below the largest float, and 1.0 and 40.0 count as
// whole numbers despite the decimal point.
TEST(JsonRecord, NumbersThatFitTheirFieldExactlyAreRead) {
    Outer o = ParseRecord<Outer>(R"({"Speed": 3.4e38, "kind": 1.0,
                                     "Levels": [{"Distance": -2147483648}, {"Distance": 2147483647},
                                                {"Distance": 40.0}]})");
    EXPECT_FLOAT_EQ(o.Speed, 3.4e38f);
    EXPECT_EQ(o.kind, Kind::Comet);
    ASSERT_EQ(o.Levels.size(), 3u);
    // Written as a subtraction because 2147483648 alone doesn't fit an int, so negating it would
    // give a wider type.
    EXPECT_EQ(o.Levels[0].Distance, -2147483647 - 1);
    EXPECT_EQ(o.Levels[1].Distance, 2147483647);
    EXPECT_EQ(o.Levels[2].Distance, 40);
}

// Reading nested records recurses: a hostile depth must be an error, not a stack overflow.
TEST(JsonRecord, DeepNestingIsRefused) {
    // The outer object is one level and the lists make up the rest: depth 3 gives {"Levels":[[]]}.
    const auto errorOf = [](int depth) {
        const std::string text =
            "{\"Levels\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
        try {
            ParseRecord<Outer>(text);
        } catch (const JsonError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(errorOf(100000).find("nested deeper than"), std::string::npos) << errorOf(100000);
    // At the bound the text parses, and is refused only for holding lists where records belong.
    EXPECT_NE(errorOf(kMaxJsonDepth).find("type must be object"), std::string::npos)
        << errorOf(kMaxJsonDepth);
}

}  // namespace
}  // namespace nuxa
