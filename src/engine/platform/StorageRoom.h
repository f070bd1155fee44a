#pragma once
// Whether a folder's storage can take a save now. A write that fails for want of room (a full
// disk or a used-up quota) is told apart from other failures, because the player can mend it
// and should be told so in plain words.
#include <filesystem>

namespace nuxa {

class StorageRoom {
public:
    // A failing write's error number means the storage is full.
    static bool IsFull(int systemError);
    // Writes, syncs and removes a probe file of `bytes` in `dir` (a little more than a save of
    // the game needs): true when that failed because the storage is full. Other failures (a
    // missing or read-only folder) are not a full disk and give false.
    static bool ProbeFull(const std::filesystem::path& dir, size_t bytes = 64 * 1024);
};

}  // namespace nuxa
