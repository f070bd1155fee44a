#pragma once
// The outside services the game calls, in one record: the rewarded video (the ad component),
// the analytics reports, the main menu's name screens and the backend client's uploads, and the
// round in play for the app's own side, so that none of those reaches into another's code. Each
// service is an interface whose base class is its null object: it does nothing, answers "no
// video" and "not shown", so a round, a menu or a test runs the same without the service.
//
// The start-up builds the record: each long-lived component that provides a service puts it in
// with Provide and takes it out with Withdraw when it goes (only if it is still the one there).
// Callers use Services(); tests put fakes in and call Reset (TestReset does it for them).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nuxa {

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual void Load() {}
    virtual bool IsLoaded() const { return false; }
    // onReward runs when the player earns the reward, onClosed when the video is closed (after
    // onReward, or alone when closed early). False when there is no ad component to ask.
    virtual bool Show(std::function<void()> /*onReward*/, std::function<void()> /*onClosed*/) {
        return false;
    }
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Report(const std::string& /*name*/) {}
    virtual void Report(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void ReportControl(const std::string& /*name*/, const std::string& /*value*/) {}
};

// What the start-up and the online code ask of the main menu, which lives in the "Main" scene.
class MenuLinkService {
public:
    virtual ~MenuLinkService() = default;
    // Hides every menu panel and shows the name-entry screen; a message that is not empty is
    // shown there (a refused name). False without a menu.
    virtual bool ShowNameEntry(const std::string& /*message*/) { return false; }
    // Puts an accepted name into the menu's name field.
    virtual void SetUsernameField(const std::string& /*name*/) {}
    // Tells the player why the name they typed was not saved.
    virtual void SayAboutName(const std::string& /*message*/) {}
    // Opens the menu's mission map (the tester buttons).
    virtual void ExploreMissionMap() {}
};

// What the start-up, progress and the player's record ask of the backend client.
class BackendService {
public:
    virtual ~BackendService() = default;
    // Starts the sign-in chain; false when there is no backend client to sign in with.
    virtual bool SignIn() { return false; }
    // Sends the mission progress ("IdMission") to the player's cloud data.
    virtual void UpdateMissionData() {}
    // Forgets the levels the last restore brought.
    virtual void ClearReceivedLevels() {}
    // Posts the player's league (the decimal value).
    virtual void UpdateLeague(const std::string& /*value*/) {}
    // Writes the usage counters (name, value) into the player's cloud data.
    virtual void UpdateAnalyticsData(const std::vector<std::pair<std::string, std::string>>& /*counters*/) {}
};

// What the app's own side (going to the background, the storage banner) asks of the round in
// play: the round controller while it exists.
class RoundService {
public:
    virtual ~RoundService() = default;
    // Opens the pause screen of a round in play (after the first input, no screen up, not
    // frozen); nothing otherwise.
    virtual void PauseIfRunning() {}
    // The round has begun (the first input came).
    virtual bool IsStarted() const { return false; }
    // How the round stands, for the ranked rounds: nothing without a round in play. `over`:
    // no continue can follow any more.
    struct Standing {
        int64_t score = 0;
        std::string result;  // the run summary's word: "running", "crashed", "win", "lose"
        bool over = false;
    };
    virtual std::optional<Standing> Now() const { return std::nullopt; }
};

struct GameServices {
    std::shared_ptr<RewardedVideoService> ads = std::make_shared<RewardedVideoService>();
    std::shared_ptr<AnalyticsService> analytics = std::make_shared<AnalyticsService>();
    std::shared_ptr<MenuLinkService> menu = std::make_shared<MenuLinkService>();
    std::shared_ptr<BackendService> backend = std::make_shared<BackendService>();
    std::shared_ptr<RoundService> round = std::make_shared<RoundService>();

    // Puts a provider in (null puts the null object back).
    template <typename Service>
    static void Provide(std::shared_ptr<Service> GameServices::*slot, std::shared_ptr<Service> provider) {
        Current().*slot = provider ? std::move(provider) : std::make_shared<Service>();
    }
    // Takes a provider out, if it is still the one in its place.
    template <typename Service>
    static void Withdraw(std::shared_ptr<Service> GameServices::*slot, const Service* provider) {
        if ((Current().*slot).get() == provider) Provide<Service>(slot, nullptr);
    }
    // Every service back to its null object.
    static void Reset() { Current() = GameServices{}; }
    static GameServices& Current();
};

inline GameServices& Services() {
    return GameServices::Current();
}

}  // namespace nuxa
