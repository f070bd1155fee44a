// A full disk under the data folder (the embedded backend's database and the preference file):
// the player is told the storage is full, never a connection error; the progress saved before
// stays on disk; and once there is room the save, the upload and the sign-in go through by
// themselves.
//
// The disk is a small tmpfs filled to the last byte where this process may mount one (root);
// elsewhere every write of the data folder fails as a full disk's would, and the backend's calls
// fail as the embedded server's do then.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <fstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "game/TestReset.h"
#include "game/online/OnlineFixture.h"
#include "game/storage/StorageGuard.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::PlayFabPlayer;
namespace fs = std::filesystem;

class FullStorage : public testing::OnlineFixture {
protected:
    FullStorage() {
        // The fixture's folder becomes a disk of its own, 4 MB, when the system lets us.
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") == 0;
        if (!mounted)
            std::cerr << "FullStorage: cannot mount a tmpfs (" << std::strerror(errno)
                      << "); simulating a full disk instead\n";
        PlayerPrefs::Open(dir);  // on disk, as in the game
    }
    ~FullStorage() override {
        AtomicFile::injectedError = 0;
        harness.Scenes().DestroyAll();
        store.reset();
        api.reset();
        flaky.reset();
        TestReset();
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }

    void FillTheDisk() {
        if (!mounted) {
            AtomicFile::injectedError = ENOSPC;
            for (const char* operation : {"LoginWithCustomID", "UpdateUserData"})
                flaky->FailOperation(operation);
            return;
        }
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void FreeSpace() {
        if (!mounted) {
            AtomicFile::injectedError = 0;
            flaky->Heal();
            return;
        }
        fs::remove(dir / "filler");
    }
    // The progress string as the preference file on disk holds it.
    std::string IdMissionOnDisk() {
        std::ifstream file(dir / "prefs.json");
        const auto prefs = nlohmann::json::parse(file, nullptr, false);
        if (!prefs.is_object() || !prefs["values"].contains(Keys::IdMission)) return "";
        return GameManager::Scurity.DecriptionStr(
            prefs["values"][Keys::IdMission]["value"].get<std::string>());
    }
    GameObject& Banner() { return *StorageGuard::instance->Banner; }
    std::string BannerText() { return StorageGuard::instance->BannerText->text; }

    bool mounted = false;
};

TEST_F(FullStorage, TheSignInSaysTheStorageIsFullAndGoesOnOnceThereIsRoom) {
    StartServer();
    link->Use(flaky, kTitle, true);
    FillTheDisk();
    StartEntry();
    harness.StepSeconds(3);
    ASSERT_TRUE(DialogShown());
    EXPECT_NE(Dialog().TextMessge->text.find("storage is full"), std::string::npos)
        << Dialog().TextMessge->text;
    EXPECT_EQ(Dialog().TextOkButon->text, "Retry");
    EXPECT_TRUE(Banner().activeSelf());
    EXPECT_EQ(BannerText(), StorageGuard::kFullText);
    EXPECT_EQ(mainLoads, 0);

    // Still full a while later: it keeps waiting, and says the same.
    harness.StepSeconds(5);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(mainLoads, 0);

    FreeSpace();
    harness.StepSeconds(4);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(mainLoads, 1);
    EXPECT_EQ(BannerText(), StorageGuard::kSavedText);
    harness.StepSeconds(StorageGuard::kSavedSeconds + 1);
    EXPECT_FALSE(Banner().activeSelf());
}

TEST_F(FullStorage, ALevelWonOnAFullDiskSaysSoKeepsTheOldProgressAndIsSavedWhenThereIsRoom) {
    StartServer();
    link->Use(flaky, kTitle, true);
    StartEntry();
    ASSERT_TRUE(RunUntilMain());
    harness.StepFrames(3);
    ZelmoraCore::Level first = *ZelmoraCore::FindLevel("Planet_1_Level_1");
    ZelmoraCore::OpenedOnWinInGame(first, 3, false);
    harness.StepFrames(3);
    const std::string before = IdMissionOnDisk();
    ASSERT_FALSE(before.empty());
    EXPECT_FALSE(Banner().activeSelf());

    FillTheDisk();
    LogCapture log;
    ZelmoraCore::Level second = *ZelmoraCore::FindLevel("Planet_1_Level_2");
    ZelmoraCore::OpenedOnWinInGame(second, 2, false);
    harness.StepSeconds(1);
    const std::string won = GameManager::Scurity.Reading(Keys::IdMission);
    ASSERT_NE(won, before);
    EXPECT_TRUE(PlayerPrefs::StorageFull());
    EXPECT_TRUE(Banner().activeSelf());
    EXPECT_EQ(BannerText(), StorageGuard::kFullText);
    EXPECT_EQ(IdMissionOnDisk(), before) << "the progress saved before the disk filled is intact";
    EXPECT_TRUE(log.Contains("Error Update Status"));

    harness.StepSeconds(5);
    EXPECT_EQ(IdMissionOnDisk(), before);

    FreeSpace();
    harness.StepSeconds(3);
    EXPECT_FALSE(PlayerPrefs::SaveFailing());
    EXPECT_EQ(IdMissionOnDisk(), won);
    EXPECT_EQ(ServerUserData()["Missions"]["Value"], won) << "the upload that failed went again";
    EXPECT_EQ(BannerText(), StorageGuard::kSavedText);
    harness.StepSeconds(StorageGuard::kSavedSeconds + 1);
    EXPECT_FALSE(Banner().activeSelf());
}

}  // namespace
}  // namespace nuxa
