/*
 * Pins down how values become stored text and come back, how flags and lists build on that, and
 * how the installation identifier is made, stored and cached. Most tests write through a store of
 * a chosen type and then look at the raw PlayerPrefs text as well as at what the store reads. All
 * stores share the same PlayerPrefs, so a key written by one can be read by another. The
 * identifier has a second home in the static sID, which the tests clear separately to imitate a
 * new run.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/text/Text.h"
#include "game/TestReset.h"
#include "game/core/GameManager.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

using ScurityType = MetaData::ScurityType;

class ScurityCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestReset();
        // sID is static and outlives a test. Left set, it would answer the next identifier lookup
        // without asking that test's device function.
        ScurityCore::Installation::sID.reset();
    }
    void TearDown() override {
        TestReset();
        ScurityCore::Installation::sID.reset();
    }
};

TEST_F(ScurityCoreTest, StoredFormByStoreType) {
    struct Case {
        ScurityType type;
        std::string value;
        std::string stored;
    };
    // None keeps the text as it is, while DES and DES3 both store the Base64 of its UTF-8 bytes.
    // The non-ASCII rows check that multi-byte characters survive the round trip.
    const Case cases[] = {
        {ScurityType::None, "12", "12"},
        {ScurityType::DES, "12", "MTI="},  // the bytes 0x31 0x32
        {ScurityType::DES3, "12", "MTI="},
        {ScurityType::DES, "", ""},
        {ScurityType::DES, "S1_T_L4+S2_T+", Base64Encode("S1_T_L4+S2_T+")},
        {ScurityType::DES, "Zoë ☆", Base64Encode("Zo\xC3\xAB \xE2\x98\x86")},
        {ScurityType::None, "Zoë ☆", "Zoë ☆"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MetaData::Name(c.type) + " " + c.value);
        ScurityCore store(c.type);
        store.Writing("Key", c.value);
        EXPECT_EQ(PlayerPrefs::GetString("Key"), c.stored);
        EXPECT_EQ(store.Reading("Key"), c.value);
    }
    EXPECT_EQ(GameManager::TypeScurity, ScurityType::DES);
}

TEST_F(ScurityCoreTest, ValuesStoredInAnotherFormReadBackAsTheyDecode) {
    ScurityCore plain(ScurityType::None);
    ScurityCore base64(ScurityType::DES);
    // A single character cannot be a complete Base64 group, so the Base64 store falls back to the
    // raw text.
    plain.Writing("NotBase64", "1");
    EXPECT_EQ(base64.Reading("NotBase64"), "1");

    // "1234" happens to be Base64 of three bytes that are not UTF-8.
    plain.Writing("LooksLikeBase64", "1234");
    // The four characters carry the values 53, 54, 55 and 56, which pack into the bytes D7 6D F8.
    // D7 needs a continuation byte that 6D is not, and F8 cannot occur in UTF-8, so the reading
    // contains replacement characters.
    const std::string read = base64.Reading("LooksLikeBase64");
    EXPECT_NE(read, "1234");
    EXPECT_EQ(read, SanitizeUtf8(Base64Decode("1234")));
    EXPECT_NE(read.find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD
}

TEST_F(ScurityCoreTest, PresenceAndFlags) {
    ScurityCore store(ScurityType::DES);
    EXPECT_EQ(store.Reading("Missing"), "");
    EXPECT_FALSE(store.Chicking("Missing", true));
    // The suffix names the answer for an absent key. Once a value is stored the two checks agree:
    // both false after DisableChicking, both true after EnableChicking.
    EXPECT_TRUE(store.ChickingWithTrueValue("Missing"));
    EXPECT_FALSE(store.ChickingWithfalseValue("Missing"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Missing"));  // none of the tests writes

    // With one argument the question is reversed: true means the key was absent and has now been
    // written, false means it was there already. The two-argument form returns true for a key that
    // is present.
    EXPECT_TRUE(store.Chicking("FirstTime"));  // absent: writes "1"
    EXPECT_EQ(PlayerPrefs::GetString("FirstTime"), Base64Encode("1"));
    EXPECT_FALSE(store.Chicking("FirstTime"));

    store.DisableChicking("SoundFile");
    EXPECT_EQ(store.Reading("SoundFile"), "0");
    EXPECT_FALSE(store.ChickingWithTrueValue("SoundFile"));
    EXPECT_FALSE(store.ChickingWithfalseValue("SoundFile"));
    store.EnableChicking("SoundFile");
    EXPECT_TRUE(store.ChickingWithTrueValue("SoundFile"));
    EXPECT_TRUE(store.ChickingWithfalseValue("SoundFile"));

    // Presence asks for the key itself, whatever it holds.
    PlayerPrefs::SetInt("Plain", 3);
    EXPECT_TRUE(store.Chicking("Plain", false));

    store.DeleteData("SoundFile");
    EXPECT_FALSE(store.Chicking("SoundFile", true));
    // Also removes "Plain", which was set directly through PlayerPrefs and not through this store.
    store.DeleteAllData();
    for (const char* key : {"FirstTime", "Plain"}) EXPECT_FALSE(store.Chicking(key, true)) << key;
}

TEST_F(ScurityCoreTest, ListsSeparatorsAndHash) {
    ScurityCore store(ScurityType::DES);
    // The separator is appended after the value, so "a,,b" is stored as "a,,b,". Its three commas
    // then split it into four items, the last one empty.
    store.Writing("List", "a,,b", ",");
    EXPECT_EQ(store.Reading("List"), "a,,b,");
    EXPECT_EQ(store.ReadingList("List"), (std::vector<std::string>{"a", "", "b", ""}));
    // A missing key yields a list of one item, not an empty list, so a caller looping over the
    // result still makes one pass.
    EXPECT_EQ(store.ReadingList("Missing"), std::vector<std::string>{""});

    EXPECT_EQ(store.GetHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(store.GetHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    for (const char* text : {"", "x", "PlayId-0042", "Zo\xC3\xAB"}) {
        const std::string hash = store.GetHash(text);
        EXPECT_EQ(hash.size(), 32u);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
    }
    EXPECT_EQ(store.KeyGenrator("key"), "key");
    EXPECT_EQ(store.DES3Decryptions(store.DES3Encryptions("{\"SolarSystem\":{}}")), "{\"SolarSystem\":{}}");
    // Unlike Reading, which falls back to the raw text, the direct decoder throws on text that is
    // not Base64.
    EXPECT_THROW(store.DES3Decryptions("not base64!"), TextError);
}

TEST_F(ScurityCoreTest, InstallationIdentifierIsMadeOnceAndCached) {
    int asked = 0;
    // Returns a different text on each call, so an unwanted second request would show in the
    // identifier as well as in the count.
    const auto device = [&] {
        ++asked;
        return "device-" + std::to_string(asked);
    };
    const std::string first = ScurityCore::Installation(device).IdDevice();
    EXPECT_EQ(first, "device-1");
    EXPECT_EQ(PlayerPrefs::GetString("INSTALLATION"), Base64Encode("device-1"));

    // The cache answers without reading the store again.
    PlayerPrefs::SetString("INSTALLATION", Base64Encode("changed"));
    EXPECT_EQ(ScurityCore::Installation(device).IdDevice(), "device-1");

    // A new run reads the stored identifier and does not make another.
    ScurityCore::Installation::sID.reset();
    EXPECT_EQ(ScurityCore::Installation(device).IdDevice(), "changed");
    // Three lookups have been answered by now: the first from the device function, the second from
    // the cache and the third from the store.
    EXPECT_EQ(asked, 1);

    // Clearing the store keeps the cache for this run; the next run makes the identifier again
    // from the device's id.
    GameManager::Scurity.DeleteAllData();
    EXPECT_EQ(ScurityCore::Installation(device).IdDevice(), "changed");
    ScurityCore::Installation::sID.reset();
    EXPECT_EQ(ScurityCore::Installation(device).IdDevice(), "device-2");
}

TEST_F(ScurityCoreTest, AClearedStoreGetsTheSameIdentifierBackInTheNextProcess) {
    // The platform's own identifier, as every run of the game uses it.
    const std::string first = ScurityCore::Installation().IdDevice();
    EXPECT_EQ(first, Device::UniqueIdentifier());
    EXPECT_FALSE(first.empty());
    // A local-data deletion, then what a new process starts with: no cached identifier and
    // nothing cached by the platform.
    GameManager::Scurity.DeleteAllData();
    PlayerPrefs::Close();
    ScurityCore::Installation::sID.reset();
    Device::SetOverrides({});
    // The store and the cache were both emptied, so the match has to come from the platform
    // producing the same identifier again.
    EXPECT_EQ(ScurityCore::Installation().IdDevice(), first);
    EXPECT_EQ(PlayerPrefs::GetString("INSTALLATION"), Base64Encode(first)) << "stored again";
}

TEST_F(ScurityCoreTest, InstallationFailureYieldsNoIdentifier) {
    // A source may fail by throwing or by returning an empty text. Both must end the same way: no
    // identifier, one log entry and sID left unset, so the failure is not cached.
    const std::function<std::string()> failures[] = {
        []() -> std::string { throw std::runtime_error("no device"); },
        [] { return std::string(); },
    };
    for (const auto& failure : failures) {
        ScurityCore::Installation::sID.reset();
        // Created anew for each failure, so the expected count of one belongs to that case alone.
        LogCapture log;
        EXPECT_EQ(ScurityCore::Installation(failure).IdDevice(), "");
        EXPECT_FALSE(ScurityCore::Installation::sID.has_value());
        EXPECT_EQ(log.Count("Error in function installation."), 1u);
    }
    // The default identifier is real and stable within the process.
    ScurityCore::Installation::sID.reset();
    const std::string made = ScurityCore::Installation().IdDevice();
    EXPECT_EQ(made.size(), 64u);
    PlayerPrefs::Close();
    ScurityCore::Installation::sID.reset();
    EXPECT_EQ(ScurityCore::Installation().IdDevice(), made);
}

}  // namespace
}  // namespace nuxa
