#pragma once
// An Endless round played for the league against a separate backend: the backend hands out the
// round's token and seed before it starts (StartRankedRound), and when the round is over its
// record goes back with the token (SubmitRankedRound) to be re-played there; only the backend
// writes the league. The answer shows on the crash menu and the game-over panel ("Ranked",
// "Not ranked: <reason>", "Will be ranked when online") and in the run summary.
//
// A round whose submission cannot reach the backend waits in <data-dir>/ranked/ and is sent
// once at the next sign-in; a restart loses nothing. Against a backend that has no such
// functions the round is not checked, and the league is posted by the game as before.
//
// Headless runs wait for the backend's answers (so they go the same way every time); a window
// sends the submission from a worker and shows the answer when it comes. Lives on the
// long-lived game-manager object; LateUpdate, step 8.
#include <atomic>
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
class IngameManagers;

class RankedRound : public Component {
public:
    // Signs in, sends what waits in the queue, and asks for a ranked round; on success the
    // engine's generator is seeded with the round's seed and the run's record carries it. Adds
    // the component to `owner`. Call before the round's scene is built.
    // `mode` is "endless" or "daily" (the day's run: the day's seed, and only the day's first
    // round counts; the later ones are practice).
    static RankedRound* Begin(GameObject& owner, const std::string& backendUrl, const std::filesystem::path& dataDir,
                              const std::string& mode = "endless");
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

private:
    enum class State { Playing, Submitting, Answered };
    void Submit();
    void Answer(const std::string& status, const std::string& reason);
    void ShowStatus();
    bool RoundOver(IngameManagers& round) const;

    std::shared_ptr<playfab::PlayFabTransport> transport;
    std::string ticket, token;
    bool checked = true;  // false: the backend has no ranked rounds
    std::filesystem::path dataDir;
    Ref<IngameManagers> round;
    State state = State::Playing;
    struct Shared {
        std::mutex mutex;
        std::optional<std::pair<std::string, std::string>> answer;  // from the worker
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::string status, reason;
    std::string mode = "endless";
    bool practice = false;  // a daily round after the day's first
    int quitting = 0;  // the Quitting subscription
};

}  // namespace nuxa
