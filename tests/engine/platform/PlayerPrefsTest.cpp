/*
 * Drives the preference store through its static interface against a prefs.json in a temporary
 * folder: typed values, deletions, damaged and unusable files, failed writes and a writer killed
 * part way. The store is one state shared by the whole process, so tests that prepare the file by
 * hand close it first, write, then open it again. A restart is played by closing and reopening on
 * the same folder, which makes later reads depend on what reached the file. Log lines are checked
 * as well, so a LogCapture has to exist before the call that should log.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/TempDir.h"

namespace nuxa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The folder is a member, so it is destroyed only after TearDown has closed the store that writes
// into it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(dir.path()); }
    void TearDown() override { PlayerPrefs::Close(); }
    // No save call comes before the Close: a value set just before must survive with nothing more
    // asked of the caller.
    void Restart() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir.path());
    }
    std::filesystem::path File() const { return dir / "prefs.json"; }

    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossARestart) {
    // Put together in pieces because a conversion from one literal would stop at the NUL. The
    // result is four bytes: FF, FE, 00 and x. FF and FE never occur in UTF-8, so a JSON string
    // cannot hold them as they are.
    const std::string notUtf8 = std::string("\xff\xfe", 2) + std::string(1, '\0') + "x";
    PlayerPrefs::SetInt("Best", 2147483647);
    PlayerPrefs::SetInt("Low", INT_MIN);
    PlayerPrefs::SetFloat("VolumeSound", 0.1f);
    PlayerPrefs::SetFloat("Whole", 3.0f);
    // Below the smallest normal float, about 1.18e-38, so this is a subnormal value that must come
    // back without being rounded to zero.
    PlayerPrefs::SetFloat("Tiny", 1e-38f);
    // JSON has no number for infinity or NaN, so these two need another form in the file.
    PlayerPrefs::SetFloat("Inf", -INFINITY);
    PlayerPrefs::SetFloat("NaN", std::nanf(""));
    PlayerPrefs::SetString("PlayerName", "Növa ☆");
    PlayerPrefs::SetString("Bytes", notUtf8);
    PlayerPrefs::SetString("Escapes", "say \"hi\" \\ \n\t\x01\x1f\x7f end");
    PlayerPrefs::SetFloat("NegZero", -0.0f);
    PlayerPrefs::SetString("", "empty key");
    // C0 never occurs in UTF-8, so keys need the same care as values.
    PlayerPrefs::SetString(std::string("k\xc0", 2), "key that is not UTF-8");
    Restart();

    EXPECT_EQ(PlayerPrefs::GetInt("Best"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt("Low"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("VolumeSound"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole"), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Inf"), -INFINITY);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on a correct value.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("NaN")));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Növa ☆");
    EXPECT_EQ(PlayerPrefs::GetString("Bytes"), notUtf8);
    EXPECT_EQ(PlayerPrefs::GetString("Escapes"), "say \"hi\" \\ \n\t\x01\x1f\x7f end");
    // -0.0f equals 0.0f, so only the sign bit shows whether the sign was kept. The default of 1.0f
    // makes a lost key fail here too.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("NegZero", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString(std::string("k\xc0", 2)), "key that is not UTF-8");
    // A float that happens to be whole is still a float, and an int is not a float.
    EXPECT_EQ(PlayerPrefs::GetInt("Whole", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Best", -1.0f), -1.0f);
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("Nothing"));
    EXPECT_EQ(PlayerPrefs::GetString("Nothing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Nothing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Nothing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Nothing", "guest"), "guest");
    EXPECT_EQ(PlayerPrefs::GetInt("Nothing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Nothing", -20.0f), -20.0f);
    EXPECT_FALSE(std::filesystem::exists(File())) << "reading must not create the file";
}

TEST_F(PlayerPrefsTest, WritingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("Key", 5);
    PlayerPrefs::SetString("Key", "five");
    // A key holds one value of one type: the earlier 5 must be gone, not hidden behind the string.
    EXPECT_EQ(PlayerPrefs::GetInt("Key", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Key"), "five");
    PlayerPrefs::SetFloat("Key", 5.5f);
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("Key"));
    // Read after the restart, so the file too must hold just the last of the three writes.
    EXPECT_EQ(PlayerPrefs::GetString("Key", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("Key"), 5.5f);
}

TEST_F(PlayerPrefsTest, DeletionsAreWrittenToo) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    PlayerPrefs::DeleteKey("A");
    // Deleting a key that is not there must do no harm to the others.
    PlayerPrefs::DeleteKey("NotThere");
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);

    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    // An emptied store must still take and save new values.
    PlayerPrefs::SetInt("C", 3);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("C"), 3);
}

TEST_F(PlayerPrefsTest, FileIsTypedJson) {
    PlayerPrefs::SetInt("Count", 3);
    PlayerPrefs::SetString("Name", "Nova");
    // Read while the store is still open, so a Set must have reached the file by the time it
    // returns.
    auto root = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(root["version"], 1);
    // The whole object is compared, so an extra member in an entry would fail as well as a wrong
    // one.
    EXPECT_EQ(root["values"]["Count"], nlohmann::json({{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(root["values"]["Name"], nlohmann::json({{"type", "string"}, {"value", "Nova"}}));
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndTheStoreStillWorks) {
    // Together these pin what a readable file is: an object with version 1, an object of values,
    // and in each entry a known type with a value that fits it. Numbers are not bent to fit: 1.5
    // is not taken as 1, and 4294967296, which is 2 to the 32nd and would become 0 if cut to 32
    // bits, is refused. One bad entry condemns the whole file.
    const char* damaged[] = {
        "",
        "not json at all",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"int\",\"val",  // cut short
        "[1, 2, 3]",
        "{\"values\":{}}",
        "{\"version\":2,\"values\":{}}",
        "{\"version\":1,\"values\":[]}",
        "{\"version\":1,\"values\":{\"A\":3}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"int\"}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"int\",\"value\":\"3\"}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"int\",\"value\":1.5}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"int\",\"value\":4294967296}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"float\",\"value\":\"fast\"}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"string\",\"value\":7}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"bytes\",\"value\":\"not base64!\"}}}",
        "{\"version\":1,\"values\":{\"A\":{\"type\":\"bool\",\"value\":true}}}",
        "{\"version\":1,\"values\":{},\"byteKeys\":{\"***\":{\"type\":\"int\",\"value\":1}}}",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        PlayerPrefs::Close();
        // With the last round's backup still there, the next one would get a numbered name and the
        // checks below would read the old content.
        std::filesystem::remove(dir / "prefs.json.bad");
        WriteFile(File(), content);
        // Made anew in each round and before Open, so the count covers this content alone.
        LogCapture log;
        PlayerPrefs::Open(dir.path());

        EXPECT_EQ(log.Count("STORAGE: prefs.json is damaged, moved to prefs.json.bad"), 1u);
        EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), content);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_FALSE(PlayerPrefs::HasKey("A"));

        PlayerPrefs::SetInt("A", 9);
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 9);
        // Reopening a good file must not disturb the backup made earlier.
        EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), content);
    }
}

TEST_F(PlayerPrefsTest, StaleTemporaryFileFromAnInterruptedWriteIsIgnored) {
    PlayerPrefs::SetInt("Best", 42);
    PlayerPrefs::Close();
    // Both the plain name and one with a suffix count as leftovers. Their content is cut short, so
    // taking it for the real file would lose the 42.
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-a1B2c3"})
        WriteFile(dir / name, "{\"version\":1,\"values\":{\"Best\":{\"type\":\"int\",\"val");
    LogCapture log;
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("Best"), 42);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp-a1B2c3"));
    // A leftover is cleared away silently; it is not reported as damage.
    EXPECT_EQ(log.Count("STORAGE"), 0u);
}

TEST_F(PlayerPrefsTest, EachDamagedFileKeepsItsOwnBackup) {
    PlayerPrefs::Close();
    // The first damaged file takes prefs.json.bad. The second finds that name used and the .2 name
    // held by this folder, so it must go on to .3 and overwrite nothing.
    std::filesystem::create_directory(dir / "prefs.json.bad.2");  // something in the way
    for (const char* content : {"first damage", "second damage"}) {
        WriteFile(File(), content);
        PlayerPrefs::Open(dir.path());
        // This writes a good prefs.json in place of the one moved aside; the next round then
        // damages it again.
        PlayerPrefs::SetInt("A", 1);
        PlayerPrefs::Close();
    }
    EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), "first damage");
    EXPECT_EQ(ReadFile(dir / "prefs.json.bad.3"), "second damage");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_FALSE(PlayerPrefs::IsReadOnly());
}

// A run's record carries the file as the run found it, even when the store then set it aside.
TEST_F(PlayerPrefsTest, TextAtOpenIsTheFileAsFound) {
    PlayerPrefs::SetInt("A", 1);
    const std::string written = ReadFile(File());
    Restart();
    EXPECT_EQ(PlayerPrefs::TextAtOpen(), written);
    PlayerPrefs::SetInt("A", 2);
    // The text is a snapshot from Open: the file has changed since, the snapshot has not.
    EXPECT_EQ(PlayerPrefs::TextAtOpen(), written);

    PlayerPrefs::Close();
    WriteFile(File(), "damaged");
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(PlayerPrefs::TextAtOpen(), "damaged");

    PlayerPrefs::Close();
    std::filesystem::remove(File());
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(PlayerPrefs::TextAtOpen(), "");
}

// When the file cannot be read or set aside, the player's progress may still be in it: the run
// must leave its bytes alone rather than start an empty store over it.
class UnusablePrefsTest : public PlayerPrefsTest {
protected:
    // Does not open the store, because each test must first prepare the file that Open will meet.
    void SetUp() override {}
    void TearDown() override {
        PlayerPrefs::Close();
        // The error_code overload does not throw, so the cleanup goes on when the change of
        // permissions fails.
        std::error_code ignored;
        std::filesystem::permissions(File(), std::filesystem::perms::owner_all, ignored);
    }

    // Opens the store on the prepared folder and checks the run goes on in memory only.
    void ExpectLeftAsItIs(const char* logged) {
        struct stat before;
        ASSERT_EQ(::lstat(File().c_str(), &before), 0);
        // Only a regular file is read: opening a FIFO for reading would block with no writer at
        // the other end.
        const std::string bytes = S_ISREG(before.st_mode) ? ReadFile(File()) : "";

        LogCapture log;
        PlayerPrefs::Open(dir.path());
        EXPECT_EQ(log.Count(logged), 1u);
        EXPECT_EQ(log.Count("preferences are not saved in this run"), 1u);
        EXPECT_TRUE(PlayerPrefs::IsReadOnly());
        // Both calls change memory only. Written out, either would wipe the saved stars, and the
        // -1 below shows that the deletion did take effect in memory.
        PlayerPrefs::SetInt("Stars", 0);
        PlayerPrefs::DeleteAll();
        EXPECT_EQ(PlayerPrefs::GetInt("Stars", -1), -1);  // the run goes on in memory

        struct stat after;
        ASSERT_EQ(::lstat(File().c_str(), &after), 0);
        // A file replaced by a rename would have another inode even with equal bytes. For a FIFO
        // or a folder this is the check that it was not replaced.
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(ReadFile(File()), bytes);
        }
    }

    // Stops before the number, so alone it is a damaged file; with 3}}} added it is a complete one
    // holding 3 stars.
    const std::string progress = "{\"version\":1,\"values\":{\"Stars\":{\"type\":\"int\",\"value\":";
};

TEST_F(UnusablePrefsTest, FileThatCannotBeSetAsideOrIsNoFileIsLeftAsItIs) {
    struct Case {
        const char* name;
        // Returns void because ASSERT_EQ needs that; a failure inside leaves the lambda, not the
        // test.
        std::function<void()> prepare;
        const char* logged;
    };
    // The first case fills prefs.json.bad and the names .2 to .20 with folders, twenty in all,
    // after which the store must give up and leave the damaged file in place.
    const Case cases[] = {
        {"no room for another backup",
         [&] {
             WriteFile(File(), progress);  // cut short: damaged
             for (int copy = 1; copy <= 20; ++copy)
                 std::filesystem::create_directory(
                     dir / (copy == 1 ? "prefs.json.bad" : "prefs.json.bad." + std::to_string(copy)));
         },
         "cannot be moved aside"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, "prefs.json is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(File()); }, "prefs.json is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        // Clears what the previous case left, so a FIFO or a folder can be made under the same
        // name.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.prepare();
        ExpectLeftAsItIs(c.logged);
    }
}

TEST_F(UnusablePrefsTest, FileThatCannotBeReadIsLeftAsItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads a file whatever its permissions";
    // The content is complete and valid, so the missing permission is all that stands in the way.
    WriteFile(File(), progress + "3}}}");
    std::filesystem::permissions(File(), std::filesystem::perms::none);
    ExpectLeftAsItIs("cannot read prefs.json: Permission denied");
}

// A writer killed at an arbitrary moment must leave every value it had finished writing.
TEST_F(PlayerPrefsTest, KilledWriterLosesNothingItHadWritten) {
    // Closed before the fork, so the child does not start with a copy of an open store.
    PlayerPrefs::Close();
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        Log::SetEcho(false);
        PlayerPrefs::Open(dir.path());
        for (int i = 0;; ++i) {
            PlayerPrefs::SetInt("n" + std::to_string(i), i);
            PlayerPrefs::SetString("last", std::to_string(i));
            // Sent only after both Sets have returned, so receiving i means that n followed by i,
            // and last, must survive. _exit skips the exit handlers and buffered output copied
            // from the parent.
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // Without this the parent would hold a write end itself, and read would wait forever if the
    // child died early.
    close(acks[1]);
    int acknowledged = -1;
    for (int i; acknowledged < 60 && read(acks[0], &i, sizeof i) == sizeof i;) acknowledged = i;
    kill(child, SIGKILL);
    // The child must be gone before the store is opened on the same folder.
    waitpid(child, nullptr, 0);
    close(acks[0]);
    ASSERT_GE(acknowledged, 60);

    LogCapture log;
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(log.Count("STORAGE"), 0u);
    for (int i = 0; i <= acknowledged; ++i) ASSERT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), i);
    // The child runs ahead of the acknowledgements: with 60 read here, last may already be 63.
    EXPECT_GE(std::stoi(PlayerPrefs::GetString("last")), acknowledged);
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedOnceAndKeepsTheValues) {
    // Takes the folder away under the open store, so the writes that follow fail.
    std::filesystem::remove_all(dir.path());
    LogCapture log;
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    EXPECT_EQ(log.Count("STORAGE: prefs.json not saved"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);

    std::filesystem::create_directories(dir.path());
    PlayerPrefs::SetInt("C", 3);
    Restart();
    // A's own write failed, so the write made for C must have saved the whole store and not just
    // the new key.
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("C"), 3);
}

TEST(PlayerPrefsInMemory, WithoutOpenNothingIsWritten) {
    // The store is shared by the process, so this makes sure none is open whatever ran before.
    PlayerPrefs::Close();
    TempDir dir;
    PlayerPrefs::SetString("Key", "value");
    EXPECT_EQ(PlayerPrefs::GetString("Key"), "value");
    PlayerPrefs::Open(dir.path());
    // Open starts from what the folder holds; a value set earlier in memory is not carried over.
    EXPECT_FALSE(PlayerPrefs::HasKey("Key"));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace nuxa
