#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nuxa {
namespace {

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + ".tmp");
}

bool AtomicFile::SyncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& dir, std::string_view name,
                                             std::string_view data) {
    std::filesystem::path temp = TempPath(dir, name);
    std::string tempName = temp.filename().string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + tempName + ": " + std::strerror(errno);
    bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    int writeError = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return "cannot write " + tempName + ": " + std::strerror(writeError);
    }
    if (::rename(temp.c_str(), (dir / name).c_str()) != 0) {
        int renameError = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + std::string(name) + ": " + std::strerror(renameError);
    }
    if (!SyncFolder(dir))
        return "cannot sync the folder of " + std::string(name) + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace nuxa
