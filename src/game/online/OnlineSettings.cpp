/*
 * Reads the online settings once and holds them in one static value shared by Current, Use and
 * Forget. Use replaces the value and Forget empties it, so that the next Current reads again.
 */
#include "game/online/OnlineSettings.h"

#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace nuxa {

NUXA_JSON_RECORD(OnlineSettings, titleId, connectionCheckUrl, storeLink, privacyPolicyUrl)

namespace {

struct SettingsFile {
    OnlineSettings online;
};
NUXA_JSON_RECORD(SettingsFile, online)

std::optional<OnlineSettings>& Held() {
    static std::optional<OnlineSettings> held;
    return held;
}

std::optional<std::string> ReadSettingsText() {
    const std::string& path = App::Options().settings;
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        // A named file that cannot be opened does not fall back to the packaged settings; the
        // caller keeps the defaults.
        if (!file) {
            Log::Warning("ONLINE: cannot read the settings file " + path +
                         ", online settings keep their defaults");
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    if (auto packaged = Resources::Bytes("Settings")) return std::string(*packaged);
    return std::nullopt;
}

}  // namespace

std::optional<OnlineSettings> OnlineSettings::FromJson(std::string_view text) {
    try {
        return ParseRecord<SettingsFile>(text).online;
    } catch (const JsonError& error) {
        Log::Warning(std::string("ONLINE: online settings ignored: ") + error.what());
        return std::nullopt;
    }
}

const OnlineSettings& OnlineSettings::Current() {
    auto& held = Held();
    if (!held) {
        // The defaults are stored before reading, so a failed read leaves a value in place and is
        // not repeated on each call. The returned reference points into the held value and must
        // not be used after Forget.
        held = OnlineSettings{};
        if (auto text = ReadSettingsText()) {
            if (auto read = FromJson(*text)) held = *read;
        }
    }
    return *held;
}

void OnlineSettings::Use(const OnlineSettings& settings) {
    Held() = settings;
}

void OnlineSettings::Forget() {
    Held().reset();
}

}  // namespace nuxa
