#pragma once
// The protected store as the ground floor uses it: the comfort options and the sound switch are
// kept there, but the store itself (ScurityCore, storage/ScurityCore.h) is a floor up. ScurityCore
// is the one implementation, and GameManager::ScurityStore is the game's store seen this way; the
// meaning of each call is ScurityCore's.
#include <string>
#include <string_view>

namespace nuxa {

class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;

    virtual void Writing(std::string_view Name, std::string_view Value) = 0;
    virtual std::string Reading(std::string_view Value) = 0;
    virtual bool Chicking(std::string_view value, bool WithOutSetValue) = 0;
    virtual void EnableChicking(std::string_view Name) = 0;
    virtual void DisableChicking(std::string_view Name) = 0;
    virtual bool ChickingWithTrueValue(std::string_view Value) = 0;
};

}  // namespace nuxa
