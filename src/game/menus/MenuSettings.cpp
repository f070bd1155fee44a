/*
 * Loads the menu settings once and hands out one held copy. Current fills that copy on first use,
 * with the text from ReadSettingsText and the values from FromJson; later calls return it without
 * reading again. Use and Forget act on the same copy, so they decide what later Current calls
 * return.
 */
#include "game/menus/MenuSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace nuxa {

NUXA_JSON_RECORD(MenuSettings, testerWord)

namespace {

struct SettingsFile {
    MenuSettings menus;
};
NUXA_JSON_RECORD(SettingsFile, menus)

std::optional<MenuSettings>& Held() {
    static std::optional<MenuSettings> held;
    return held;
}

std::optional<std::string> ReadSettingsText() {
    const std::string& path = App::Options().settings;
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;  // the online settings already said so
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    if (auto packaged = Resources::Bytes("Settings")) return std::string(*packaged);
    return std::nullopt;
}

// Compares with 'a' to 'z' directly, so the locale has no say: "nxt" passes, "Nxt" and "nx1" fail.
bool ThreeLowerCaseLetters(std::string_view word) {
    return word.size() == 3 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::optional<MenuSettings> MenuSettings::FromJson(std::string_view text) {
    MenuSettings read;
    try {
        read = ParseRecord<SettingsFile>(text).menus;
    } catch (const JsonError& error) {
        Log::Warning(std::string("MENU: menu settings ignored: ") + error.what());
        return std::nullopt;
    }
    if (!ThreeLowerCaseLetters(read.testerWord)) {
        Log::Warning("MENU: the tester word must be three lower-case letters; tester shortcuts are off");
        // A malformed word is cleared but the record is still returned; nullopt would make Current
        // fall back to the default word.
        read.testerWord.clear();
    }
    return read;
}

const MenuSettings& MenuSettings::Current() {
    auto& held = Held();
    if (!held) {
        // The defaults are stored before reading, so a failed read is not repeated on each call.
        held = MenuSettings{};
        if (auto text = ReadSettingsText()) {
            if (auto read = FromJson(*text)) held = *read;
        }
    }
    return *held;
}

void MenuSettings::Use(const MenuSettings& settings) {
    Held() = settings;
}

void MenuSettings::Forget() {
    // Destroys the held value, so a reference obtained from Current must not be used after this.
    Held().reset();
}

}  // namespace nuxa
