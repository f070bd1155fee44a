/*
 * Stores and reads ghost files and the two ghost preferences. Name turns a mode and level into a
 * file stem, which Keep, Load and Record combine with the folder under DataDir. An empty data
 * folder switches storage off: reads find nothing and Keep returns false. Comparing scores is left
 * to the caller, as Keep overwrites whatever is there.
 */
#include "game/play/GhostBest.h"

#include <fstream>
#include <iterator>

#include "engine/app/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace nuxa {
namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    const fs::path data = GhostBest::DataDir();
    // An empty data path must stay empty; joined with the folder name it would become a path
    // relative to the working directory.
    return data.empty() ? fs::path() : data / "ghosts";
}

// The size is checked before anything is read, so an oversized file is not loaded into memory. A
// missing file gives an error code and ends the same way.
std::optional<std::string> ReadSmall(const fs::path& file, uintmax_t limit) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool GhostBest::Enabled() {
    return PlayerPrefs::GetInt(kPrefsKey, 1) != 0;
}

void GhostBest::SetEnabled(bool on) {
    PlayerPrefs::SetInt(kPrefsKey, on ? 1 : 0);
}

bool GhostBest::RaceLeader() {
    return PlayerPrefs::GetInt(kLeaderPrefsKey, 0) != 0;
}

void GhostBest::SetRaceLeader(bool on) {
    PlayerPrefs::SetInt(kLeaderPrefsKey, on ? 1 : 0);
}

fs::path GhostBest::DataDir() {
    if (!dataDirForTests.empty()) return dataDirForTests;
    return App::Options().dataDir;
}

std::string GhostBest::Name(const std::string& mode, const std::string& levelId) {
    // A mode other than "mission" or "daily" counts as endless.
    if (mode != "mission") return mode == "daily" ? "daily" : "endless";
    std::string name = "mission-";
    for (char c : levelId) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        // Dropping other characters keeps path separators and dots out of the file name: "a/b-1"
        // gives "mission-ab1".
        if (plain) name += c;
    }
    return name;
}

std::optional<GhostTrail> GhostBest::Load(const std::string& name) {
    const fs::path folder = Folder();
    if (folder.empty()) return std::nullopt;
    const fs::path file = folder / (name + ".trail");
    std::error_code ec;
    // No ghost yet is the normal case and returns without a warning.
    if (!fs::exists(file, ec)) return std::nullopt;
    const auto text = ReadSmall(file, GhostTrail::kMaxTextBytes);
    // This text stands when ReadSmall returned nothing, because the file was unreadable or over
    // the limit; otherwise Parse gets the string to report its own reason.
    std::string error = "it cannot be read";
    std::optional<GhostTrail> trail;
    if (text) trail = GhostTrail::Parse(*text, error);
    if (!trail) Log::Warning("GHOST: " + file.filename().string() + " is not used: " + error);
    return trail;
}

bool GhostBest::Keep(const std::string& name, const GhostTrail& trail, const std::string& recordText) {
    const fs::path folder = Folder();
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The record first: a trail on disk always has its round beside it.
    auto failed = AtomicFile::Write(folder, name + ".round.txt", recordText);
    // Skipped if the record failed, so failed keeps the first error and no trail is written
    // without its record.
    if (!failed) failed = AtomicFile::Write(folder, name + ".trail", trail.ToText());
    if (failed) {
        Log::Warning("GHOST: the best round of " + name + " was not kept: " + *failed);
        return false;
    }
    return true;
}

void GhostBest::Forget() {
    const fs::path folder = Folder();
    if (folder.empty()) return;
    std::error_code ec;
    // Takes the whole folder, including the work folders GhostStar names for leader fetches. A
    // folder that does not exist is no error for remove_all.
    fs::remove_all(folder, ec);
    if (ec) Log::Warning("GHOST: the kept ghosts could not be removed: " + ec.message());
}

std::string GhostBest::Record(const std::string& name) {
    const fs::path folder = Folder();
    if (folder.empty()) return {};
    // The limit is 32 MiB; a larger or unreadable record gives the same empty text as a missing
    // one.
    return ReadSmall(folder / (name + ".round.txt"), 32u << 20).value_or("");
}

}  // namespace nuxa
