/*
 * Builds the deployment settings from JSON text and holds one copy for the whole run. On first use
 * Current fetches the text, FromJson starts from the defaults, and ReadInto overwrites a field
 * only when its value passes a check, using one Section per top-level object. Text that cannot be
 * used ends in a log line and default values, not in an error for the caller. Use and Forget act
 * on the same held copy, so a test can swap it.
 */
#include "game/core/DeploymentSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/push/PushNotifications.h"

namespace nuxa {
namespace {

using Json = nlohmann::json;

// Empty until the first Current or Use, and again after Forget. As a local static it is created on
// the first call, whatever the order in which other statics start.
std::optional<DeploymentSettings>& Held() {
    static std::optional<DeploymentSettings> held;
    return held;
}

bool ThreeLowerCaseLetters(std::string_view word) {
    return word.size() == 3 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool WebAddress(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text.starts_with(scheme) && text.size() > scheme.size()) return true;
    }
    return false;
}

bool NotEmpty(std::string_view text) {
    return !text.empty();
}

// Reads the text fields of one object of the file.
class Section {
public:
    // A missing or null section is no mistake and gives no log line; object then stays null and
    // Text leaves the fields alone. The pointer leads into root, which must outlive the Section.
    Section(const Json& root, const char* name, std::string_view source) : name(name), source(source) {
        auto found = root.find(name);
        if (found == root.end() || found->is_null()) return;
        if (!found->is_object()) {
            Log::Warning("SETTINGS: " + std::string(source) + ": \"" + name +
                         "\" is not an object; its settings keep their defaults");
            return;
        }
        object = &*found;
    }

    // Sets `field` from the key when it is a text that `valid` accepts. False (and one log line
    // ending with `outcome`, default: the field keeps its value) when the key holds anything else.
    template <typename Valid>
    bool Text(const char* key, std::string& field, Valid valid, const char* expected,
              std::string outcome = {}) {
        if (!object) return true;
        auto found = object->find(key);
        // A null counts as left out, so it passes without a log line.
        if (found == object->end() || found->is_null()) return true;
        if (found->is_string() && valid(found->get_ref<const std::string&>())) {
            field = found->get<std::string>();
            return true;
        }
        std::string got = found->dump();
        // 57 characters and three dots make 60.
        if (got.size() > 60) got = got.substr(0, 57) + "...";  // the line stays readable
        if (outcome.empty()) outcome = "it keeps its default \"" + field + "\"";
        Log::Warning("SETTINGS: " + std::string(source) + ": " + name + "." + key + " must be " + expected +
                     ", got " + got + "; " + outcome);
        return false;
    }

private:
    const Json* object = nullptr;
    const char* name;
    std::string_view source;
};

void ReadInto(DeploymentSettings& settings, const Json& root, std::string_view source) {
    Section online(root, "online", source);
    online.Text("titleId", settings.online.titleId, NotEmpty, "a text");
    online.Text("connectionCheckUrl", settings.online.connectionCheckUrl, WebAddress, "an http(s) address");
    online.Text("storeLink", settings.online.storeLink, WebAddress, "an http(s) address");
    online.Text("privacyPolicyUrl", settings.online.privacyPolicyUrl, WebAddress, "an http(s) address");

    // A wrong word switches the shortcuts off rather than falling back to the default word, which
    // would make testers of names the deployment did not mean.
    Section menus(root, "menus", source);
    // Text returns false only for a wrong value that is present: "Nxt" clears the word, while a
    // missing key keeps the default.
    if (!menus.Text("testerWord", settings.menus.testerWord, ThreeLowerCaseLetters,
                    "three lower-case letters", "tester shortcuts are off")) {
        settings.menus.testerWord.clear();
    }

    Section ads(root, "ads", source);
    ads.Text("appId", settings.ads.appId, NotEmpty, "a text");
    ads.Text("rewardedAdUnitId", settings.ads.rewardedAdUnitId, NotEmpty, "a text");
    ads.Text("secondGameId", settings.ads.secondGameId, NotEmpty, "a text");

    Section push(root, "push", source);
    push.Text(
        "pushAppId", settings.push.pushAppId,
        [](std::string_view id) { return PushNotifications::IsGuid(std::string(id)); },
        "a GUID (8-4-4-4-12 hexadecimal digits)");
    push.Text("socialAppId", settings.push.socialAppId, NotEmpty, "a text");
}

// The settings text of this run and the name it goes by in log lines.
std::optional<std::pair<std::string, std::string>> ReadSettingsText() {
    const std::string& path = App::Options().settings;
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        if (file) text << file.rdbuf();
        if (!file || file.bad()) {
            // An unreadable file named by the option does not fall back to the packaged settings.
            Log::Warning("SETTINGS: cannot read " + path + "; every setting keeps its default");
            return std::nullopt;
        }
        return std::pair{text.str(), path};
    }
    if (auto packaged = Resources::Bytes("Settings"))
        return std::pair{std::string(*packaged), std::string("the packaged settings")};
    return std::nullopt;
}

}  // namespace

DeploymentSettings DeploymentSettings::FromJson(std::string_view text, std::string_view source) {
    DeploymentSettings settings;
    Json root;
    try {
        root = json_detail::Parse(text);
    } catch (const JsonError& error) {
        Log::Warning("SETTINGS: " + std::string(source) + " is not JSON (" + error.what() +
                     "); every setting keeps its default");
        return settings;
    }
    // Valid JSON such as a list or a number has no sections to read.
    if (!root.is_object()) {
        Log::Warning("SETTINGS: " + std::string(source) +
                     " is not a JSON object; every setting keeps its default");
        return settings;
    }
    ReadInto(settings, root, source);
    // This reader gets the whole text, not the parsed root. Without the key the setting stays
    // unset.
    if (root.contains("localAdNetwork"))
        settings.localAdNetwork = ads::LocalAdSettings::FromSettingsJson(text, source);
    return settings;
}

// The returned reference leads to the held copy: Use changes what it shows, and after Forget it
// must not be used.
const DeploymentSettings& DeploymentSettings::Current() {
    auto& held = Held();
    if (!held) {
        // Defaults go in first, so a run without any settings text still has a value to return.
        held = DeploymentSettings{};
        if (auto text = ReadSettingsText()) held = FromJson(text->first, text->second);
        // Done only here, so settings put in place by Use do not configure the ad network.
        if (held->localAdNetwork) ads::LocalAdNetwork::Configure(*held->localAdNetwork);
    }
    return *held;
}

void DeploymentSettings::Use(const DeploymentSettings& settings) {
    Held() = settings;
}

void DeploymentSettings::Forget() {
    Held().reset();
}

}  // namespace nuxa
