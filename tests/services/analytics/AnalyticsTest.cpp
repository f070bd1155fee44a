// The analytics service's file: one JSON object a line, appended; nothing while collection is off.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/analytics/Analytics.h"

namespace nuxa::test {
namespace {

// Sends four events, of which two reach the file: one comes while collection is off and one has an
// empty name, and each gets its own result code. The quotes in the second event's key check that
// the text is escaped, since a raw quote would break the line's JSON.
TEST(Analytics, AppendsOneJsonLinePerEventAndDropsThemWhenOff) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("nuxa-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Analytics::Reset();
    Analytics::Open(dir);
    EXPECT_EQ(Analytics::CustomEvent("Button-Endless"), AnalyticsResult::Ok);
    EXPECT_EQ(Analytics::CustomEvent("Level", {{"Planet_1_Level_\"2\"", 1}}), AnalyticsResult::Ok);
    Analytics::SetEnabled(false);
    EXPECT_EQ(Analytics::CustomEvent("Dropped"), AnalyticsResult::AnalyticsDisabled);
    Analytics::SetEnabled(true);
    EXPECT_EQ(Analytics::CustomEvent(""), AnalyticsResult::InvalidData);

    // Read while the service is still open, so a line must be in the file once its call has
    // returned.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Button-Endless");
    EXPECT_FALSE(lines[0].contains("data"));
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[1]["data"]["Planet_1_Level_\"2\""], 1);
    EXPECT_EQ(Analytics::Count("Level"), 1u);
    Analytics::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nuxa::test
