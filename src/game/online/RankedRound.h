#pragma once
// Endless rounds played for the league against a separate backend. Before a round's first tick
// the backend hands out its token and seed (StartRankedRound); when the round is over a record
// of that round alone goes back with the token (SubmitRankedRound) to be re-played there, and
// only the backend writes the league. The answer shows on the crash menu and the game-over
// panel ("Ranked", "Not ranked: <reason>", "Will be ranked when online") and in the run summary.
//
// Every Endless round is one: one started directly (--scene InGame --mode endless --backend
// URL, which signs in first), and each round started from the menu or by "try again" after the
// start-up has signed in. The round's record is what a direct start of it would record: the
// round's seed, the preferences as they were when it began, the settings it played with (the
// crash limit of the title data) and its input, counted from its first tick. It is also kept as
// <data-dir>/rounds/last-ranked.txt.
//
// A round whose submission cannot reach the backend waits in <data-dir>/ranked/ and is sent
// once at the next sign-in; a restart loses nothing. Against a backend that has no such
// functions the round is not checked, and the league is posted by the game as before.
//
// Headless runs wait for the backend's answers (so they go the same way every time); a window
// sends the submission from a worker and shows the answer when it comes. A page cannot wait at
// all: it plays the round asked for ahead, and the answers come on its loop. Lives on the
// long-lived game-manager object; LateUpdate, step 8.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

namespace playfab {
class PlayFabTransport;
}
class RoundService;

class RankedRound : public Component {
public:
    // The record option that carries the crash limit an Endless round was played with.
    static constexpr const char* kCrashLimitOption = "crash-limit";

    // A direct start, or the daily screen: signs in and sends what waits in the queue; the
    // round itself begins with RoundBuilt. Adds the component to `owner` (null when the address
    // is not one). Call before the round's scene is built. `mode` is "endless" or "daily" (the
    // day's run: the day's seed, and only the day's first round counts; the later ones are
    // practice); a round left for the menu makes the next one Endless again.
    static RankedRound* Begin(GameObject& owner, const std::string& backendUrl, const std::filesystem::path& dataDir,
                              const std::string& mode = "endless");
    // An Endless round's scene is being built (after the game manager exists, before its
    // objects): ends the round before it if that was left unsubmitted, and asks the backend for
    // this one; on success the engine's generator is seeded with the round's seed. Nothing for a
    // mission, a replay, a check or the embedded backend.
    static void RoundBuilt();
    // The start-up has signed in: a window asks for its first round now, so that starting it
    // does not wait for the backend.
    static void SignedIn(const std::string& ticket);
    // Sends every queued submission once; how many the backend answered.
    static int SendQueued(playfab::PlayFabTransport& transport, const std::string& ticket,
                          const std::filesystem::path& dataDir);

    // The same from a worker thread, for the start-up's sign-in; nothing when the queue is empty
    // or the backend is not a separate one.
    static void SendQueuedInBackground(const std::string& backendUrl, const std::string& ticket,
                                       const std::filesystem::path& dataDir);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // What the player is told about the round ("" while it is not over).
    std::string StatusText() const;
    // "endless" or "daily".
    const std::string& Mode() const { return mode; }

private:
    enum class State { Idle, Playing, Submitting, Answered };
    bool Connect(const std::string& backendUrl);
    static RankedRound* ForRounds();
    void StartRound();
    void AskForNextRound();
    void Submit();
    void Answer(const std::string& status, const std::string& reason);
    void ShowStatus();

    std::shared_ptr<playfab::PlayFabTransport> transport;
    std::string ticket, token;
    std::string noRound;  // why rounds cannot be ranked in this run (the sign-in failed)
    bool checked = true;  // false: the backend has no ranked rounds
    std::filesystem::path dataDir;
    // The round being played.
    State state = State::Idle;
    std::weak_ptr<RoundService> round;  // the round in play as the services record gave it
    bool roundSeen = false;
    uint32_t seed = 0;
    int64_t startTick = 0, lastTick = 0, lastScore = 0;
    std::string lastResult, prefs, crashLimit;
    int speedPercent = 100;  // the game speed it plays at
    struct Shared {
        std::mutex mutex;
        std::optional<std::pair<std::string, std::string>> answer;  // from the worker
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // A window asks for the next round while the player is between rounds (headless runs ask
    // as the round begins, so that they go the same way every time).
    struct NextRound {
        std::mutex mutex;
        std::string mode;
        std::optional<std::string> answer;  // the envelope's text
        bool done = false;                  // its answer (or failure) came
    };
    std::shared_ptr<NextRound> next;
    std::string status, reason;
    std::string mode = "endless";
    bool practice = false;  // a daily round after the day's first
};

}  // namespace nuxa
