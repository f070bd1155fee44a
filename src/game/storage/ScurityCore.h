#pragma once
// The protected store: the one gateway to the game's saved data in the preference store. Keys
// are stored as they are; values in the stored form of the store type (GameManager::TypeScurity
// unless a store is made with its own): None keeps a value as it is, DES and DES3 both keep the
// Base64 text of its UTF-8 bytes. Nothing is enciphered despite the names. Values by convention:
// integers as decimal text, flags "1" and "0", texts as they are. Main thread only.
//
// The game uses the one instance GameManager::Scurity; the type holds no state of its own apart
// from the installation identifier's cache.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Device.h"
#include "game/core/MetaData.h"
#include "game/core/ProtectedStore.h"

namespace nuxa {

class ScurityCore : public ProtectedStore {
public:
    using ScurityType = MetaData::ScurityType;

    // Uses the game manager's store type.
    constexpr ScurityCore() = default;
    // A store with its own stored form (tests and tools reading another form).
    constexpr explicit ScurityCore(ScurityType form) : storedForm(form) {}

    void Writing(std::string_view Name, std::string_view Value) override;
    // Stores Value followed by Seprate.
    void Writing(std::string_view Name, std::string_view Value, std::string_view Seprate);
    // The decoded value; a missing key reads as the empty text.
    std::string Reading(std::string_view Value) override;
    // Reading split at every ",", empty pieces kept.
    std::vector<std::string> ReadingList(std::string_view Value);

    // Stored-form conversion; encoding never fails (the plain value on any error) and a text that
    // does not decode comes back as it is.
    std::string EncryptionStr(std::string_view Str);
    std::string DecriptionStr(std::string_view Str);

    // Presence of the key itself (nothing is decoded); the flag is not used.
    bool Chicking(std::string_view value, bool WithOutSetValue) override;
    // First-time test: false when the key exists, else writes the flag "1" and returns true.
    bool Chicking(std::string_view value);
    void EnableChicking(std::string_view Name) override;
    void DisableChicking(std::string_view Name) override;
    // Whether the stored flag is "1"; a missing key gives true (resp. false).
    bool ChickingWithTrueValue(std::string_view Value) override;
    bool ChickingWithfalseValue(std::string_view Value);

    void DeleteData(std::string_view Value);
    // Removes every key of the preference store, not only the store's own.
    void DeleteAllData();

    std::string KeyGenrator(std::string_view Str);
    std::string DESEncryption(std::string_view text);
    std::string DES3Encryption(std::string_view text);
    // Throw TextError when the text is not Base64; invalid UTF-8 becomes U+FFFD.
    std::string DESDecryption(std::string_view text);
    std::string DES3Decryption(std::string_view text);
    // The world file's decoder and encoder, whatever the store type.
    std::string DES3Decryptions(std::string_view text);
    std::string DES3Encryptions(std::string_view text);

    // MD5 of the bytes as 32 lower-case hex digits.
    std::string GetHash(std::string_view usedString);

    // The installation identifier (defined below).
    class Installation;

private:
    ScurityType Type() const;

    std::optional<ScurityType> storedForm;
};

// The installation identifier: created once from the device's unique id, kept in the store
// under "INSTALLATION" and cached for the process.
class ScurityCore::Installation {
public:
    // Where a new identifier comes from: the platform's unique id of this device, the same on
    // every run, so a store cleared by a local-data deletion or moved aside when damaged gets the
    // same identifier back and signs in to the same account. Tests hand in their own.
    using DeviceId = std::function<std::string()>;
    explicit Installation(DeviceId deviceId = &Device::UniqueIdentifier);

    // The identifier; empty when it could not be made (logged). A replay (--replay) has
    // kReplayId instead, whatever the store holds.
    std::string IdDevice();
    static constexpr const char* kReplayId = "nuxa-star-replay";

    // The cache: unset until the first IdDevice of the process. It outlives DeleteAllData.
    static std::optional<std::string> sID;

    const std::string INSTALLATION = MetaData::ConstVariable::FilesSetting::INSTALLATION;

private:
    ScurityCore sc;
    DeviceId deviceId;
};

}  // namespace nuxa
