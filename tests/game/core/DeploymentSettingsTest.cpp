// The one reader of the deployment settings file: good files, damaged files and bad fields.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/core/DeploymentSettings.h"

namespace nuxa {
namespace {

// Expected defaults are taken from a default-constructed object, so a changed default needs no
// edit in the table below.
const DeploymentSettings kDefaults;

TEST(DeploymentSettings, GoodAndBadFilesAndFields) {
    struct Case {
        const char* text;
        // Expected values (nullptr: the default) and the log line's fragment (nullptr: silent).
        const char* titleId;
        const char* privacyPolicyUrl;
        // An empty text here is not the same as nullptr: it expects the word to be cleared, which
        // is how the shortcuts are turned off, while nullptr expects the default word.
        const char* testerWord;
        const char* appId;
        const char* pushAppId;
        // A fragment is enough for a match, so a case may leave out the part of the message that
        // is not its concern.
        const char* log;
    };
    // Three outcomes are told apart. Unknown keys and a null value pass silently; a bad field or
    // section costs one log line and leaves its neighbours readable; text that does not parse as a
    // JSON object gives defaults throughout. The number 1e999 belongs to the last kind, because it
    // is too large for a double and fails the parse itself, not the check of the field.
    const Case cases[] = {
        {R"({})", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {R"({"online": {"titleId": "AB123", "privacyPolicyUrl": "https://p.example/x"},
             "menus": {"testerWord": "qaz"}, "ads": {"appId": "a-1"},
             "push": {"pushAppId": "6f1c2b3a-1d2e-4f50-8a9b-0c1d2e3f4a5b", "socialAppId": "s-1"},
             "somethingElse": [1, 2]})",
         "AB123", "https://p.example/x", "qaz", "a-1", "6f1c2b3a-1d2e-4f50-8a9b-0c1d2e3f4a5b", nullptr},
        {R"({"online": {"titleId": null}})", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // A bad field keeps its own default; the good ones beside it are read.
        {R"({"online": {"titleId": 5, "privacyPolicyUrl": "https://p.example/x"}})", nullptr,
         "https://p.example/x", nullptr, nullptr, nullptr, "game.json: online.titleId must be a text, got 5"},
        {R"({"online": {"privacyPolicyUrl": "file:///etc/passwd"}})", nullptr, nullptr, nullptr, nullptr,
         nullptr, "game.json: online.privacyPolicyUrl must be an http(s) address"},
        {R"({"ads": {"appId": 1e999}})", nullptr, nullptr, nullptr, nullptr, nullptr,
         "game.json is not JSON (not JSON at ads.appId"},
        {R"({"ads": {"appId": ""}})", nullptr, nullptr, nullptr, nullptr, nullptr,
         "game.json: ads.appId must be"},
        {R"({"push": {"pushAppId": "not-a-guid"}})", nullptr, nullptr, nullptr, nullptr, nullptr,
         "game.json: push.pushAppId must be a GUID"},
        // A wrong tester word turns the shortcuts off instead of falling back to the default word.
        {R"({"menus": {"testerWord": "NXT"}})", nullptr, nullptr, "", nullptr, nullptr,
         "game.json: menus.testerWord must be three lower-case letters, got \"NXT\"; tester shortcuts are "
         "off"},
        {R"({"menus": {"testerWord": "nxtx"}})", nullptr, nullptr, "", nullptr, nullptr, "menus.testerWord"},
        {R"({"online": "NX7Q2"})", nullptr, nullptr, nullptr, nullptr, nullptr,
         "game.json: \"online\" is not an object"},
        {R"(not json)", nullptr, nullptr, nullptr, nullptr, nullptr, "game.json is not JSON"},
        {R"({"online": {"titleId": "AB1")", nullptr, nullptr, nullptr, nullptr, nullptr,
         "game.json is not JSON"},
        {R"([1, 2])", nullptr, nullptr, nullptr, nullptr, nullptr, "game.json is not a JSON object"},
        {"", nullptr, nullptr, nullptr, nullptr, nullptr, "game.json is not JSON"},
    };
    // Only a null pointer selects the fallback, so an expected "" stays "". Both branches become a
    // std::string returned by value, so nothing refers to a temporary.
    auto orDefault = [](const char* value, const std::string& fallback) { return value ? value : fallback; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture must exist before FromJson runs to catch its lines, and a new one for each
        // case keeps the count below to a single read.
        LogCapture log;
        // The second argument is the name that the log lines give to the text, which is why the
        // expected fragments can begin with game.json.
        const DeploymentSettings read = DeploymentSettings::FromJson(c.text, "game.json");
        EXPECT_EQ(read.online.titleId, orDefault(c.titleId, kDefaults.online.titleId));
        EXPECT_EQ(read.online.privacyPolicyUrl,
                  orDefault(c.privacyPolicyUrl, kDefaults.online.privacyPolicyUrl));
        // No case sets this address or ads.secondGameId, so both must keep their defaults whatever
        // happens to the fields beside them.
        EXPECT_EQ(read.online.connectionCheckUrl, kDefaults.online.connectionCheckUrl);
        EXPECT_EQ(read.menus.testerWord, orDefault(c.testerWord, kDefaults.menus.testerWord));
        EXPECT_EQ(read.ads.appId, orDefault(c.appId, kDefaults.ads.appId));
        EXPECT_EQ(read.ads.secondGameId, kDefaults.ads.secondGameId);
        EXPECT_EQ(read.push.pushAppId, orDefault(c.pushAppId, kDefaults.push.pushAppId));
        const size_t settingsLines = log.Count("SETTINGS: ");
        if (c.log) {
            // Exactly one line is expected, so a text that cannot be parsed must not also complain
            // about each field it failed to deliver.
            EXPECT_EQ(settingsLines, 1u);
            EXPECT_TRUE(log.Contains(c.log)) << (log.Lines().empty() ? "" : log.Lines().back());
        } else {
            // The message is built only when the check fails, and then at least one line was
            // counted, so back() has something to return.
            EXPECT_EQ(settingsLines, 0u) << log.Lines().back();
        }
    }
}

TEST(DeploymentSettings, TheLocalAdNetworkIsReadFromTheSameText) {
    // An ads section alone does not bring the local ad network into being; it takes its own
    // top-level object.
    EXPECT_FALSE(DeploymentSettings::FromJson(R"({"ads": {}})", "game.json").localAdNetwork);
    const auto read = DeploymentSettings::FromJson(R"({"localAdNetwork": {"fillRate": 0.25}})", "game.json");
    // Stops the test here if the value is absent, since the next line dereferences it.
    ASSERT_TRUE(read.localAdNetwork);
    EXPECT_DOUBLE_EQ(read.localAdNetwork->fillRate, 0.25);
}

TEST(DeploymentSettings, ThePackagedFileIsReadWithoutComplaint) {
    // Settings held from an earlier test would be returned without a new read, and the check for a
    // silent log would then prove nothing.
    DeploymentSettings::Forget();
    LogCapture log;
    EXPECT_EQ(DeploymentSettings::Current().menus.testerWord, "nxt");
    EXPECT_EQ(log.Count("SETTINGS: "), 0u);
    // Leaves no settings behind for the tests that run after this one.
    DeploymentSettings::Forget();
}

}  // namespace
}  // namespace nuxa
