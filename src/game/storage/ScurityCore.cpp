#include "game/storage/ScurityCore.h"

#include <exception>

#include "engine/app/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/text/Text.h"
#include "game/core/GameManager.h"

namespace nuxa {

// The game manager's store is defined with its type, which the game manager's floor cannot see.
ScurityCore GameManager::Scurity;
ProtectedStore& GameManager::ScurityStore = GameManager::Scurity;

std::optional<std::string> ScurityCore::Installation::sID;

MetaData::ScurityType ScurityCore::Type() const {
    return storedForm.value_or(GameManager::TypeScurity);
}

void ScurityCore::Writing(std::string_view Name, std::string_view Value) {
    PlayerPrefs::SetString(Name, EncryptionStr(Value));
}

void ScurityCore::Writing(std::string_view Name, std::string_view Value, std::string_view Seprate) {
    std::string joined(Value);
    // With "5" and "," the store gets "5,", which ReadingList splits into "5" and an empty piece.
    joined += Seprate;
    Writing(Name, joined);
}

std::string ScurityCore::Reading(std::string_view Value) {
    return DecriptionStr(PlayerPrefs::GetString(Value));
}

std::vector<std::string> ScurityCore::ReadingList(std::string_view Value) {
    const std::string text = Reading(Value);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // At the last piece comma is npos, and substr cuts the huge length down to what is left.
        // So "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

std::string ScurityCore::EncryptionStr(std::string_view Str) {
    try {
        switch (Type()) {
            case ScurityType::DES:
                return DESEncryption(Str);
            case ScurityType::DES3:
                return DES3Encryption(Str);
            case ScurityType::None:
                // Leaves the switch for the shared return below, which a caught error reaches as
                // well.
                break;
        }
    } catch (const std::exception&) {
    }
    return std::string(Str);
}

std::string ScurityCore::DecriptionStr(std::string_view Str) {
    // A text that is not Base64 was stored in another form (plain); hand it back as it is.
    try {
        switch (Type()) {
            case ScurityType::DES:
                return DESDecryption(Str);
            case ScurityType::DES3:
                return DES3Decryption(Str);
            case ScurityType::None:
                break;
        }
    } catch (const std::exception&) {
    }
    return std::string(Str);
}

bool ScurityCore::Chicking(std::string_view value, bool /*WithOutSetValue*/) {
    return PlayerPrefs::HasKey(value);
}

// True means the key was missing, the reverse of the two-argument overload. The write then makes
// later calls return false until the key is deleted.
bool ScurityCore::Chicking(std::string_view value) {
    if (PlayerPrefs::HasKey(value)) return false;
    EnableChicking(value);
    return true;
}

void ScurityCore::EnableChicking(std::string_view Name) {
    Writing(Name, "1");
}
void ScurityCore::DisableChicking(std::string_view Name) {
    Writing(Name, "0");
}

bool ScurityCore::ChickingWithTrueValue(std::string_view Value) {
    if (!PlayerPrefs::HasKey(Value)) return true;
    // Reading decodes first, so the comparison sees the plain "1" that EnableChicking passed in.
    return Reading(Value) == "1";
}

bool ScurityCore::ChickingWithfalseValue(std::string_view Value) {
    if (!PlayerPrefs::HasKey(Value)) return false;
    return Reading(Value) == "1";
}

void ScurityCore::DeleteData(std::string_view Value) {
    PlayerPrefs::DeleteKey(Value);
}
void ScurityCore::DeleteAllData() {
    PlayerPrefs::DeleteAll();
}

std::string ScurityCore::KeyGenrator(std::string_view Str) {
    return std::string(Str);
}

// The store keeps bytes, so "the UTF-8 bytes of a text" are the text's own bytes.
std::string ScurityCore::DESEncryption(std::string_view text) {
    return Base64Encode(text);
}
std::string ScurityCore::DES3Encryption(std::string_view text) {
    return Base64Encode(text);
}
std::string ScurityCore::DESDecryption(std::string_view text) {
    // Base64Decode throws on bad text; DecriptionStr catches that and returns its input.
    return SanitizeUtf8(Base64Decode(text));
}
std::string ScurityCore::DES3Decryption(std::string_view text) {
    return SanitizeUtf8(Base64Decode(text));
}
std::string ScurityCore::DES3Decryptions(std::string_view text) {
    return SanitizeUtf8(Base64Decode(text));
}
std::string ScurityCore::DES3Encryptions(std::string_view text) {
    return Base64Encode(text);
}

std::string ScurityCore::GetHash(std::string_view usedString) {
    return Md5Hex(usedString);
}

ScurityCore::Installation::Installation(DeviceId deviceId) : deviceId(std::move(deviceId)) {}

std::string ScurityCore::Installation::IdDevice() {
    // A replay signs in as a player of its own: the record's preferences hold the identifier of
    // the device that recorded it, and this device's belongs to the player's real account.
    if (App::IsReplay()) return kReplayId;
    if (sID) return *sID;
    try {
        if (sc.Reading(INSTALLATION).empty()) {
            const std::string made = deviceId ? deviceId() : std::string();
            // An empty identifier would sign every such device into one shared account.
            if (made.empty()) throw std::runtime_error("the device has no unique id");
            sc.Writing(INSTALLATION, made);
        }
        sID = sc.Reading(INSTALLATION);
    } catch (const std::exception&) {
        Log::Error("Error in function installation.");
    }
    return sID.value_or(std::string());
}

}  // namespace nuxa
