#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/TempDir.h"

namespace nuxa {
namespace {

using test::ReadFile;
using test::TempDir;

// Processes replacing one file at the same time: every write succeeds and the file is always one
// writer's whole content (a shared temporary name made writers delete each other's files).
TEST(AtomicFile, ConcurrentWritersNeverLoseAWrite) {
    TempDir dir;
    constexpr int kWriters = 3, kWrites = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string content(4000 + w, static_cast<char>('a' + w));
            for (int i = 0; i < kWrites; ++i) {
                if (AtomicFile::Write(dir.path(), "prefs.json", content)) _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    const std::string last = ReadFile(dir / "prefs.json");
    ASSERT_GE(last.size(), 4000u);
    EXPECT_EQ(last, std::string(last.size(), last[0]));
    EXPECT_EQ(last.size(), 4000u + static_cast<size_t>(last[0] - 'a'));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind";
}

TEST(DataFolderLock, OneHolderPerFolderAcrossProcesses) {
    TempDir dir;
    DataFolderLock first;
    std::string error;
    ASSERT_TRUE(first.Take(dir.path(), error)) << error;

    // Another process (and another lock in this one) is refused while the first holds it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock other;
        std::string why;
        _exit(!other.Take(dir.path(), why) && why.find("is in use by another nuxa-star") != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DataFolderLock second;
    EXPECT_FALSE(second.Take(dir.path(), error));

    first.Release();
    EXPECT_TRUE(second.Take(dir.path(), error)) << error;
}

}  // namespace
}  // namespace nuxa
