#pragma once
// Replaces a file so that a crash, a kill or a power loss leaves either the old content or the
// new one, never a mix: a temporary file "<name>.tmp" in the same folder, fsync, rename over the
// old file, fsync of the folder. A stale "<name>.tmp" from an interrupted write is harmless.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa {

class AtomicFile {
public:
    // Writes `data` to dir/name. Returns the reason on failure (the old file is then untouched).
    static std::optional<std::string> Write(const std::filesystem::path& dir, std::string_view name,
                                            std::string_view data);
    // The temporary file that Write uses for dir/name.
    static std::filesystem::path TempPath(const std::filesystem::path& dir, std::string_view name);
    // fsync of a folder, so that a rename or create in it survives a power loss.
    static bool SyncFolder(const std::filesystem::path& dir);
};

}  // namespace nuxa
