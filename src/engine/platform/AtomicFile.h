#pragma once
// Replaces a file so that a crash, a kill or a power loss leaves either the old content or the
// new one, never a mix: a temporary file "<name>.tmp-XXXXXX" (a name of its own per write, so two
// writers never delete each other's) in the same folder, fsync, rename over the old file, fsync
// of the folder. A stale temporary file from an interrupted write is harmless.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

class AtomicFile {
public:
    // Writes `data` to dir/name. Returns the reason on failure (the old file is then untouched),
    // and puts the system's error number (ENOSPC: the disk is full) in `systemError` if given.
    static std::optional<std::string> Write(const std::filesystem::path& dir, std::string_view name,
                                            std::string_view data, int* systemError = nullptr);
    // Tests only: while set and not 0, every Write fails with this error number as a write to
    // the disk would (for a full disk where none can be made).
    static inline int injectedError = 0;
    // Off, nothing is synced to the disk: for a folder that is thrown away when the run ends (a
    // check's), where a power loss costs nothing.
    static inline bool durable = true;
    // Removes temporary files of dir/name left by interrupted writes. Only for the folder's owner:
    // another process writing at the same moment would lose its temporary file.
    static void RemoveStaleTemps(const std::filesystem::path& dir, std::string_view name);
    // fsync of a folder, so that a rename or create in it survives a power loss.
    static bool SyncFolder(const std::filesystem::path& dir);
};

}  // namespace nuxa
