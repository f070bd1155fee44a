#include "game/online/RankedRound.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DeploymentSettings.h"
#include "game/ads/AdsManager.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"
#include "game/core/Comfort.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Setting.h"
#include "game/core/MetaData.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/online/ZelmoraAPIServer.h"
#include "engine/app/EngineRecords.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/ads/AdOutcomes.h"
#include "services/playfab/HttpTransport.h"

namespace nuxa {
namespace {

using nlohmann::json;
using playfab::PlayFabTransport;
using playfab::TransportFailure;
using playfab::TransportRequest;
using playfab::TransportResponse;

constexpr const char* kQueueFolder = "ranked";

// One exchange, waited for (the transport gives up after its own timeout).
TransportResponse Exchange(PlayFabTransport& transport, const std::string& operation, const json& body,
                           const std::string& ticket) {
    // A page has one thread, and the answer would come on it: waiting here would never end.
    if (!platform::HasThreads()) {
        return {TransportFailure::ConnectionRefused, "a page cannot wait for an answer", 0, ""};
    }
    auto promise = std::make_shared<std::promise<TransportResponse>>();
    auto answer = promise->get_future();
    transport.Send(TransportRequest{operation, body.dump(), ticket, true},
                   [promise](TransportResponse response) { promise->set_value(std::move(response)); });
    return answer.get();
}

// The envelope's data, or nothing when the call failed (`why` says how; `reachable` false when
// the backend could not be reached at all).
std::optional<json> Data(const TransportResponse& response, std::string& why, bool& reachable) {
    reachable = response.failure == TransportFailure::None && response.httpStatus < 500;
    if (response.failure != TransportFailure::None) {
        why = response.failureText;
        return std::nullopt;
    }
    const json envelope = json::parse(response.body, nullptr, false);
    if (!envelope.is_object() || envelope.value("code", 0) != 200 || !envelope.contains("data")) {
        why = envelope.is_object() ? envelope.value("errorMessage", std::string("error")) : "not an answer";
        if (envelope.is_object() && envelope.value("code", 0) >= 500) reachable = false;
        return std::nullopt;
    }
    return envelope["data"];
}

json Function(const std::string& name, json parameter) {
    return {{"FunctionName", name}, {"FunctionParameter", std::move(parameter)}};
}

std::filesystem::path QueueDir(const std::filesystem::path& dataDir) {
    return dataDir / kQueueFolder;
}

// What a submission's answer tells the player; a round that cannot reach the backend is queued
// in `queueDir`. Nothing when the backend is busy and it may be tried again (`last` false).
std::optional<std::pair<std::string, std::string>> Judged(const TransportResponse& response, const json& submission,
                                                          const std::filesystem::path& queueDir, bool last) {
    std::string why;
    bool reachable = true;
    auto data = Data(response, why, reachable);
    const bool busy = response.httpStatus == 429 || response.body.find("\"code\":429") != std::string::npos;
    if (busy && !last) return std::nullopt;
    if (data && data->contains("FunctionResult")) {
        const json result = (*data)["FunctionResult"];
        return std::pair{result.value("Status", std::string("rejected")), result.value("Reason", std::string())};
    }
    if (!reachable || busy) {
        // Kept for the next sign-in, written whole or not at all.
        std::error_code ec;
        std::filesystem::create_directories(queueDir, ec);
        const std::string name = submission.value("Token", std::string("round")).substr(0, 16) + ".json";
        if (auto failed = AtomicFile::Write(queueDir, name, submission.dump()))
            return std::pair{std::string("rejected"), "it could not be kept for later: " + *failed};
        return std::pair{std::string("queued"), std::string()};
    }
    return std::pair{std::string("rejected"), why};
}

}  // namespace

RankedRound* RankedRound::Begin(GameObject& owner, const std::string& backendUrl,
                                const std::filesystem::path& dataDir, const std::string& mode) {
    std::string error;
    std::shared_ptr<PlayFabTransport> transport = playfab::HttpTransport::Create(backendUrl, {}, error);
    if (!transport) {
        Log::Error("ONLINE: " + error);
        return nullptr;
    }
    auto& ranked = owner.AddComponent<RankedRound>();
    ranked.transport = transport;
    ranked.dataDir = dataDir;
    ranked.mode = mode;
    // A page cannot wait for a sign-in here: only rounds after the start-up's own are ranked there.
    if (!platform::HasThreads()) {
        ranked.noRound = "this round cannot be ranked in a browser";
        return &ranked;
    }
    bool reachable = true;
    const std::string custom = ScurityCore::Installation().IdDevice();
    const json login = {{"TitleId", DeploymentSettings::Current().online.titleId},
                        {"CustomId", custom},
                        {"CreateAccount", true}};
    auto signedIn = Data(Exchange(*ranked.transport, "LoginWithCustomID", login, ""), error, reachable);
    if (!signedIn) {
        Log::Warning("ONLINE: no ranked round, the sign-in failed: " + error);
        ranked.noRound = reachable ? "the sign-in failed" : "no connection when the round began";
        return &ranked;
    }
    ranked.ticket = signedIn->value("SessionTicket", "");
    if (int sent = SendQueued(*ranked.transport, ranked.ticket, dataDir))
        Log::Info("ONLINE: sent " + std::to_string(sent) + " ranked rounds that waited");
    return &ranked;
}

bool RankedRound::Connect(const std::string& backendUrl) {
    std::string error;
    transport = playfab::HttpTransport::Create(backendUrl, {}, error);
    if (!transport) {
        Log::Error("ONLINE: " + error);
        noRound = "no connection when the round began";
    }
    return transport != nullptr;
}

// The component on the game manager for rounds after the start-up's sign-in; null when rounds
// are not ranked in this run (a replay, a check, the embedded backend).
RankedRound* RankedRound::ForRounds() {
    const AppOptions& options = App::Options();
    const bool online = options.backend.starts_with("http://") || options.backend.starts_with("https://");
    if (!online || App::IsReplay() || options.checking || !GameManager::instance)
        return nullptr;
    GameObject& owner = GameManager::instance->gameObject();
    // The latest one that lives (the daily screen replaces the one before).
    RankedRound* live = nullptr;
    for (const auto& c : owner.Components()) {
        if (auto* ranked = dynamic_cast<RankedRound*>(c.get()); ranked && c->IsAlive()) live = ranked;
    }
    if (live) return live;
    // The start-up has signed in (and sent the queue).
    RankedRound* ranked = &owner.AddComponent<RankedRound>();
    ranked->dataDir = options.dataDir;
    if (ranked->Connect(options.backend)) {
        if (ZelmoraAPIServer::instance) ranked->ticket = ZelmoraAPIServer::instance->Playerid.SessionTicket;
        if (ranked->ticket.empty()) ranked->noRound = "not signed in when the round began";
    }
    return ranked;
}

void RankedRound::SignedIn(const std::string& ticket) {
    if (Application::IsHeadless()) return;
    if (RankedRound* ranked = ForRounds()) {
        if (ranked->ticket != ticket) {
            ranked->ticket = ticket;
            ranked->noRound.clear();
            ranked->next.reset();
        }
        ranked->AskForNextRound();
    }
}

void RankedRound::RoundBuilt() {
    if (GameManager::instance && GameManager::instance->GameMode == MetaData::GameMode::Mission) return;
    RankedRound* ranked = ForRounds();
    if (!ranked) return;
    // The round before, left before it was over (pause, then the menu).
    if (ranked->state == State::Playing) ranked->Submit();
    ranked->StartRound();
}

void RankedRound::AskForNextRound() {
    if (Application::IsHeadless() || !transport || ticket.empty() || !checked || next) return;
    next = std::make_shared<NextRound>();
    next->mode = mode;
    const json body = Function("StartRankedRound", {{"Mode", mode}});
    transport->Send(TransportRequest{"ExecuteCloudScript", body.dump(), ticket, true},
                    [next = next](TransportResponse response) {
                        std::lock_guard lock(next->mutex);
                        next->done = true;
                        if (response.failure == TransportFailure::None) next->answer = std::move(response.body);
                    });
}

void RankedRound::StartRound() {
    state = State::Idle;
    token.clear();
    status.clear();
    reason.clear();
    roundSeen = false;
    round.reset();
    lastScore = 0;
    shared = std::make_shared<Shared>();  // an answer still on its way belongs to the round before
    if (!noRound.empty() || !transport) {
        Answer("rejected", noRound.empty() ? "no connection when the round began" : noRound);
        return;
    }
    std::string error;
    bool reachable = true;
    std::optional<json> started;
    // The round asked for ahead, when its answer has come and holds one.
    std::optional<json> askedAnswer;
    if (std::shared_ptr<NextRound> asked = std::move(next)) {
        std::lock_guard lock(asked->mutex);
        if (asked->answer && asked->mode == mode)
            started = Data(TransportResponse{TransportFailure::None, "", 200, *asked->answer}, error, reachable);
        if (started && !started->value("FunctionResult", json()).contains("Token")) {
            askedAnswer = std::move(started);
            started.reset();
        }
        // Still on its way: a page keeps it for the round after this one.
        if (!asked->done && !platform::HasThreads()) next = asked;
    }
    const bool askedAhead = started.has_value();
    if (!started && !platform::HasThreads()) {
        // A page cannot wait for the backend: only a round asked for ahead can be ranked there.
        if (!askedAnswer) {
            Answer("rejected", "the server had not answered yet when the round began");
            AskForNextRound();
            return;
        }
        started = std::move(askedAnswer);
    }
    if (!started)
        started = Data(
            Exchange(*transport, "ExecuteCloudScript", Function("StartRankedRound", {{"Mode", mode}}), ticket),
            error, reachable);
    const json result = started ? started->value("FunctionResult", json()) : json();
    if (!started && !reachable) {
        Answer("rejected", "no connection when the round began");
        return;
    }
    if (!started || !result.is_object() || !result.contains("Token")) {
        // The hosted service without our functions: today's league, unchecked.
        checked = false;
        state = State::Playing;
        Log::Info("ONLINE: the backend does not check rounds (" +
                  (started ? started->value("Error", json::object()).value("Message", std::string("no result")) : error) +
                  ")");
        return;
    }
    checked = true;
    token = result.value("Token", "");
    practice = result.value("Practice", false);
    seed = result.value("Seed", 0u);
    // The round is played with the backend's seed from its first draw, as a direct start of it
    // would be.
    Random::InitState(seed);
    Engine* engine = Engine::CurrentOrNull();
    startTick = lastTick = engine ? engine->Ticks() : 0;
    // A direct start: the run's own record is of this round too.
    if (RoundRecord* record = RoundRecorder::Active(); record && startTick == 0) record->seed = seed;
    if (RoundRecorder* recorder = RoundRecorder::Recording()) {
        recorder->BeginPart(startTick);
        // A video loaded before the round began is, for a direct start of it, loaded from
        // the start.
        for (const std::string& unit : AdsManager::LoadedUnits())
            recorder->NotePartOutcome(0, ads::AdOutcomes::kService, "loaded " + unit);
    }
    prefs = PlayerPrefs::TextNowWithout(RunRecords::LeftOut());
    crashLimit = ZelmoraCore::CurrentSetting().MaxCrashEndlessOpps;
    speedPercent = Comfort::GameSpeedPercent();
    state = State::Playing;
    Log::Info("ONLINE: a ranked " + mode + " round with seed " + std::to_string(seed) +
              (practice ? " (practice: today's daily round was already played)" : "") +
              (askedAhead ? " (asked for ahead)" : ""));
}

int RankedRound::SendQueued(PlayFabTransport& transport, const std::string& ticket,
                            const std::filesystem::path& dataDir) {
    std::error_code ec;
    int answered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QueueDir(dataDir), ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const json queued = json::parse(text.str(), nullptr, false);
        std::string why;
        bool reachable = true;
        std::optional<json> data;
        if (queued.is_object()) {
            data = Data(Exchange(transport, "ExecuteCloudScript", Function("SubmitRankedRound", queued), ticket), why,
                        reachable);
        }
        if (!reachable) break;  // still offline: the rest waits too
        // Sent once: whatever the answer, it is the backend's to keep now.
        const json result = data ? data->value("FunctionResult", json::object()) : json::object();
        Log::Info("ONLINE: a ranked round that waited: " + result.value("Status", std::string("refused")) + " " +
                  result.value("Reason", why));
        std::filesystem::remove(entry.path(), ec);
        ++answered;
    }
    return answered;
}

