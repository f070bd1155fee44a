/*
 * Answers questions about the machine: its language, name, model, operating system and a stable
 * identifier. A value set through SetOverrides is returned as it is, before the system is asked.
 * Model, operating system and machine id are looked up on first use and cached in one shared
 * state; language and host name are read afresh on each call. The identifier starts from a machine
 * id file or, failing that, from a random id kept in the data folder, and is hashed with a salt.
 * The data folder should therefore be set before the identifier is first asked for.
 */
#include "engine/platform/Device.h"

#include <openssl/rand.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/text/Text.h"

namespace nuxa {
namespace {

// Keeps the identifier this game gives out from matching any other program's use of the machine id.
constexpr std::string_view kIdSalt = "nuxa-star/device-id/v1:";
constexpr const char* kDeviceIdFile = "device-id";

struct DeviceState {
    Device::Overrides overrides;
    std::vector<std::filesystem::path> machineIdFiles{"/etc/machine-id", "/var/lib/dbus/machine-id"};
    // No value means not looked up yet; the setters below reset these to force a new lookup.
    std::optional<std::string> model, operatingSystem, machineId;
    // The fallback id depends on the data folder, so it is cached with the folder it came from.
    std::filesystem::path fallbackDir;
    std::string fallbackId;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

std::string Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// A file that is missing or unreadable gives the same empty result as a blank first line, so
// callers need a single check to move on to their next source.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    return Trim(line);
}

// Accepts exactly 32 lower-case hex digits, the form RandomHexId produces from 16 bytes;
// upper-case digits fail.
bool IsHexId(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The key is trimmed because cpuinfo pads it with tabs before the colon, as in "model
        // name\t: ...". The first matching line wins, so a machine with many cores still gives one
        // name.
        std::string key = Trim(std::string_view(line).substr(0, colon));
        if (key == "model name" || key == "Model" || key == "Hardware") {
            return Trim(std::string_view(line).substr(colon + 1));
        }
    }
    return "";
}

std::string RandomHexId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // RAND_bytes fails only without an entropy source; the id must still differ between devices.
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        // The high half of the byte comes first: 0xA7 gives "a" (10) and then "7".
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// A random id kept in the data folder: made once, read back on every later start.
std::string FallbackId() {
    DeviceState& state = State();
    std::filesystem::path dir = Application::PersistentDataPath();
    // The cached id counts only for the folder it came from; after a change of data folder, the id
    // is read or made again there.
    if (!state.fallbackId.empty() && state.fallbackDir == dir) return state.fallbackId;
    std::string id;
    if (dir.empty()) {
        Log::Warning("PLATFORM: no machine id and no data folder; the device id lasts for this run only");
        id = RandomHexId();
    } else {
        id = FirstLine(dir / kDeviceIdFile);
        // Catches a missing file as well as a damaged one, since neither yields 32 hex digits; a
        // new id then replaces the content.
        if (!IsHexId(id)) {
            id = RandomHexId();
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            // A failed save is only logged. The new id still serves this run through the cache,
            // but the next start will not find it in the file. The added newline is dropped again
            // by FirstLine.
            if (auto error = AtomicFile::Write(dir, kDeviceIdFile, id + "\n")) {
                Log::Error("PLATFORM: device id not saved: " + *error);
            }
        }
    }
    state.fallbackDir = dir;
    state.fallbackId = id;
    return id;
}

}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // Cuts off the encoding and modifier, then splits at the first separator: "pt_BR.UTF-8"
    // becomes "pt_BR", then language "pt" and region "BR", which gives "Portuguese".
    std::string_view code = locale.substr(0, locale.find_first_of(".@"));
    std::string_view language = code.substr(0, code.find_first_of("_-"));
    // The size check keeps substr within the text: for "de" the language is the whole code, and
    // starting one past its end would throw.
    std::string_view region = language.size() < code.size() ? code.substr(language.size() + 1) : "";
    // Chinese is the one language where the region decides the result: "zh_TW" is traditional, a
    // plain "zh" stays "Chinese", and "zh_CN" falls through to simplified.
    if (language == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant")
            return "ChineseTraditional";
        if (region.empty()) return "Chinese";
        return "ChineseSimplified";
    }
    struct Name {
        std::string_view code, name;
    };
    // Several codes may share a name, such as the older "iw" beside "he". The match is exact and
    // case-sensitive, so "C" or "POSIX" ends in "Unknown".
    static constexpr Name names[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hi", "Hindi"},         {"hu", "Hungarian"},
        {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
        {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
        {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},
        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    for (const Name& n : names) {
        if (n.code == language) return std::string(n.name);
    }
    return "Unknown";
}

std::string Device::Language() {
    if (State().overrides.language) return *State().overrides.language;
    // The order is the usual locale precedence. The first variable that is set and not empty
    // decides, even if its language is unknown: LC_ALL=C hides LANG=de_DE.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageFromLocale(value);
    }
    return "Unknown";
}

std::string Device::Name() {
    if (State().overrides.name) return *State().overrides.name;
    char host[256] = {};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even if
    // gethostname cuts it short.
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "Unknown";
    return host;
}

std::string Device::Model() {
    DeviceState& state = State();
    if (state.overrides.model) return *state.overrides.model;
    if (!state.model) {
        std::string board = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        // The board name is read only when the product name gives nothing.
        if (board.empty()) board = FirstLine("/sys/devices/virtual/dmi/id/board_name");
        std::string cpu = CpuName();
        // Joins what was found: board and processor give "PC (board; cpu)", one alone gives "PC
        // (board)" or "PC (cpu)", and with neither the result is "PC".
        std::string details = board.empty() ? cpu : cpu.empty() ? board : board + "; " + cpu;
        state.model = details.empty() ? "PC" : "PC (" + details + ")";
    }
    return *state.model;
}

std::string Device::OperatingSystem() {
    DeviceState& state = State();
    if (state.overrides.operatingSystem) return *state.overrides.operatingSystem;
    if (!state.operatingSystem) {
        utsname name{};
        if (uname(&name) != 0) {
            state.operatingSystem = "Unknown";
        } else {
            state.operatingSystem =
                std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
        }
    }
    return *state.operatingSystem;
}

std::string Device::UniqueIdentifier() {
    DeviceState& state = State();
    if (state.overrides.uniqueIdentifier) return *state.overrides.uniqueIdentifier;
    if (!state.machineId) {
        // Set before the search so that a search without a hit is remembered too and the files are
        // not read again on every call.
        state.machineId = "";
        for (const auto& file : state.machineIdFiles) {
            // "uninitialized" or an empty file (an image before its first boot) is no machine id.
            std::string id = FirstLine(file);
            // The first file with a well-formed id wins; a malformed one does not stop the search.
            if (IsHexId(id)) {
                state.machineId = id;
                break;
            }
        }
    }
    std::string source = state.machineId->empty() ? FallbackId() : *state.machineId;
    // Both sources go through the same salted hash, so the raw machine id is not what callers
    // receive. Changing the salt would change every device's identifier.
    return Sha256Hex(std::string(kIdSalt) + source);
}

void Device::SetOverrides(const Overrides& overrides) {
    DeviceState& state = State();
    state.overrides = overrides;
    state.model.reset();
    state.operatingSystem.reset();
    state.machineId.reset();
    // With a data folder the saved id is read back after this. Without one, FallbackId draws a new
    // random id, so the identifier changes within the run.
    state.fallbackId.clear();
}

void Device::SetMachineIdFiles(std::vector<std::filesystem::path> files) {
    DeviceState& state = State();
    state.machineIdFiles = std::move(files);
    // The cached id came from the old list, so it must go for the new files to be read.
    state.machineId.reset();
    state.fallbackId.clear();
}

}  // namespace nuxa
