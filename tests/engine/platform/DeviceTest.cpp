/*
 * Checks what the engine reports about the machine: the language named by a locale, an identifier
 * that does not reveal the machine id, and overrides that take the place of real values. The tests
 * steer Device through static setters, pointing it at machine-id files and a data folder inside a
 * temporary folder. That state belongs to the whole process, so the fixture puts it back after
 * each test, while the locale tests need only strings and environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/TempDir.h"
#include "engine/text/Text.h"

namespace nuxa {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class DeviceTest : public ::testing::Test {
protected:
    // Runs before dir is destroyed. Without it a later test in the same process would still see an
    // override, or a path into a folder that is gone.
    void TearDown() override {
        Device::SetOverrides({});
        Device::SetMachineIdFiles({"/etc/machine-id", "/var/lib/dbus/machine-id"});
        Application::SetPersistentDataPath({});
    }
    TempDir dir;
};

TEST(DeviceLanguage, NamesTheLanguageOfALocale) {
    // Codeset and modifier do not affect the result, and the region matters for Chinese: zh_CN and
    // zh_TW differ, while plain zh stays general. A spelled-out word such as "english" is not a
    // language code.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"fr_FR", "French"},
        {"de", "German"},
        {"pt_BR.utf8", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"he_IL", "Hebrew"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
        {"english", "Unknown"},
    };
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(Device::LanguageFromLocale(locale), language);
    }
}

TEST(DeviceLanguage, ReadsLcAllBeforeLang) {
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    };
    // The flag keeps an unset variable apart from one set to an empty string, so the restore at
    // the end can reproduce either state.
    Env env[] = {{"LC_ALL", "", false}, {"LC_MESSAGES", "", false}, {"LANG", "", false}};
    // LC_MESSAGES is cleared too, so that a value inherited from the machine running the test
    // cannot decide the results below.
    for (Env& e : env) {
        if (const char* value = std::getenv(e.name)) e.saved = value, e.had = true;
        unsetenv(e.name);
    }
    EXPECT_EQ(Device::Language(), "Unknown");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::Language(), "French");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::Language(), "Japanese");
    // An empty LC_ALL counts as not set, so LANG decides again and the answer goes back from
    // Japanese to French.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(Device::Language(), "French");
    for (Env& e : env) {
        if (e.had)
            setenv(e.name, e.saved.c_str(), 1);
        else
            unsetenv(e.name);
    }
}

TEST_F(DeviceTest, IdentifierIsAStableSaltedHashOfTheMachineId) {
    const std::string raw = "0123456789abcdef0123456789abcdef";
    WriteFile(dir / "machine-id", raw + "\n");
    // The first path does not exist, so the lookup has to pass over it and use the second.
    Device::SetMachineIdFiles({dir / "missing", dir / "machine-id"});

    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.find(raw), std::string::npos);
    EXPECT_NE(id, Sha256Hex(raw)) << "an unsalted hash can be matched against the machine id";
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // A new machine id must change the result, which rules out a constant or a value cached from
    // the first call.
    WriteFile(dir / "machine-id", "fedcba9876543210fedcba9876543210\n");
    Device::SetMachineIdFiles({dir / "machine-id"});
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
    // "uninitialized" is what an image holds before its first boot.
    WriteFile(dir / "machine-id", "uninitialized\n");
    // Neither path yields a usable id, so the identifier has to come from the data folder set
    // next.
    Device::SetMachineIdFiles({dir / "machine-id", dir / "missing"});
    Application::SetPersistentDataPath(dir / "data");

    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    const std::string stored = ReadFile(dir / "data" / "device-id");
    // The file holds 33 characters while the returned identifier has 64, so the identifier is not
    // stored as such.
    EXPECT_EQ(stored.size(), 33u);

    // A later start reads the same id back.
    Device::SetMachineIdFiles({dir / "missing"});
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(ReadFile(dir / "data" / "device-id"), stored);

    // Another installation gets another id.
    Application::SetPersistentDataPath(dir / "other");
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DeviceTest, OverridesReplaceTheMachineValues) {
    Device::SetOverrides({.language = "French", .name = "Test Phone", .uniqueIdentifier = "fixed-id"});
    EXPECT_EQ(Device::Language(), "French");
    EXPECT_EQ(Device::Name(), "Test Phone");
    EXPECT_EQ(Device::UniqueIdentifier(), "fixed-id");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The model is not among the overrides above.
    EXPECT_EQ(Device::Model().rfind("PC", 0), 0u);
    EXPECT_FALSE(Device::OperatingSystem().empty());
    Device::SetOverrides({});
    EXPECT_FALSE(Device::Name().empty());
    EXPECT_NE(Device::UniqueIdentifier(), "fixed-id");
}

}  // namespace
}  // namespace nuxa
