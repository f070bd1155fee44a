/*
 * Tells a lack of room from other write failures by writing a trial file and judging the error
 * number it gives.
 */
#include "engine/platform/StorageRoom.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/platform/AtomicFile.h"

namespace nuxa {

namespace {
constexpr const char* kProbeName = ".room-probe";
}  // namespace

bool StorageRoom::IsFull(int systemError) {
    return systemError == ENOSPC || systemError == EDQUOT;
}

bool StorageRoom::ProbeFull(const std::filesystem::path& dir, size_t bytes) {
    int error = 0;
    const bool failed = AtomicFile::Write(dir, kProbeName, std::string(bytes, '\0'), &error).has_value();
    std::error_code ignored;
    // Runs after a failed write too; its own error is dropped and cannot change the answer.
    std::filesystem::remove(dir / kProbeName, ignored);
    return failed && IsFull(error);
}

}  // namespace nuxa
