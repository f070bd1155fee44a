/*
 * Supplies the ad settings, read once on first demand and then held until replaced or forgotten.
 * Current takes the text from the file named in the options or from the packaged resource, and
 * gives it both to FromJson and to the local ad network.
 */
#include "game/ads/AdsSettings.h"

#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "services/ads/LocalAdNetwork.h"

namespace nuxa {

NUXA_JSON_RECORD(AdsSettings, appId, rewardedAdUnitId, secondGameId)

namespace {

// The ad settings sit under an "ads" key of the settings text, so the parse goes through this
// outer record.
struct SettingsFile {
    AdsSettings ads;
};
NUXA_JSON_RECORD(SettingsFile, ads)

struct CurrentSettings {
    std::optional<AdsSettings> settings;
};

CurrentSettings& Held() {
    static CurrentSettings held;
    return held;
}

// The settings text of this run, or nothing when there is none.
std::optional<std::string> ReadSettingsText() {
    const std::string& path = App::Options().settings;
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        // A named file that cannot be opened does not fall back to the packaged settings.
        if (!file) {
            Log::Warning("ADS: cannot read the settings file " + path + ", ad settings keep their defaults");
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

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text, std::string_view source) {
    try {
        return ParseRecord<SettingsFile>(text).ads;
    } catch (const JsonError& error) {
        Log::Warning("ADS: ad settings ignored: " + std::string(source) + ": " + error.what());
        return std::nullopt;
    }
}

const AdsSettings& AdsSettings::Current() {
    CurrentSettings& held = Held();
    if (!held.settings) {
        // Defaults are stored before reading, so a failed read is not repeated, nor its warning,
        // at each call.
        held.settings = AdsSettings{};
        if (auto text = ReadSettingsText()) {
            const std::string& path = App::Options().settings;
            const std::string source = path.empty() ? "the packaged settings" : path;
            if (auto read = FromJson(*text, source)) held.settings = *read;
            // Tried even when FromJson failed, as the two results are independent.
            if (auto network = ads::LocalAdSettings::FromSettingsJson(*text, source))
                ads::LocalAdNetwork::Configure(*network);
        }
    }
    // The reference points into the held value: Use changes it and Forget ends it.
    return *held.settings;
}

void AdsSettings::Use(const AdsSettings& settings) {
    // Called before Current, this keeps the settings text from being read at all, so Current does
    // not configure the local network either.
    Held().settings = settings;
}

void AdsSettings::Forget() {
    // The next Current reads the text again.
    Held().settings.reset();
}

}  // namespace nuxa
