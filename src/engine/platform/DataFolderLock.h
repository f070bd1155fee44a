#pragma once
// One game process per data folder: an advisory lock (flock) on <folder>/nuxa-star.lock, held
// while the object lives and dropped by the system when the process ends, even on a kill. Two
// processes writing the same preference file would each overwrite the other's progress.
#include <filesystem>
#include <string>

namespace nuxa {

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False with the reason when another process holds the folder or the lock file cannot be made.
    bool Take(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "nuxa-star.lock";

private:
    int fd_ = -1;
};

}  // namespace nuxa
