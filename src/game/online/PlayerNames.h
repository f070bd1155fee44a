#pragma once
// The player's display name on the backend. A name another player holds is tried again with a
// three-character suffix, up to kMaxNameAttempts in all; then the main menu asks for another. A
// name refused for what it is, or not sent at all (no connection), is not retried. The loading
// panel shows while a name is on its way.
//
// Owned through a shared pointer: a retry still on its way when the owner goes is dropped.
#include <memory>
#include <string>

namespace nuxa {

class PlayerNames : public std::enable_shared_from_this<PlayerNames> {
public:
    // Display-name attempts (the first plus its retries with a suffix) before the player is asked
    // for another name.
    static constexpr int kMaxNameAttempts = 5;
    static constexpr const char* kNameTakenMessage = "That name is taken, please choose another";
    static constexpr const char* kNameNotAllowedMessage = "That name is not allowed";
    static constexpr const char* kNameNotSentMessage = "No connection: the name was not saved";

    void SetUserNamePlayer(const std::string& username);
    // Account recovery from the main menu: the account's display name (from the last sign-in)
    // becomes the player's; without one the menu asks for a name.
    static void RecoverAccount(const std::string& displayName);

private:
    void SendDisplayName(const std::string& username, int attempt);
};

}  // namespace nuxa
