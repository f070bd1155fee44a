// The nuxa-world tool as a user runs it: exit codes, stdout and one-line errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code = -1;
    std::string out;  // stdout and stderr together
};

// Writes input files into a temporary folder, runs the tool on them and keeps its exit code and
// text. Paths are stored bare for the file checks and quoted only when a command line is built.
class NuxaWorldTool : public ::testing::Test {
protected:
    void SetUp() override {
        tool = fs::path(NUXA_BINARY_DIR) / "nuxa-world";
        // A fatal failure in SetUp skips the test body, so a missing tool gives this one message.
        ASSERT_TRUE(fs::exists(tool)) << "build the nuxa-world target first";
        dir = fs::temp_directory_path() / ("nuxa-world-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    ToolRun Tool(const std::string& arguments) {
        // Error output is merged in. The round-trip test stores this text as the packaged file, so
        // encode must print nothing besides the data.
        const nuxa::test::ProgramRun run =
            nuxa::test::RunCommand("'" + tool.string() + "' " + arguments + " 2>&1");
        return {run.exitCode, run.output};
    }

    static std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

    fs::path tool;
    fs::path dir;
};

TEST_F(NuxaWorldTool, PackagedWorldRoundTripsAndValidates) {
    const fs::path json = fs::path(NUXA_SOURCE_DIR) / "assets" / "world.json";
    const ToolRun encoded = Tool("encode " + Quote(json));
    ASSERT_EQ(encoded.code, 0) << encoded.out;
    const fs::path packaged = Write("world.b64", encoded.out);

    const ToolRun decoded = Tool("decode " + Quote(packaged));
    ASSERT_EQ(decoded.code, 0) << decoded.out;
    std::ifstream original(json, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    // Compares bytes, so spacing and key order have to survive as well as the values.
    EXPECT_EQ(decoded.out, text);

    for (const fs::path& file : {json, packaged}) {
        const ToolRun valid = Tool("validate " + Quote(file));
        EXPECT_EQ(valid.code, 0) << valid.out;
        // Both forms of the file must give the same counts, which follow assets/world.json and
        // change with it.
        EXPECT_EQ(valid.out, "ok: 10 worlds, 150 levels\n");
        const ToolRun stats = Tool("stats " + Quote(file));
        EXPECT_EQ(stats.code, 0);
        EXPECT_NE(stats.out.find("Ember Cradle"), std::string::npos) << stats.out;
    }
}

TEST_F(NuxaWorldTool, ViolationsAndBadInput) {
    // The item Planet_0_1 is the one problem expected; the rest has to pass, since the output is
    // compared whole.
    const fs::path broken = Write("broken.json", R"({"SolarSystem": {"Planets": [
        {"Id": 1, "LevelId": "Planet_1", "Associated": "0", "ChiledLevel": [
          {"Id": 1, "PlanetsId": "Planet_1", "LevelId": "Planet_1_Level_1", "Associated": "3",
           "gate": [{}], "SpeedDrop": 1, "MaximumVelocity": 1, "Planets": [{"ItemId": "Planet_0_1"}]}]}]}})");
    const ToolRun invalid = Tool("validate " + Quote(broken));
    EXPECT_EQ(invalid.code, 1);
    EXPECT_EQ(invalid.out,
              "world 1 level 1 (Planet_1_Level_1): trap kind 1 \"Planet_0_1\" does not exist\n1 problem\n");

    struct Case {
        const char* command;
        std::string content;
        const char* fragment;
    };
    // 40,000 rounds of an array holding an object nest 80,000 levels deep, which could exhaust the
    // stack of a recursive parser. The innermost key has no value, so the text is invalid JSON
    // too; the expected message shows that the depth limit is met first.
    std::string deep;
    for (int i = 0; i < 40000; ++i) deep += "[{\"ChiledLevel\":";
    for (int i = 0; i < 40000; ++i) deep += "}]";
    // Commands get input of the wrong form and numbers past their range. 4294967298 is 2^32 + 2,
    // so cut down to 32 bits it would pass as Id 2.
    const Case cases[] = {
        {"validate", "SolarSystem?", "not Base64"},
        {"stats", "aGVsbG8=", "not JSON"},
        {"validate", R"({"SolarSystem": {"Planets": [{"Id": "one"}]}})", "SolarSystem.Planets[0].Id"},
        {"encode", "{\"SolarSystem\": ", "not JSON"},
        {"decode", "{\"SolarSystem\": {}}", "not Base64"},
        {"validate", "{\"SolarSystem\": {\"Planets\": " + deep + "}}", "nested deeper than"},
        {"validate", R"({"SolarSystem": {"Planets": [{"Id": 4294967298}]}})",
         "Planets[0].Id: number 4294967298 is out"},
        {"validate",
         R"({"SolarSystem": {"Planets": [{"ChiledLevel": [{"gate": [{"Type": 99999999999}]}]}]}})",
         "gate[0].Type: number 99999999999 is out of range"},
        {"validate", R"({"SolarSystem": {"Planets": [{"MaximumVelocity": 1e300}]}})",
         "MaximumVelocity: number"},
    };
    for (const auto& c : cases) {
        // The nested text runs to about 720,000 characters, so the trace is cut.
        SCOPED_TRACE(std::string(c.command) + " " + c.content.substr(0, 200));
        const ToolRun run = Tool(std::string(c.command) + " " + Quote(Write("input", c.content)));
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.out.find(c.fragment), std::string::npos) << run.out.substr(0, 400);
        // The first newline must be the last character. Output with no newline fails too, because
        // npos equals size() - 1 only for empty text.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    }
    // An absent file ends with 1 like bad content; a missing or unknown command ends with 2.
    EXPECT_EQ(Tool("validate " + Quote(dir / "absent.json")).code, 1);
    EXPECT_EQ(Tool("").code, 2);
    EXPECT_EQ(Tool("frobnicate x").code, 2);
}

}  // namespace
