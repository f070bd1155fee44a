#pragma once
// Facts about the device the game runs on, as the game reports them to its backend: the system
// language, the device's name, model and operating system, and a unique identifier. Values are
// read once and cached. Tests replace any of them with SetOverrides. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa {

class Device {
public:
    // The system language as a language name ("English", "French", "ChineseSimplified", ...),
    // from LC_ALL, LC_MESSAGES or LANG; "Unknown" when none is set or the code is not known.
    static std::string Language();
    // The host name.
    static std::string Name();
    // "PC" followed by the board and CPU where the system tells them ("PC (Board; CPU)").
    static std::string Model();
    // The kernel's own description: system name, release, version and machine.
    static std::string OperatingSystem();
    // 64 hex digits that stay the same on this machine: a salted SHA-256 of the machine id (the
    // raw id is never given out). Without a machine id, a random id made once and kept in
    // <data-dir>/device-id (Application::PersistentDataPath).
    static std::string UniqueIdentifier();

    // The language name for a locale text such as "fr_FR.UTF-8" or "zh_TW".
    static std::string LanguageFromLocale(std::string_view locale);

    struct Overrides {
        std::optional<std::string> language{}, name{}, model{}, operatingSystem{}, uniqueIdentifier{};
    };
    // Fixed values for tests; unset fields keep the machine's. Also drops the cached values.
    static void SetOverrides(const Overrides& overrides);
    // Where the machine id is looked for, first found wins (tests; default /etc/machine-id, then
    // /var/lib/dbus/machine-id). Also drops the cached values.
    static void SetMachineIdFiles(std::vector<std::filesystem::path> files);
};

}  // namespace nuxa
