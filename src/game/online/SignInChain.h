#pragma once
// The sign-in to the backend, step by step: LoginWithCustomID (installation identifier) -> GetTime
// and the device record (together) -> after the device record, GetPlayerCombinedInfo -> title
// data applied -> version check -> done. It reports what happens as events and calls no screen:
// the loading bar, the start-up dialog, the restore and the ranked rounds subscribe.
//
// One attempt at a time: Start begins a new one, and the answers of an older attempt (a
// "Reconnect" while a request was on its way) are dropped, as are answers that come after the
// chain itself is gone (it is owned through a shared pointer).
//
// The installation identifier is the account's login secret: neither it nor the session ticket
// is ever written to the log.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {

class SignInChain : public std::enable_shared_from_this<SignInChain> {
public:
    // The login answered: the session exists (GetTime and the device record follow).
    Event<const playfab::LoginResult&> SignedIn;
    // A share of the loading bar the chain has filled (0.2 once the version check passed).
    Event<float> Progress;
    // The account's combined information, after the version check: the restore follows from it.
    Event<const playfab::GetPlayerCombinedInfoResultPayload&> AccountReady;
    // A step failed (or the title data has no "Version"); the chain stops.
    Event<> Failed;
    // The installed version is not one the title data lists; the chain stops.
    Event<> UpdateNeeded;

    // A new attempt from the first step.
    void Start();
    // Drops every answer still on its way (the owner is going).
    void Abandon() { ++attempt; }

    // The last successful login (its PlayFabId names the account in later requests).
    const playfab::LoginResult& Login() const { return login; }

private:
    void OnLoginSuccess(const playfab::LoginResult& result);
    void GetDateTimeServer();
    void SetPart_UserData();
    void GetPlayerCombinedInfo();
    void OnPlayerCombinedInfo(const playfab::GetPlayerCombinedInfoResult& result);
    // Wraps an answer handler of the current attempt: it runs only while that attempt is current.
    template <typename Answer>
    auto OfThisAttempt(void (SignInChain::*step)(const Answer&));
    auto FailsChain();

    playfab::LoginResult login;
    int attempt = 0;
};

}  // namespace nuxa
