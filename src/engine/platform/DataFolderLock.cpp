#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nuxa {

DataFolderLock::~DataFolderLock() {
    Release();
}

bool DataFolderLock::Take(const std::filesystem::path& folder, std::string& error) {
    Release();
    const std::filesystem::path file = folder / kFileName;
    // The file itself is never removed: removing it would let a third process lock a new file
    // while the second still holds the old one.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int cause = errno;
        ::close(fd);
        error = cause == EWOULDBLOCK
                    ? "the data folder " + folder.string() + " is in use by another nuxa-star"
                    : "cannot lock " + file.string() + ": " + std::strerror(cause);
        return false;
    }
    fd_ = fd;
    return true;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

}  // namespace nuxa