void RankedRound::SendQueuedInBackground(const std::string& backendUrl, const std::string& ticket,
                                         const std::filesystem::path& dataDir) {
    std::error_code ec;
    if (!backendUrl.starts_with("http") || std::filesystem::is_empty(QueueDir(dataDir), ec) || ec) return;
    std::string error;
    std::shared_ptr<PlayFabTransport> transport = playfab::HttpTransport::Create(backendUrl, {}, error);
    if (!transport) return;
    if (!platform::HasThreads()) {
        // A page: each one is sent on its own, and leaves the queue when the backend answered.
        for (const auto& entry : std::filesystem::directory_iterator(QueueDir(dataDir), ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const json queued = json::parse(text.str(), nullptr, false);
            if (!queued.is_object()) continue;
            transport->Send(
                TransportRequest{"ExecuteCloudScript", Function("SubmitRankedRound", queued).dump(), ticket, true},
                [file = entry.path()](TransportResponse response) {
                    std::string why;
                    bool reachable = true;
                    auto data = Data(response, why, reachable);
                    if (!reachable) return;
                    const json result = data ? data->value("FunctionResult", json::object()) : json::object();
                    Log::Info("ONLINE: a ranked round that waited: " +
                              result.value("Status", std::string("refused")) + " " + result.value("Reason", why));
                    std::error_code removed;
                    std::filesystem::remove(file, removed);
                    platform::DataSaved();
                });
        }
        return;
    }
    std::thread([transport, ticket, dataDir] {
        if (int sent = SendQueued(*transport, ticket, dataDir))
            Log::Info("ONLINE: sent " + std::to_string(sent) + " ranked rounds that waited");
    }).detach();
}

void RankedRound::Awake() {
    Ref<RankedRound> self = this;
    AppLifecycle::Quitting().Add(this, [self] {
        if (self && self->state == State::Playing && self->roundSeen && self->lastResult != "running") self->Submit();
    });
}

void RankedRound::OnDestroy() {
    AppLifecycle::Quitting().RemoveAll(this);
}

void RankedRound::LateUpdate() {
    if (state == State::Playing) {
        const std::shared_ptr<RoundService>& now = Services().round;
        if (!roundSeen && now->Now()) {
            round = now;
            roundSeen = true;
        }
        const std::shared_ptr<RoundService> live = round.lock();
        const std::optional<RoundService::Standing> standing = live ? live->Now() : std::nullopt;
        if (roundSeen && !standing) {
            // Left for the menu: it ended with the last tick it was played. A round started
            // from the menu is Endless unless the daily screen starts one.
            Submit();
            mode = "endless";
        } else if (standing) {
            lastScore = standing->score;
            lastResult = standing->result;
            if (Engine* engine = Engine::CurrentOrNull()) lastTick = engine->Ticks();
            if (standing->over) Submit();
        }
    }
    if (state == State::Submitting) {
        std::lock_guard lock(shared->mutex);
        if (shared->answer) {
            const auto [s, r] = *shared->answer;
            shared->answer.reset();
            state = State::Answered;
            status = s;
            reason = r;
            RunSummary& summary = App::Summary();
            summary.ranked = status;
            summary.ranked_reason = reason;
        }
    }
    ShowStatus();
}

void RankedRound::Answer(const std::string& s, const std::string& r) {
    state = State::Answered;
    status = s;
    reason = r;
    App::Summary().ranked = s;
    App::Summary().ranked_reason = r;
    Log::Info("ONLINE: ranked round: " + s + (r.empty() ? "" : " (" + r + ")"));
}

void RankedRound::Submit() {
    const int64_t score = lastScore;
    if (!checked && mode == "daily") {
        // Without the server's functions there is no day's seed: nothing to post.
        Answer("unchecked", "this backend has no daily run");
        return;
    }
    if (!checked) {
        // Today's league: the game posts its best score itself (the best, not this round's: a
        // board that keeps the last value posted would lose the best to a lower round).
        const int64_t best = std::max<int64_t>(score, GameManager::Player ? GameManager::Player->BestScore : 0);
        if (transport && !ticket.empty() && best > 0) {
            const json post = {{"Statistics", {{{"StatisticName", ZelmoraAPILeaderBored::kStatistic}, {"Value", best}}}}};
            auto posted = [](const TransportResponse& response) {
                std::string why;
                bool reachable = true;
                if (!Data(response, why, reachable)) Log::Warning("ONLINE: the league post failed: " + why);
            };
            if (platform::HasThreads()) {
                posted(Exchange(*transport, "UpdatePlayerStatistics", post, ticket));
            } else {
                transport->Send(TransportRequest{"UpdatePlayerStatistics", post.dump(), ticket, true}, posted);
            }
        }
        Answer("unchecked", "this backend does not check rounds");
        return;
    }
    RoundRecorder* recorder = RoundRecorder::Recording();
    if (!recorder || recorder->PartStart() != startTick) {
        Answer("rejected", "the round was not recorded");
        return;
    }
    // The round alone, as a direct start of it records it.
    const AppOptions& options = App::Options();
    RoundRecord record;
    record.build = RoundRecord::ThisBuild();
    record.seed = seed;
    record.screenWidth = recorder->Record().screenWidth;
    record.screenHeight = recorder->Record().screenHeight;
    record.options = {{"scene", MetaData::ConstVariable::Scenes::GameSceane},
                      {"mode", mode},
                      {"level", ""},
                      {"settings", options.settings},
                      {"backend", options.backend},
                      {"autoplay", options.autoplay ? "1" : ""},
                      {"script", options.inputScript.empty() ? "" : "1"},
                      {kCrashLimitOption, crashLimit}};
    // The speed it played at, as --game-speed would set it (the preferences hold the stored one,
    // but a speed of the command line goes before that).
    if (speedPercent < 100 || App::Options().gameSpeed) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "%.1f", speedPercent / 100.0);
        record.options["game-speed"] = speed;
    }
    record.prefs = prefs;
    record.ticks = lastTick - startTick;
    for (const RecordedInput& input : recorder->PartInputs()) {
        if (input.tick > record.ticks) break;
        record.inputs.push_back(input);
    }
    for (const RecordedOutcome& outcome : recorder->PartOutcomes()) {
        if (outcome.tick > record.ticks) break;
        record.outcomes.push_back(outcome);
    }
    const std::string text = record.ToText();
    {
        const std::filesystem::path kept = App::LastRoundFile(dataDir, "ranked");
        std::error_code ec;
        std::filesystem::create_directories(kept.parent_path(), ec);
        if (auto failed = AtomicFile::Write(kept.parent_path(), kept.filename().string(), text))
            Log::Warning("ONLINE: cannot keep the ranked round's record: " + *failed);
    }
    const json submission = {{"Token", token}, {"Record", text}, {"Score", score}};
    state = State::Submitting;
    auto send = [transport = transport, ticket = ticket, submission, shared = shared,
                 queueDir = QueueDir(dataDir)] {
        std::pair<std::string, std::string> answer;
        for (int attempt = 0;; ++attempt) {
            const TransportResponse response =
                Exchange(*transport, "ExecuteCloudScript", Function("SubmitRankedRound", submission), ticket);
            auto judged = Judged(response, submission, queueDir, attempt >= 5);
            if (!judged) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                continue;
            }
            answer = *judged;
            break;
        }
        std::lock_guard lock(shared->mutex);
        shared->answer = answer;
    };
    if (!platform::HasThreads()) {
        // A page: the answer comes on the main loop, and LateUpdate shows it then.
        transport->Send(
            TransportRequest{"ExecuteCloudScript", Function("SubmitRankedRound", submission).dump(), ticket, true},
            [submission, shared = shared, queueDir = QueueDir(dataDir)](TransportResponse response) {
                auto judged = Judged(response, submission, queueDir, true);
                std::lock_guard lock(shared->mutex);
                shared->answer = *judged;
            });
        AskForNextRound();
    } else if (Application::IsHeadless()) {
        send();
        LateUpdate();
    } else {
        std::thread(send).detach();
        AskForNextRound();
    }
}

std::string RankedRound::StatusText() const {
    if (status == "ranked") return "Ranked";
    if (status == "practice") return "Practice: today's daily run was already played";
    if (status == "queued") return "Will be ranked when online";
    if (status == "unchecked") return "Not checked: this server does not check rounds";
    if (status == "pending") return "Not ranked yet: " + reason;
    if (status == "rejected") return "Not ranked: " + reason;
    return "";
}

void RankedRound::ShowStatus() {
    const std::string text = StatusText();
    for (const char* name : {"RankedText", "RankedTextOver"}) {
        if (GameObject* label = GameObject::Find(name)) {
            if (Text* t = label->GetComponent<Text>(); t && t->text != text) t->text = text;
        }
    }
}

}  // namespace nuxa
