/*
 * Records the star's path during a round and shows earlier paths as ghosts beside it. Build makes
 * an object whose GhostSeat adds the GhostStar. Start then loads the kept trail and may ask for
 * the leader's, which a worker hands over through the mutex-guarded Fetched. On each LateUpdate
 * with a round and a star, a finished fetch is taken in, the star is sampled, the ghosts are
 * placed on the same play clock, and a round that has just ended is kept if it beats the stored
 * score.
 */
#include "game/play/GhostStar.h"

#include <algorithm>
#include <thread>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/online/LeaderGhostRace.h"
#include "game/online/RankedRound.h"
#include "game/play/DrowLine.h"
#include "game/play/GhostBest.h"
#include "game/play/IngameManagers.h"
#include "game/play/LeaderGhostTrail.h"

namespace nuxa {
namespace {

constexpr float kAlpha = 0.38f;
constexpr double kFadeIn = 0.4;   // play seconds after the start
constexpr double kFadeOut = 1.0;  // play seconds after the ghost's round ended
constexpr float kSpin = 90;       // degrees per second of game time
constexpr int kOrder = -5;        // under traps and friendly stars, over the backdrop
constexpr Color kOwnTint = Color::Hex(0xB8DCFF);
constexpr Color kLeaderTint = Color::Hex(0xFFD27A);
// Each fetch re-plays in a folder of its own: a round left early may leave one still running.
int fetches = 0;

// Adds the ghost once the round has placed its star: components update in the order they were
// made, so the ghost's LateUpdate then follows the star's move and the view's rise of each tick.
class GhostSeat : public Component {
public:
    Ref<IngameManagers> round;

