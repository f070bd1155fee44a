#pragma once
// Re-plays ranked round records in confined child processes: the game built for checking
// (`nuxa-star --check FILE`, no window, sound or drawing) of the record's own build, picked from
// a folder of verifiers named by build id, plus the one that came with this backend.
//
// Each check runs in a fresh empty working folder holding only the record, with limits on CPU
// time, address space, open files and file size, no network (a network namespace of its own, or
// where that is refused a filter that denies sockets), no view of the rest of the file system
// where the kernel offers Landlock, and as user nobody when the backend runs as root. A check
// that crashes or runs over a limit comes back as a reason; the backend keeps running.
//
// At most `slots` checks run at once in this process; Check answers Busy beyond that instead of
// queueing. Thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace nuxa::server {

struct CheckLimits {
    std::chrono::seconds cpu{10};          // CPU time of one check
    std::chrono::seconds wall{30};         // wall-clock time, in case it sleeps or waits
    uint64_t addressSpaceBytes = 1ull << 30;  // mapped libraries count too
    uint64_t fileBytes = 8ull << 20;       // any one file it writes (its log, its summary)
    int openFiles = 64;
};

struct CheckOutcome {
    enum class Kind { Replayed, UnknownBuild, Busy, Failed };
    Kind kind = Kind::Failed;
    std::string summary;  // the re-play's --summary line (Replayed)
    std::string reason;   // why it failed (Failed)
    double cpuSeconds = 0;
    int64_t peakMemoryKb = 0;
};

class RoundChecker {
public:
    // `ownChecker`: the checking game of this backend's build (may be empty: only the folder);
    // `verifiers`: a folder of checking games, each file named by the build id it re-plays.
    RoundChecker(std::filesystem::path ownChecker, std::filesystem::path verifiers, int slots,
                 CheckLimits limits = {});

    // The build id a checking game reports (`--build-id`), or nothing when it cannot be run.
    static std::optional<std::string> BuildIdOf(const std::filesystem::path& program);
    // The program that re-plays records of `build`, or nothing.
    std::optional<std::filesystem::path> VerifierFor(const std::string& build);
    const std::string& OwnBuild() const { return ownBuild; }

    CheckOutcome Check(const std::string& build, const std::string& record);
    int Slots() const { return slots; }
    int Running() const { return running.load(); }

    // What this machine allows of the confinement, for the start-up log.
    static std::string ConfinementReport();

private:
    CheckOutcome RunConfined(const std::filesystem::path& program, const std::string& record);

    std::filesystem::path ownChecker;
    std::string ownBuild;
    std::filesystem::path verifiers;
    int slots;
    CheckLimits limits;
    std::atomic<int> running{0};
};

}  // namespace nuxa::server
