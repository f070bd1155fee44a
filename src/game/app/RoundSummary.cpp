/*
 * Copies the current round's state into the run summary on each late tick and counts crashes
 * itself by watching the phase. The count belongs to one round object and restarts when another
 * replaces it; with no round, the summary keeps its last values.
 */
#include "game/app/RoundSummary.h"

#include "engine/app/App.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/play/IngameManagers.h"
#include "game/storage/MinePlayer.h"

namespace nuxa {

void RoundSummary::LateUpdate() {
    IngameManagers* now = IngameManagers::Instance;
    if (!now) return;
    if (round.Get() != now) {
        round = now;
        lastPhase = RoundPhase::Ready;
        crashes = 0;
    }
    // Counts entries into Crashed, not ticks spent there: Ready, Crashed, Crashed gives 1, and
    // crashing again after leaving that phase gives 2.
    if (now->State->Phase == RoundPhase::Crashed && lastPhase != RoundPhase::Crashed) ++crashes;
    lastPhase = now->State->Phase;

    RunSummary& summary = App::Summary();
    if (crashes > 0 && !summary.first_crash) summary.first_crash = Time::realtimeExact;
    summary.mode = IngameManagers::IsMission() ? "mission" : "endless";
    // The next-level button changes the level between rounds.
    if (GameManager::instance && IngameManagers::IsMission())
        summary.level = GameManager::instance->Level.LevelId;
    summary.score = now->State->score;
    summary.best_score = GameManager::Player ? GameManager::Player->BestScore : now->State->Bestscore;
    summary.stars = now->State->LogicStarCount;
    summary.crashes = crashes;
    summary.continues = now->State->CountContinue;
    summary.result = now->State->Result();
}

}  // namespace nuxa