    void Start() override {
        if (gameObject().GetComponent<GhostStar>()) return;
        // Round is filled in only after AddComponent returns, so Awake must not rely on it.
        gameObject().AddComponent<GhostStar>().Round = round;
    }
};

// "mission", "daily" (an Endless round on the day's seed, for the Daily board) or "endless".
std::string RoundMode() {
    if (IngameManagers::IsMission()) return "mission";
    if (const GameManager* manager = GameManager::instance) {
        for (const auto& c : manager->gameObject().Components()) {
            const auto* ranked = dynamic_cast<const RankedRound*>(c.get());
            // A ranked round that is no longer alive does not make the round a daily one.
            if (ranked && c->IsAlive() && ranked->Mode() == "daily") return "daily";
        }
    }
    return App::Options().mode == "daily" ? "daily" : "endless";
}

}  // namespace

void GhostStar::Build(IngameManagers& round) {
    GameObject::Create("GhostStar").AddComponent<GhostSeat>().round = &round;
}

void GhostStar::Awake() {
    Instance = this;
}

void GhostStar::OnDestroy() {
    AppLifecycle::Quitting().RemoveAll(this);
    // Covers a replay whose scene goes before the application quits; trailWritten keeps the two
    // paths from writing twice.
    WriteTrailForReplay();
    if (Instance == this) Instance = nullptr;
}

void GhostStar::Start() {
    const GameManager* manager = GameManager::instance;
    // With CreateAccount set the component stays inert: no sampling, no ghosts and no trail file.
    active = !(manager && manager->CreateAccount);
    if (!active) return;
    if (App::IsReplay() && !App::Options().ghostTrailFile.empty()) {
        Ref<GhostStar> self = this;
        // The handler holds a checked reference, since the component may be gone when quitting is
        // announced.
        AppLifecycle::Quitting().Add(this, [self] {
            if (self) self->WriteTrailForReplay();
        });
    }
    const std::string mode = RoundMode();
    name = GhostBest::Name(mode, IngameManagers::LevelId());
    if (mode != "mission" && GhostBest::Enabled() && GhostBest::RaceLeader())
        RaceLeader(LeaderGhostRace::BoardOf(mode));
    // Keeping needs a running recorder, because the round's record is stored with the trail.
    // Replays are left out, so watching a round cannot replace a kept one.
    keeping = RoundRecorder::Active() != nullptr && !App::IsReplay() && !GhostBest::DataDir().empty();
    if (!keeping) return;
    auto best = GhostBest::Load(name);
    if (!best) return;
    // The score is taken over before the preference is asked: with ghosts hidden, a weaker round
    // must still not replace the kept one.
    keptScore = best->score;
    if (!GhostBest::Enabled()) return;
    Log::Info("GHOST: racing the best round of " + name + " (" + std::to_string(keptScore) + ")");
    Show(std::move(*best), false);
}

void GhostStar::WriteTrailForReplay() {
    const std::string& file = App::Options().ghostTrailFile;
    if (trailWritten || !active || file.empty() || !App::IsReplay()) return;
    trailWritten = true;
    GhostTrail trail = live;
    // If the round is already gone, the trail is written with the score it has.
    if (IngameManagers* round = Round.Get())
        trail.score = IngameManagers::IsMission() ? round->State->LogicStarCount : round->State->score;
    const std::filesystem::path path(file);
    // A bare file name has no parent path, so the current directory is passed instead.
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (auto failed = AtomicFile::Write(dir, path.filename().string(), trail.ToText()))
        Log::Error("GHOST: the round's trail was not written: " + *failed);
}

void GhostStar::RaceLeader(const std::string& statistic) {
    const AppOptions& options = App::Options();
    // A non-empty raceState also serves as a latch, so a second call does not start another fetch.
    if (!active || statistic.empty() || !raceState.empty() || App::IsReplay() || options.checking) return;
    if (options.backend == "embedded" || options.backend.empty()) {
        raceState = "the game's own server ranks no rounds";
        return;
    }
    raceState = "fetching";
    fetched = std::make_shared<Fetched>();
    // The worker captures the shared Fetched and copies of its inputs, not this component, so it
    // can finish after the round was left. The account and folder number are worked out here, on
    // the calling thread.
    auto work = [shared = fetched, account = LeaderGhostRace::Account::OfThisRun(), statistic,
                 workDir = GhostBest::DataDir() / "ghosts" /
                           ("leader-" + statistic + "-" + std::to_string(++fetches))] {
        LeaderGhostRace::Leader leader = LeaderGhostRace::Fetch(account, statistic);
        std::optional<GhostTrail> trail;
        if (leader.record) trail = LeaderGhostTrail::TrailOf(*leader.record, workDir, leader.error);
        // The lock covers only the handover, not the fetch and replay above, so TakeLeader does
        // not make a frame wait for them.
        std::lock_guard lock(shared->mutex);
        shared->trail = std::move(trail);
        shared->name = leader.name;
        shared->score = leader.score;
        shared->error = leader.error;
        shared->bytes = leader.bytesFetched;
        shared->done = true;
    };
    // Headless runs wait for it, so they go the same way every time.
    if (Application::IsHeadless() || !platform::HasThreads()) {
        work();
        TakeLeader();
    } else {
        // Detached, so leaving the round does not wait for it; LateUpdate polls for the answer.
        std::thread(work).detach();
    }
}

void GhostStar::TakeLeader() {
    // This copy keeps the mutex alive until the lock is released, even though fetched is reset
    // below while the lock is still held.
    const std::shared_ptr<Fetched> answer = fetched;
    if (!answer) return;
    std::lock_guard lock(answer->mutex);
    // Not finished yet: fetched stays set and the next LateUpdate asks again.
    if (!answer->done) return;
    Log::Info("GHOST: the leader's round came in " + std::to_string(answer->bytes) + " bytes");
    if (answer->trail) {
        raceState = "racing";
        Log::Info("GHOST: racing the leader " + answer->name + " (" + std::to_string(answer->score) + ")");
        Show(std::move(*answer->trail), true);
    } else {
        raceState = answer->error.empty() ? "no leader's round" : answer->error;
        Log::Warning("GHOST: no leader's ghost: " + raceState);
    }
    // Reached on success and failure alike, which ends the polling.
    fetched.reset();
}

void GhostStar::Show(GhostTrail trail, bool gold) {
    if (!active || trail.Empty()) return;
    Ghost ghost{std::move(trail), nullptr, gold ? kLeaderTint : kOwnTint};
    DressGhost(ghost);
    ghosts.push_back(std::move(ghost));
}

void GhostStar::DressGhost(Ghost& ghost) {
    GameObject& object = GameObject::Create("Ghost", &gameObject());
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sortingOrder = kOrder;
    // Starts invisible; Place gives it a picture and raises the alpha with the play clock.
    sprite.color = ghost.tint.WithAlpha(0);
    ghost.sprite = &sprite;
}

Vec3 GhostStar::GhostAt(size_t i) const {
    if (i >= ghosts.size() || !ghosts[i].sprite) return {};
    return ghosts[i].sprite->transform().position();
}

void GhostStar::LateUpdate() {
    IngameManagers* round = Round.Get();
    if (!active || !round || !DrowLine::Instance) return;
    if (fetched) TakeLeader();
    // Sampling comes first: it advances playTime, which Place uses for the ghosts, and adds the
    // round's last point before KeepIfBest copies the trail.
    Sample(*round);
    Place(*round);
    KeepIfBest(*round);
}

// Adds a point only when the star has moved. Waiting before the start or standing frozen takes no
// play time, so trails of different rounds line up from the first move.
void GhostStar::Sample(IngameManagers& round) {
    const Vec3 star = DrowLine::Instance->Position;
    const Vec3 view = round.transform().position();
    // The star moved in this tick by the tick's game time; the play clock counts only that.
    if (lastStar && !(star == *lastStar)) playTime += Time::deltaTime;
    // The x is stored relative to the view and the y as it is. A star at x 12 with the view at 10
    // is stored as 2, and Place shows it at 32 when the view is at 30, so ghosts follow sideways
    // jumps.
    if (!lastStar || !(star == *lastStar)) live.Add(playTime, {star.x - view.x, star.y});
    lastStar = star;
}

void GhostStar::Place(IngameManagers& round) {
    const Vec3 view = round.transform().position();
    SpriteRenderer* body = nullptr;
    for (Ghost& ghost : ghosts) {
        SpriteRenderer* sprite = ghost.sprite.Get();
        if (!sprite) continue;
        if (!sprite->sprite) {
            // The live star's body (its topmost picture), once the round has placed it.
            if (!body && DrowLine::Instance) {
                for (SpriteRenderer* r :
                     DrowLine::Instance->gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
                    // The search runs only while a ghost lacks its picture, and one find serves
                    // the other ghosts of the same pass.
                    if (r->sprite && (!body || r->sortingOrder > body->sortingOrder)) body = r;
                }
            }
            if (body) {
                sprite->sprite = body->sprite;
                // The star's world scale is used as a local scale, which fits as long as the
                // ghost's parent is unscaled.
                sprite->transform().localScale = body->transform().lossyScale() * 0.9f;
            }
        }
        const Vec2 at = ghost.trail.At(playTime);
        sprite->transform().SetPosition({view.x + at.x, at.y, 0});
        sprite->transform().Rotate({0, 0, kSpin * Time::deltaTime});
        // At 0.2 s of play the fade is 0.5 and the alpha 0.19. For a trail ending at 30 s, 30.25 s
        // gives 1 - 0.25 = 0.75 and an alpha of 0.285; from 31 s on the ghost is invisible.
        double fade = std::clamp(playTime / kFadeIn, 0.0, 1.0);
        const double over = playTime - ghost.trail.EndTime();
        if (over > 0) fade *= std::clamp(1 - over / kFadeOut, 0.0, 1.0);
        sprite->color = ghost.tint.WithAlpha(kAlpha * static_cast<float>(fade));
    }
}

void GhostStar::KeepIfBest(IngameManagers& round) {
    const RoundPhase phase = round.State->Phase;
    // Acts once per phase change, so an ended round is not written again on each tick.
    if (phase == lastPhase) return;
    lastPhase = phase;
    if (!keeping) return;
    const bool mission = IngameManagers::IsMission();
    int64_t reached = 0;
    if (mission && phase == RoundPhase::Won)
        reached = round.State->LogicStarCount;
    else if (!mission && phase == RoundPhase::Crashed)
        reached = round.State->score;
    // For phases other than a mission win or a crash outside missions, reached is still 0. A tie
    // keeps the older ghost: against a kept 40, 40 changes nothing and 41 replaces it.
    if (reached <= keptScore) return;
    // This local is the recorder's running record and hides the member flag of the same name.
    const RoundRecord* active = RoundRecorder::Active();
    const Engine* engine = Engine::CurrentOrNull();
    if (!active || !engine) return;
    // Works on a copy, so the recorder's own record goes on unchanged while this one is given the
    // present tick count as its length.
    RoundRecord record = *active;
    record.ticks = engine->Ticks();
    record.build = RoundRecord::ThisBuild();
    GhostTrail trail = live;
    trail.score = reached;
    if (GhostBest::Keep(name, trail, record.ToText())) {
        // Raised only after a successful write, so the score to beat matches what was stored.
        keptScore = reached;
        Log::Info("GHOST: kept the best round of " + name + " (" + std::to_string(reached) + ")");
    }
}

}  // namespace nuxa
