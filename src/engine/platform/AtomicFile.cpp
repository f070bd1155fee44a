/*
 * Replaces a file as a whole: the data goes to a temporary file in the same folder, which is then
 * renamed over the target. A reader of the target name therefore finds the old content or the new,
 * not a part. With `durable` set, the file is synced before the rename and the folder after it.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Platform.h"

namespace nuxa {
namespace {

// write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the remaining 6
// from offset 4. An interrupted call is repeated.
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

void AtomicFile::RemoveStaleTemps(const std::filesystem::path& dir, std::string_view name) {
    const std::string single = std::string(name) + ".tmp";  // the name older versions used
    const std::string prefix = single + "-";
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // For "a.db" this matches "a.db.tmp" and "a.db.tmp-x1", not "a.db.tmp2". A failed removal
        // doesn't end the loop, since a successful increment clears `ec`.
        if (file == single || file.starts_with(prefix)) std::filesystem::remove(it->path(), ec);
    }
}

bool AtomicFile::SyncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = !durable || ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& dir, std::string_view name,
                                             std::string_view data, int* systemError) {
    int unused = 0;
    int& failure = systemError ? *systemError : unused;
    failure = 0;
    std::string pattern = (dir / (std::string(name) + ".tmp-XXXXXX")).string();
    // mkostemp writes the unique name it chose back into `pattern`.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        failure = errno;
        return "cannot create a temporary file for " + std::string(name) + ": " + std::strerror(failure);
    }
    const std::filesystem::path temp = pattern;
    const std::string tempName = temp.filename().string();
    bool written = WriteAll(fd, data) && (!durable || ::fsync(fd) == 0);
    // Saved now because close may overwrite errno.
    int writeError = errno;
    // Turns a successful write into a failure that takes the same cleanup path as a real one.
    if (written && injectedError != 0) {
        written = false;
        writeError = injectedError;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        failure = writeError;
        return "cannot write " + tempName + ": " + std::strerror(writeError);
    }
    if (::rename(temp.c_str(), (dir / name).c_str()) != 0) {
        failure = errno;
        ::unlink(temp.c_str());
        return "cannot replace " + std::string(name) + ": " + std::strerror(failure);
    }
    // The rename has already happened, so an error from here on means the new content is in place.
    if (!SyncFolder(dir)) {
        failure = errno;
        return "cannot sync the folder of " + std::string(name) + ": " + std::strerror(failure);
    }
    platform::DataSaved();
    return std::nullopt;
}

}  // namespace nuxa
